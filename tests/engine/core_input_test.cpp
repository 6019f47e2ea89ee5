// Input: menus claim and swallow, disabled or hidden items and ancestors let the touch through to
// the layers, touch sets, the multi-touch switch, the back-key switch, and no input in transitions.
#include <gtest/gtest.h>

#include <limits>

#include "core_fixture.h"
#include "engine/director/Transition.h"
#include "engine/render/Image.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

struct RecordingLayer : Layer {
    std::vector<size_t> began, ended, cancelled;
    int backs = 0;
    void onTouchesBegan(const TouchSet& t) override { began.push_back(t.size()); }
    void onTouchesEnded(const TouchSet& t) override { ended.push_back(t.size()); }
    void onTouchesCancelled(const TouchSet& t) override { cancelled.push_back(t.size()); }
    void onKeyBack() override { ++backs; }
};

// Builds scene > layer > holder > menu > item for each test. The holder does nothing itself; it is
// there so that an ancestor of the menu can be hidden while the layer stays visible and able to
// receive the touch.
class InputTest : public enginetest::CoreFixture {
protected:
    void SetUp() override {
        // Must come first, as it restarts the director and creates the scene that the layer is
        // added to.
        CoreFixture::SetUp();
        layer = makeAutoreleased<RecordingLayer>();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        // A 100 × 100 item at (300, 300): the image size makes the hit area.
        auto* normal = Sprite::create();
        normal->setTextureRect({0, 0, 100, 100});
        item = MenuItemSprite::create(normal, nullptr, [this](Ref*) { ++fired; });
        menu = Menu::create({item});
        // With the menu at the origin, the item's position can be read directly as a design point.
        menu->setPosition(0, 0);
        item->setPosition(300, 300);
        holder = Node::create();
        holder->addChild(menu);
        layer->addChild(holder);
    }

    RecordingLayer* layer = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* item = nullptr;
    int fired = 0;
};

TEST_F(InputTest, MenuClaimsAndSwallowsATouchOnItsItem) {
    tap(310, 320);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(layer->began.empty());  // swallowed: the layer never saw it
    // A tap away from the item shows the other half: nothing fires and the layer receives it.
    tap(600, 600);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(layer->began.size(), 1u);
}

TEST_F(InputTest, ItemFiresOnlyWhenTheTouchEndsOnIt) {
    // Each entry is a finger id followed by its x and y. The press selects the item at once, but
    // the callback waits for the release, so sliding off before lifting cancels it.
    touch(TouchPhase::Began, {{1, 300, 300}});
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Moved, {{1, 700, 700}});
    touch(TouchPhase::Ended, {{1, 700, 700}});
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(InputTest, DisabledOrHiddenItemsMenusAndAncestorsDoNotClaim) {
    struct Case {
        const char* what;
        // Takes true to switch the thing off and false to restore it, which is why each lambda
        // below passes on the opposite.
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"disabled item", [this](bool off) { item->setEnabled(!off); }},
        {"hidden item", [this](bool off) { item->setVisible(!off); }},
        {"disabled menu", [this](bool off) { menu->setEnabled(!off); }},
        {"hidden menu", [this](bool off) { menu->setVisible(!off); }},
        {"hidden ancestor", [this](bool off) { holder->setVisible(!off); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a size of 1 refers to this tap alone.
        layer->began.clear();
        c.set(true);
        tap(310, 320);
        EXPECT_EQ(fired, 0) << c.what;
        EXPECT_EQ(layer->began.size(), 1u) << c.what;  // the layer gets it instead
        // Restored before the next case, so only one thing is off at a time.
        c.set(false);
    }
    // The same point fires once everything is back on, which proves that the zeros above came from
    // the switches and not from a tap that missed.
    tap(310, 320);
    EXPECT_EQ(fired, 1);
}

TEST_F(InputTest, LayersGetTouchSetsAndMultiTouchOffKeepsTheFirstFinger) {
    touch(TouchPhase::Began, {{1, 600, 600}, {2, 700, 600}});
    touch(TouchPhase::Ended, {{1, 600, 600}, {2, 700, 600}});
    ASSERT_EQ(layer->began.size(), 1u);
    EXPECT_EQ(layer->began[0], 2u);

    layer->began.clear();
    Director::instance().getTouchDispatcher().setMultipleTouchEnabled(false);
    // With multi-touch off, only finger 1 is taken from this pair. Finger 3 then goes down while
    // finger 1 is still held and is ignored too.
    touch(TouchPhase::Began, {{1, 600, 600}, {2, 700, 600}});
    touch(TouchPhase::Began, {{3, 800, 600}});
    touch(TouchPhase::Ended, {{1, 600, 600}, {2, 700, 600}, {3, 800, 600}});
    ASSERT_EQ(layer->began.size(), 1u);
    EXPECT_EQ(layer->began[0], 1u);
    // This list was not cleared: the 2 is from the first half, and the 1 shows that the ignored
    // fingers do not end either, as they never began.
    EXPECT_EQ(layer->ended, std::vector<size_t>({2, 1}));
}

TEST_F(InputTest, BackKeyReachesOnlyKeypadEnabledLayers) {
    Director::instance().queueBackKey();
    frames(1);
    EXPECT_EQ(layer->backs, 0);
    layer->setKeypadEnabled(true);
    Director::instance().queueBackKey();
    frames(1);
    // Exactly one, so the press made while the keypad was off was dropped and not kept for later.
    EXPECT_EQ(layer->backs, 1);
}

TEST_F(InputTest, NoTouchOrKeyDuringATransition) {
    auto* next = Scene::create();
    auto* nextLayer = makeAutoreleased<RecordingLayer>();
    nextLayer->setTouchEnabled(true);
    // Both layers listen for touches and keys, so their silence during the fade can only come from
    // the transition.
    nextLayer->setKeypadEnabled(true);
    layer->setKeypadEnabled(true);
    next->addChild(nextLayer);
    std::vector<std::string> seen;
    Director::instance().setSceneObserver([&](Scene*, const std::string& t, float d) { seen.push_back(t); });
    Director::instance().replaceScene(TransitionFade::create(0.5f, next));
    // The replacement takes effect when a frame runs, so one is needed before the transition can
    // be observed.
    frames(1);
    ASSERT_TRUE(Director::instance().isInTransition());
    tap(600, 600);
    Director::instance().queueBackKey();
    frames(1);
    EXPECT_TRUE(layer->began.empty());
    EXPECT_TRUE(nextLayer->began.empty());
    EXPECT_EQ(layer->backs + nextLayer->backs, 0);
    // Forty frames are about 0.67 s, which outlasts the 0.5 s fade.
    frames(40);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    tap(600, 600);
    // One and not two: the tap made during the fade is not delivered afterwards.
    EXPECT_EQ(nextLayer->began.size(), 1u);
    // The observer hears of the change once, with the transition's name, and gets no second call
    // when the fade finishes.
    EXPECT_EQ(seen, std::vector<std::string>({"fade"}));
}

TEST_F(InputTest, IncomingSceneTimersRunDuringTheTransition) {
    auto* next = Scene::create();
    int runs = 0;
    // An interval of 0 runs the timer on every frame. Thirty frames cover half of the one-second
    // fade, and asking for more than 25 runs leaves room for a late start.
    next->schedule([&](float) { ++runs; }, "t", 0);
    Director::instance().replaceScene(TransitionFade::create(1.0f, next));
    frames(30);
    EXPECT_TRUE(Director::instance().isInTransition());
    EXPECT_GT(runs, 25);
}

// Puts began and moved locations into one list in order of arrival, so the test can tell from an
// index which event a point came from.
struct WhereLayer : Layer {
    std::vector<Vec2> seen;
    int ended = 0;
    void onTouchesBegan(const TouchSet& t) override { for (Touch* x : t) seen.push_back(x->getLocation()); }
    void onTouchesMoved(const TouchSet& t) override { for (Touch* x : t) seen.push_back(x->getLocation()); }
    void onTouchesEnded(const TouchSet& t) override { ended += int(t.size()); }
};

TEST_F(InputTest, TouchesThatAreNotFiniteAreDroppedAndWildOnesClampedNearTheSurface) {
    auto* where = makeAutoreleased<WhereLayer>();
    where->setTouchEnabled(true);
    scene->addChild(where);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto& d = Director::instance();
    using P = TouchDispatcher::Point;
    // From a host, in view pixels; from a script, in design points.
    d.queueTouches(TouchPhase::Began, {P{1, {3e9f, -3e9f}, {}}, P{2, {nan, 10}, {}}, P{3, {10, inf}, {}}});
    // queueTouches() only stores the touches; a frame has to run to deliver them.
    frames(1);
    touch(TouchPhase::Began, {{4, 1e30f, 200}, {5, nan, nan}});
    touch(TouchPhase::Moved, {{4, -inf, 200}, {1, 500, 400}});
    // The three are finger 1 going down, finger 4 going down and finger 1 moving to (500, 400).
    // Fingers 2, 3 and 5 and the move to minus infinity are dropped whole, even where one
    // coordinate is usable.
    ASSERT_EQ(where->seen.size(), 3u);
    for (Vec2 p : where->seen) {
        // The surface is 1024 × 768, and a point may lie up to one full surface outside it on each
        // side: x from -1024 to 2048, y from -768 to 1536.
        EXPECT_TRUE(p.x >= -1024 && p.x <= 2048 && p.y >= -768 && p.y <= 1536) << p.x << ", " << p.y;
    }
    EXPECT_FLOAT_EQ(where->seen[0].x, 2048);  // 3e9 pixels right: one surface beyond the edge
    EXPECT_FLOAT_EQ(where->seen[1].x, 2048);
    EXPECT_EQ(d.getTouchDispatcher().activeTouches(), 2u) << "only fingers 1 and 4 went down";
    // A finger that lifts at a point that is not finite still ends.
    touch(TouchPhase::Ended, {{1, nan, nan}, {4, nan, 1}});
    // Dropping these like the other events would leave both fingers counted as down for good.
    EXPECT_EQ(where->ended, 2);
    EXPECT_EQ(d.getTouchDispatcher().activeTouches(), 0u);
}

// Any id a host or a script gives is a finger: negative ones, zero and the extremes. While one
// finger holds the item no other is taken, and a finger named twice in one event is one finger.
TEST_F(InputTest, MenusFollowAnyFingerIdAndOnlyOneAtATime) {
    for (int id : {1, 0, -1, -5, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(id);
        fired = 0;
        int other = id == 7 ? 8 : 7;
        touch(TouchPhase::Began, {{id, 310, 320}});
        EXPECT_TRUE(item->isSelected());
        touch(TouchPhase::Began, {{other, 320, 320}});  // a second finger on the held item
        touch(TouchPhase::Ended, {{other, 320, 320}});
        EXPECT_EQ(fired, 0) << "a second finger was taken while one was held";
        EXPECT_TRUE(item->isSelected());
        touch(TouchPhase::Ended, {{id, 310, 320}});
        EXPECT_EQ(fired, 1);
        // The same finger twice in one event, going down and lifting.
        touch(TouchPhase::Began, {{id, 310, 320}, {id, 312, 322}});
        touch(TouchPhase::Ended, {{id, 312, 322}, {id, 312, 322}});
        EXPECT_EQ(fired, 2);
        EXPECT_FALSE(item->isSelected());
        EXPECT_EQ(Director::instance().getTouchDispatcher().activeTouches(), 0u);
    }
    // With multi-touch off, a negative first finger is the one that counts.
    Director::instance().getTouchDispatcher().setMultipleTouchEnabled(false);
    fired = 0;
    layer->began.clear();
    touch(TouchPhase::Began, {{-1, 310, 320}});
    touch(TouchPhase::Began, {{-2, 600, 600}});
    touch(TouchPhase::Ended, {{-1, 310, 320}});
    touch(TouchPhase::Ended, {{-2, 600, 600}});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(layer->began.empty()) << "the second finger reached the layer";
}

// A finger whose end never came: it goes down again (the host lost its end), or the app goes to
// the background while it is down. Whoever had it hears it cancelled and the button answers again.
TEST_F(InputTest, AFingerWhoseEndIsLostIsCancelledAndTheMenuAnswersAgain) {
    touch(TouchPhase::Began, {{4, 310, 320}});
    touch(TouchPhase::Began, {{9, 600, 600}});  // a second finger on the layer
    ASSERT_TRUE(item->isSelected());
    touch(TouchPhase::Began, {{4, 600, 600}});  // finger 4 again, without an end
    EXPECT_FALSE(item->isSelected()) << "the menu was not told";
    touch(TouchPhase::Ended, {{4, 600, 600}});
    tap(310, 320);
    EXPECT_EQ(fired, 1);

    auto& d = Director::instance();
    touch(TouchPhase::Began, {{4, 310, 320}});
    ASSERT_TRUE(item->isSelected());
    layer->cancelled.clear();
    d.stopAnimation();
    EXPECT_FALSE(item->isSelected()) << "going to the background left the item pressed";
    EXPECT_EQ(layer->cancelled, std::vector<size_t>({1})) << "finger 9 was not cancelled on the layer";
    EXPECT_EQ(d.getTouchDispatcher().activeTouches(), 0u);
    d.queueDesignTouches(TouchPhase::Ended, {{4, 310, 320}});  // lifted in the background: dropped
    frames(1);
    d.startAnimation();
    frames(1);
    tap(310, 320);
    EXPECT_EQ(fired, 2);
}

// The home button of a screen being faded in answers at once; nothing else of it does, the
// outgoing scene hears nothing, and a finger that went down in the fade and lifts after it still
// presses the button.
TEST_F(InputTest, MenusThatAskForItAnswerWhileTheirSceneFadesIn) {
    auto* next = Scene::create();
    auto* nextLayer = makeAutoreleased<RecordingLayer>();
    nextLayer->setTouchEnabled(true);
    next->addChild(nextLayer);
    int home = 0, other = 0;
    auto button = [](Vec2 at, std::function<void()> fn, bool inFade) {
        auto* s = Sprite::create();
        s->setTextureRect({0, 0, 100, 100});
        auto* it = MenuItemSprite::create(s, nullptr, [fn](Ref*) { fn(); });
        it->setPosition(at);
        auto* m = Menu::create({it});
        m->setPosition(0, 0);
        m->setWorksDuringTransitions(inFade);
        return m;
    };
    nextLayer->addChild(button({80, 700}, [&] { ++home; }, true));
    nextLayer->addChild(button({310, 320}, [&] { ++other; }, false));
    menu->setWorksDuringTransitions(true);  // the outgoing scene's own: it entered without the mark
    Director::instance().replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    ASSERT_TRUE(Director::instance().isInTransition());
    tap(310, 320);
    tap(80, 700);
    EXPECT_EQ(home, 1);
    EXPECT_EQ(other + fired, 0);
    EXPECT_TRUE(nextLayer->began.empty() && layer->began.empty());
    touch(TouchPhase::Began, {{3, 80, 700}});
    frames(40);
    ASSERT_FALSE(Director::instance().isInTransition());
    touch(TouchPhase::Ended, {{3, 80, 700}});
    EXPECT_EQ(home, 2);
    tap(310, 320);
    EXPECT_EQ(other, 1);
}

}  // namespace

// A button whose picture is missing draws nothing but can still be pressed where it stands; an
// item made of a sprite without any picture keeps its empty size.
TEST_F(InputTest, AButtonWhosePictureIsMissingIsStillPressedWhereItStands) {
    int missingFired = 0;
    auto* missing = MenuItemImage::create("no-such-button.png", "", [&](Ref*) { ++missingFired; });
    missing->setPosition(600, 200);
    menu->addChild(missing);
    EXPECT_EQ(missing->getContentSize(), MenuItemSprite::kMissingImageSize);
    tap(640, 230);
    EXPECT_EQ(missingFired, 1);
    tap(700, 300);  // outside its square
    EXPECT_EQ(missingFired, 1);
    EXPECT_EQ(MenuItemSprite::create(Sprite::create(), nullptr)->getContentSize(), Size(0, 0));
}
