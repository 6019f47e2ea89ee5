// The screen template: scaling by the host's vertical scale (at creation and by animation, the
// map's variant), the back key's 3.5 s gate and the home button of an activity-like screen.
#include "HelloWorld.h"
#include "SettingPanel.h"
#include "game_fixture.h"
#include "support/log_capture.h"

namespace {

// The smallest activity: the panel and home button, and a kind A back key.
class TemplateScreen : public GameScreen<TemplateScreen> {
public:
    std::string className() const override { return "TemplateScreen"; }
    bool init() override {
        if (!engine::Layer::init()) return false;
        finishScreen(panel, 1000, false);
        return true;
    }
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    // Weak: the screen does not keep the panel alive by this reference.
    engine::WeakRef<SettingPanel> panel;
};

// A screen whose creation fails.
class BrokenScreen : public GameScreen<BrokenScreen> {
public:
    std::string className() const override { return "BrokenScreen"; }
    bool init() override { return false; }
};

class Template : public gametest::GameFixture {
protected:
    // Shows a fresh template screen (as a station of the map would) and returns it.
    TemplateScreen* show() {
        // The frame lets the replacement happen, so that scene() is already the new one.
        engine::Director::instance().replaceScene(TemplateScreen::scene());
        frames(1);
        return dynamic_cast<TemplateScreen*>(scene()->getChildren().front());
    }
    HelloWorld* menu() {
        if (screenClass() != "HelloWorld") wait(1.1);
        return dynamic_cast<HelloWorld*>(scene()->getChildren().front());
    }
};

// The sign picks the edge: 97 anchors at the top (anchor y 1) and gives 97 / 100 = 0.97, while -97
// anchors at the bottom (anchor y 0) and gives (97 + 3) / 100 = 1. Only the vertical scale
// changes.
TEST_F(Template, ScaleAtCreationPicksTheEdgeAndAddsThreeBelow) {
    struct Case {
        float pixels, scaleY, anchorY;
    };
    for (Case c : {Case{100, 1.0f, 1.0f}, Case{97, 0.97f, 1.0f}, Case{-97, 1.0f, 0.0f}}) {
        ScalePixels = c.pixels;
        // Set on purpose: creation has to consume the flag, or the same value would be applied
        // again as an animation.
        IsScaleWithAnimation = true;
        TemplateScreen* s = show();
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->getScaleY(), c.scaleY, 1e-5) << c.pixels;
        EXPECT_FLOAT_EQ(s->getScaleX(), 1) << c.pixels;
        EXPECT_FLOAT_EQ(s->getAnchorPoint().x, 0.5f) << c.pixels;
        EXPECT_FLOAT_EQ(s->getAnchorPoint().y, c.anchorY) << c.pixels;
        EXPECT_FALSE(IsScaleWithAnimation) << "the new screen took the value without animation";
        // Longer than the half-second animation, so one started by mistake would show its result.
        wait(0.6);
        EXPECT_NEAR(s->getScaleY(), c.scaleY, 1e-5) << "and did not animate afterwards";
    }
    // The map's variant keeps |p| / 100 for a bottom edge.
    ScalePixels = -97;
    auto* layer = engine::Layer::create();
    screen::applyScaleNow(layer, true);
    EXPECT_NEAR(layer->getScaleY(), 0.97f, 1e-5);
    EXPECT_FLOAT_EQ(layer->getAnchorPoint().y, 0.0f);
}

TEST_F(Template, ValueArrivingWhileShownAnimatesOnceInHalfASecond) {
    // The callback stores the number plus one, so 96 becomes 97 and -98 becomes -97. Animated
    // scaling ends at |value| / 100 for either edge, 0.97 in both cases; the three extra points
    // for a bottom edge belong to creation alone.
    for (const char* arg : {"96", "-98"}) {
        TemplateScreen* s = show();
        ASSERT_TRUE(hostCallback("ScaleMyView", arg));
        frames(1);
        EXPECT_FALSE(IsScaleWithAnimation);
        // Exactly one action, with the flag already cleared, so the following frames do not stack
        // more.
        EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
        wait(0.25);
        EXPECT_GT(s->getScaleY(), 0.97f);
        EXPECT_LT(s->getScaleY(), 1.0f);
        // 0.25 + 0.3 s passes the half second, so the action has ended and no longer counts as
        // running.
        wait(0.3);
        EXPECT_NEAR(s->getScaleY(), 0.97f, 1e-4) << arg;
        EXPECT_FLOAT_EQ(s->getAnchorPoint().y, arg[0] == '-' ? 0.0f : 1.0f);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
        // Brought back to full size for the next case.
        ScalePixels = 100;
    }
}

TEST_F(Template, MainMenuStartsUnscaledAndFollowsLaterValues) {
    // Set before the menu is built. Were it read there as on the template screen, the scale would
    // be 0.5.
    ScalePixels = 50;
    IsScaleWithAnimation = false;
    HelloWorld* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->getScaleY(), 1.0f);
    ASSERT_TRUE(hostCallback("ScaleMyView", "-98"));
    wait(0.6);
    EXPECT_NEAR(m->getScaleY(), 0.97f, 1e-4);
    EXPECT_FLOAT_EQ(m->getAnchorPoint().y, 0.0f);
}

TEST_F(Template, BackKeyWaitsThreeAndAHalfSeconds) {
    show();
    recordingHost().clear();
    clearTrace();
    // The gate opens 3.5 s after the screen is shown: a press at 3.3 s does nothing and is not
    // kept for later, one at 3.6 s leaves.
    wait(3.3);
    back();
    EXPECT_EQ(screenClass(), "TemplateScreen");
    EXPECT_TRUE(events("scene").empty());
    wait(0.3);
    back();
    EXPECT_TRUE(shownOneScene("level_screen", "fade", 0.5f));
    auto calls = recordingHost().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "hideMore");
    EXPECT_EQ(calls[1].method, "mainScreenFalse");
}

TEST_F(Template, HomeButtonLeadsToTheMapAtOnceWithAOneSecondFade) {
    show();
    clearTrace();
    // 0.2 s is far inside the back key's gate, which does not hold for the button.
    wait(0.2);
    tap(80, 711);
    auto sc = events("scene");
    ASSERT_EQ(sc.size(), 1u);
    EXPECT_EQ(sc[0]["class"], "level_screen");
    EXPECT_FLOAT_EQ(sc[0]["duration"].get<float>(), 1.0f);
    ASSERT_FALSE(playedSounds().empty());
    EXPECT_EQ(playedSounds().front(), "Other button.mp3");
}

TEST_F(Template, AScreenThatCannotBeBuiltIsNamedInTheLog) {
    LogCapture log;
    // A failed init still yields a scene, only without children, so the log line is what tells
    // which screen could not be built.
    engine::Scene* empty = BrokenScreen::scene();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("BrokenScreen"), std::string::npos) << log.lines[0];
}

}  // namespace
