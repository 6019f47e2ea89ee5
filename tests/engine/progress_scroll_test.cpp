// The progress timer's shown part and its from-to action, the scroll view's offset limits, timed
// offsets and finger drags next to the handlers inside it, and the radial transition's timing.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/director/TransitionRadial.h"
#include "engine/scene/Menu.h"
#include "engine/action/ProgressActions.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// --- progress timer ---------------------------------------------------------------------------

TEST(ProgressBar, ShownPartFollowsMidpointRateAndPercentage) {
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect shown;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, 30, {0, 0, 0.3f, 1}},        // grows rightwards, full height (the hen's bar)
        {{1, 0}, {1, 0}, 30, {0.7f, 0, 0.3f, 1}},     // grows leftwards
        {{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},  // from the middle out
        {{0, 0}, {0, 1}, 80, {0, 0, 1, 0.8f}},        // upwards
        {{0, 0}, {1, 1}, 50, {0, 0, 0.5f, 0.5f}},     // both axes
        {{0, 0}, {1, 0}, 150, {0, 0, 1, 1}},          // clamped to 100
        {{0, 0}, {1, 0}, -5, {0, 0, 0, 1}},           // clamped to 0
    };
    for (const Case& c : cases) {
        RefPtr<ProgressTimer> t(ProgressTimer::create(Sprite::create()));
        t->setType(ProgressTimer::Type::Bar);
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percentage);
        Rect r = t->barFraction();
        EXPECT_NEAR(r.getMinX(), c.shown.getMinX(), 1e-5) << c.percentage;
        EXPECT_NEAR(r.getMinY(), c.shown.getMinY(), 1e-5) << c.percentage;
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-5) << c.percentage;
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-5) << c.percentage;
    }
}

TEST(ProgressBar, RadialFanCoversTheSweptCorners) {
    std::vector<Vec2> fan;
    radialSweepFan({0.5f, 0.5f}, 0, 0.5f, false, fan);  // twelve to six
    // centre, twelve o'clock, the top-right corner, the bottom-right corner, then the end point
    const Vec2 want[] = {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}};
    ASSERT_EQ(fan.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(fan[i].x, want[i].x, 1e-5) << i;
        EXPECT_NEAR(fan[i].y, want[i].y, 1e-5) << i;
    }
    radialSweepFan({0.5f, 0.5f}, 0.25f, 0.25f, false, fan);
    EXPECT_TRUE(fan.empty());
}

class ProgressActionTest : public enginetest::CoreFixture {};

TEST_F(ProgressActionTest, FromToRunsThePercentageOverItsDuration) {
    auto* t = ProgressTimer::create(Sprite::create());
    scene->addChild(t);
    t->setPercentage(70);
    t->runAction(ProgressFromTo::create(0.5f, 20, 40));
    frames(1);
    EXPECT_FLOAT_EQ(t->getPercentage(), 20);  // jumps to `from` when it starts
    frames(15);
    EXPECT_NEAR(t->getPercentage(), 30, 0.5);
    frames(30);
    EXPECT_FLOAT_EQ(t->getPercentage(), 40);
    EXPECT_EQ(t->getNumberOfRunningActions(), 0u);

    // A progress action on something that is no timer does nothing (and says so once).
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressFromTo::create(0.1f, 0, 100));
    frames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// --- scroll view ------------------------------------------------------------------------------

// The dress-up panel: a 100 × 470 window over 100 × 840 of content at (60, 130).
class ScrollTest : public enginetest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        sv = ScrollView::create({100, 470});
        sv->setContentSize({100, 840});
        sv->setPosition(60, 130);
        scene->addChild(sv);
        frames(1);
    }
    void drag(float x, float y0, float y1) {
        touch(TouchPhase::Began, {{1, x, y0}});
        for (int i = 1; i <= 4; ++i) touch(TouchPhase::Moved, {{1, x, y0 + (y1 - y0) * i / 4}});
        touch(TouchPhase::Ended, {{1, x, y1}});
    }
    ScrollView* sv = nullptr;
};

TEST_F(ScrollTest, OffsetsAreClampedToTheLimits) {
    EXPECT_EQ(sv->minContainerOffset(), Vec2(0, -370));
    EXPECT_EQ(sv->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        Vec2 asked, got;
    };
    const Case cases[] = {{{0, -200}, {0, -200}}, {{0, 50}, {0, 0}}, {{0, -1000}, {0, -370}}, {{30, -10}, {0, -10}}};
    for (const Case& c : cases) {
        sv->setContentOffset(c.asked);
        EXPECT_EQ(sv->getContentOffset(), c.got);
        EXPECT_EQ(sv->getContainer()->getPosition(), c.got);
    }
    // Content smaller than the window sits at the window's top.
    sv->setContentSize({100, 300});
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 170));
}

TEST_F(ScrollTest, OffsetOverADurationEndsExactlyOnTime) {
    sv->setContentOffset({0, 0});
    sv->setContentOffsetInDuration({0, 470 - 840}, 1.0f);  // bottom end to top end in 1 s
    frames(30);
    EXPECT_NEAR(sv->getContentOffset().y, -185, 8);
    frames(31);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -370));
    EXPECT_FALSE(sv->isAnimating());
}

TEST_F(ScrollTest, AFingerDragsTheContentWithinTheLimits) {
    sv->setContentOffset({0, -370});
    // The content follows the finger: up by 100 shows 100 points more of its lower part.
    drag(110, 200, 300);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -270));
    drag(110, 200, 180);  // a drag in the other direction brings it back
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -290));
    drag(110, 140, 590);  // further than the limit allows
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
    drag(300, 500, 300);  // outside the window: nothing
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
    sv->setTouchEnabled(false);
    drag(110, 300, 400);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
    sv->setTouchEnabled(true);
    sv->setVisible(false);
    drag(110, 300, 400);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollTest, HandlersInsideThatDoNotSwallowLeaveTheDragToTheView) {
    // A non-swallowing button inside (as the dress-up buttons are) sees the touch and the view scrolls.
    int buttonBegan = 0;
    Node* button = Node::create();
    sv->getContainer()->addChild(button);
    ClaimingHandler h;
    h.node = button;
    h.priority = 0;
    h.swallows = false;
    h.began = [&](Touch*) { ++buttonBegan; return true; };
    Director::instance().getTouchDispatcher().addClaimingHandler(h);
    sv->setContentOffset({0, -370});
    drag(110, 200, 300);
    EXPECT_EQ(buttonBegan, 1);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -270));

    // A swallowing menu item inside keeps its touch: no scroll.
    auto* normal = Sprite::create();
    normal->setTextureRect({0, 0, 100, 100});
    int fired = 0;
    auto* item = MenuItemSprite::create(normal, nullptr, [&](Ref*) { ++fired; });
    Menu* menu = Menu::create({item});
    menu->setPosition(0, 0);
    item->setPosition(50, 450);  // window y 180 at offset -270: world (110, 310)
    sv->getContainer()->addChild(menu);
    frames(1);
    drag(110, 310, 290);
    EXPECT_EQ(sv->getContentOffset(), Vec2(0, -270));
}

// --- radial transition ------------------------------------------------------------------------

struct RecordingLayer : Layer {
    int began = 0;
    void onTouchesBegan(const TouchSet&) override { ++began; }
};

class RadialTest : public enginetest::CoreFixture {};

TEST_F(RadialTest, RunsItsDurationWithTheIncomingTimersAndNoTouches) {
    auto* outLayer = makeAutoreleased<RecordingLayer>();
    outLayer->setTouchEnabled(true);
    scene->addChild(outLayer);
    auto* next = Scene::create();
    auto* inLayer = makeAutoreleased<RecordingLayer>();
    inLayer->setTouchEnabled(true);
    next->addChild(inLayer);
    int ticks = 0;
    next->schedule([&](float) { ++ticks; }, "tick", 0);
    std::vector<std::pair<std::string, float>> seen;
    Director::instance().setSceneObserver([&](Scene*, const std::string& name, float d) { seen.push_back({name, d}); });

    auto* t = TransitionRadial::create(1.5f, next);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transitionName(), "radial");
    Director::instance().replaceScene(t);
    frames(1);
    ASSERT_TRUE(Director::instance().isInTransition());
    tap(500, 400);
    frames(60);  // a second in
    EXPECT_TRUE(Director::instance().isInTransition());
    EXPECT_GT(ticks, 55);  // the incoming scene's timers run from the start
    EXPECT_EQ(outLayer->began + inLayer->began, 0);
    frames(32);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    tap(500, 400);
    EXPECT_EQ(inLayer->began, 1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().first, "radial");
    EXPECT_FLOAT_EQ(seen.front().second, 1.5f);
    EXPECT_EQ(TransitionRadial::create(1, nullptr), nullptr);
}

}  // namespace
