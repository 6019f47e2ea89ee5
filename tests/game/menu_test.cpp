// The splash and the main menu: timing, title by language, title taps and rain, the random
// animations' one-time sheep jumps, the button pop, the back key, Play, and the wide-phone layout.
#include <map>

#include "HelloWorld.h"
#include "LanguageSelection.h"
#include "game_fixture.h"

namespace {

// toMenu() returns within a frame of the menu's entry, so the waits that follow it add up to times
// since that entry. count() and hostCalled() look at what was recorded since the last clear, which
// is why some tests check growing totals and others clear first.
class Menu : public gametest::GameFixture {
protected:
    // Waits for the main menu (the splash lasts 1 s) and returns it, just entered.
    HelloWorld* toMenu() {
        for (int i = 0; i < 120 && screenClass() != "HelloWorld"; ++i) frames(1);
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and this helper
        // returns a pointer.
        EXPECT_EQ(screenClass(), "HelloWorld");
        return dynamic_cast<HelloWorld*>(scene()->getChildren().front());
    }
    // Frames until the title stands still (the idle reset shakes it now and then).
    void untilTitleStill(HelloWorld* m) {
        // Needed before a title tap: a tap while the title wiggles is ignored, and an idle shake
        // would also pass for the wiggle that a tap starts. After 120 frames, 2 s, the helper
        // gives up with a failure.
        for (int i = 0; i < 120 && m->titleLayer->getNumberOfRunningActions() > 0; ++i) frames(1);
        ASSERT_EQ(m->titleLayer->getNumberOfRunningActions(), 0u);
    }
    int count(const std::string& sound) const {
        auto v = playedSounds();
        return int(std::count(v.begin(), v.end(), sound));
    }
    engine::Vec2 titleCentre(HelloWorld* m) { return centre(m->titleSprite); }
    bool hostCalled(const std::string& method) const {
        for (auto& c : recordingHost().calls())
            if (c.method == method) return true;
        return false;
    }
};

TEST_F(Menu, SplashShowsOneSecondThenTheMenuWithoutTransition) {
    EXPECT_EQ(screenClass(), "SplashScreen");
    auto calls = recordingHost().calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].method, "hideMore");
    EXPECT_EQ(calls[3].method, "mainScreenFalse");
    engine::Node* splash = findImage("Default~ipad.png");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getPosition(), engine::Vec2(512, 384));
    wait(0.9);
    back();
    EXPECT_EQ(screenClass(), "SplashScreen");
    EXPECT_EQ(recordingHost().calls().size(), 4u) << "the splash has no back key";
    toMenu();
    // toMenu() steps in single frames, so it can overshoot the 1 s by up to 1/60 = 0.017 s, which
    // the tolerance covers.
    EXPECT_NEAR(engine::Director::instance().getTotalTime(), 1.0, 0.02);
    auto sc = events("scene");
    ASSERT_EQ(sc.size(), 2u);
    EXPECT_EQ(sc[1]["class"], "HelloWorld");
    EXPECT_EQ(sc[1]["transition"], "none");
}

// The waits add up to checks at 0.35 s (voice), 1.05 s (back key and host calls), 3.05 s (touch)
// and 4.45 s (buttons at rest).
TEST_F(Menu, OpeningSecondsVoiceHostKeypadAndTouch) {
    HelloWorld* m = toMenu();
    // Drops the splash's hideMore and mainScreenFalse, so the two calls read below are the menu's.
    recordingHost().clear();
    EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_FALSE(m->isKeypadEnabled());
    wait(0.35);
    EXPECT_EQ(count("pennyfield .mp3"), 1);
    wait(0.7);
    EXPECT_TRUE(m->isKeypadEnabled());
    auto calls = recordingHost().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showMore");
    EXPECT_EQ(calls[1].method, "mainScreenTrue");
    EXPECT_FALSE(m->isTouchEnabled());
    wait(2.0);
    EXPECT_TRUE(m->isTouchEnabled());
    wait(1.4);
    // The buttons have come in.
    EXPECT_EQ(m->playMenu->getPosition(), engine::Vec2(517, 207));
    EXPECT_FLOAT_EQ(m->playItem->getScale(), 1);
    EXPECT_NEAR(m->languageMenu->getPositionY(), 600, 1e-3);
    EXPECT_FLOAT_EQ(m->languageItem->getScale(), 1);
}

struct TitleCase {
    const char* code;
    const char* image;  // null: the default four-piece title
};
class MenuTitle : public Menu, public ::testing::WithParamInterface<TitleCase> {
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so the language is chosen before
    // the menu exists.
    MenuTitle() { language = GetParam().code; }
};
TEST_P(MenuTitle, PictureByLanguageDropsIn) {
    HelloWorld* m = toMenu();
    EXPECT_FLOAT_EQ(m->titleSprite->getScale(), 0);
    wait(2.6);
    EXPECT_EQ(m->titleSprite->getPosition(), engine::Vec2(532, 602));
    EXPECT_FLOAT_EQ(m->titleSprite->getScale(), 1);
    const char* image = GetParam().image;
    // A language with a picture of its own must have neither the loose title pieces nor the
    // clouds; the return leaves the rest to the default title.
    if (image) {
        EXPECT_EQ(m->titleSprite->getImageFile(), image);
        EXPECT_EQ(m->titlePieces[0], nullptr);
        EXPECT_EQ(findImage("mainscreen_title2.png"), nullptr);
        EXPECT_EQ(findImage("mainscreen_cloud1.png"), nullptr);
        return;
    }
    EXPECT_EQ(m->titleSprite->getImageFile(), "mainscreen_title1.png");
    const engine::Vec2 ends[] = {{698, 641}, {531, 510}, {724, 708}};
    for (int i = 0; i < 3; ++i) {
        // Piece i carries picture i + 2, since the first picture is the title sprite itself: i = 0
        // gives mainscreen_title2.png.
        EXPECT_EQ(m->titlePieces[i]->getImageFile(), "mainscreen_title" + std::to_string(i + 2) + ".png");
        EXPECT_NEAR(m->titlePieces[i]->getPositionX(), ends[i].x, 1e-3);
        EXPECT_NEAR(m->titlePieces[i]->getPositionY(), ends[i].y, 1e-3);
        EXPECT_FLOAT_EQ(m->titlePieces[i]->getScale(), 1);
    }
    for (auto* c : m->titleClouds) EXPECT_EQ(c->getOpacity(), 255);
}
INSTANTIATE_TEST_SUITE_P(Languages, MenuTitle,
                         ::testing::Values(TitleCase{"en", "title_English.png"}, TitleCase{"hr", nullptr},
                                           TitleCase{"fr", "title_French.png"}, TitleCase{"de", "title_German.png"},
                                           TitleCase{"ko", "title_Korian.png"}, TitleCase{"zh", "title_Chinise.png"},
                                           TitleCase{"ar", "title_Arabic.png"}));

TEST_F(Menu, TitleTapsRainOnceThenWiggle) {
    HelloWorld* m = toMenu();
    wait(2.0);
    tap(titleCentre(m).x, titleCentre(m).y);
    EXPECT_EQ(count("pennyfield .mp3"), 1) << "touch is off for the first 3 s";
    EXPECT_EQ(m->rainStarted, 0);

    wait(1.0);
    untilTitleStill(m);
    engine::Vec2 at = titleCentre(m);
    tap(at.x, at.y);
    EXPECT_EQ(count("pennyfield .mp3"), 2);
    EXPECT_EQ(m->rainStarted, 1);
    EXPECT_TRUE(m->rainParticle->isActive());
    EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_GT(m->titleLayer->getNumberOfRunningActions(), 0u);
    tap(at.x, at.y);
    EXPECT_EQ(count("pennyfield .mp3"), 2) << "no taps while it rains";
    wait(3.1);
    const float grown[] = {1, 1, 0.6f, 0.6f, 0.8f, 1};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(m->plants[i]->getScale(), grown[i]);
    wait(0.5);
    EXPECT_FALSE(m->rainParticle->isActive()) << "the rain stops after 3.5 s";
    EXPECT_TRUE(m->isTouchEnabled());

    untilTitleStill(m);
    tap(at.x, at.y);
    EXPECT_EQ(count("pennyfield .mp3"), 3);
    EXPECT_FALSE(m->rainParticle->isActive()) << "the second tap brings no rain";
    // Catches the title mid-wiggle, turned by about -5 degrees and moved 20 to the left; the
    // tolerances are wide because it is in motion. By 0.68 + 1.5 = 2.18 s it must be back at zero.
    wait(0.68);
    EXPECT_NEAR(m->titleLayer->getRotation(), -5, 0.5);
    EXPECT_NEAR(m->titleLayer->getPositionX(), -20, 1);
    tap(at.x, at.y);
    EXPECT_EQ(count("pennyfield .mp3"), 3) << "a tap while the title wiggles is ignored";
    wait(1.5);
    EXPECT_NEAR(m->titleLayer->getRotation(), 0, 1e-3);
    EXPECT_NEAR(m->titleLayer->getPositionX(), 0, 1e-3);

    // A tap beside the title does nothing.
    untilTitleStill(m);
    // The title is still here, so the unchanged count comes from where the tap falls, not from a
    // wiggle that blocks it.
    tap(900, 700);
    EXPECT_EQ(count("pennyfield .mp3"), 3);
}

TEST_F(Menu, EachSheepJumpRunsAtMostOncePerVisit) {
    HelloWorld* m = toMenu();
    // (sheep, animation) pairs of the jumps that may run only once.
    const std::pair<int, std::string> once[] = {{2, "Jump"}, {0, "Jump"}, {1, "Jump"}, {0, "Jump_EB"}};
    std::map<std::pair<int, std::string>, int> starts;
    std::string last[3];
    float lastTime[3] = {};
    // Two minutes at 60 frames a second, 7200 samples, to give the random animations time to come
    // up.
    for (int f = 0; f < 120 * 60; ++f) {
        frames(1);
        for (int s = 0; s < 3; ++s) {
            auto* e = m->sheep[s]->getCurrent(0);
            std::string name = e ? e->getAnimationName() : "";
            float t = e ? e->getTrackTime() : 0;
            // A start is a change of name, or the same name with its time gone back: Jump at 0.9 s
            // and then at 0.1 s counts as a second Jump. A fall to the empty name is counted too,
            // under a key that no check reads.
            if (name != last[s] || t < lastTime[s]) ++starts[{s, name}];
            last[s] = name;
            lastTime[s] = t;
        }
    }
    // The flags show that the four jumps were taken, and the counts that none was played twice;
    // the counts alone would also pass at zero.
    for (int flag = 0; flag < 4; ++flag) EXPECT_EQ(m->jumpDone[flag], 1) << flag;
    for (auto& key : once) EXPECT_LE(starts[key], 1) << key.first << " " << key.second;
    EXPECT_GE((starts[{0, "Dance"}] + starts[{1, "Happy"}]), 2) << "the random animations did run";
    EXPECT_GE(count("horse.mp3"), 1);
    EXPECT_GE(count("sheep.mp3"), 1);
}

TEST_F(Menu, PlayButtonPopsEveryFifthBeat) {
    HelloWorld* m = toMenu();
    wait(4.4);
    float lo = 10, hi = 0;
    for (int f = 0; f < 60 * 5.9; ++f) {  // up to 10.3 s: four beats, no pop
        frames(1);
        lo = std::min(lo, m->playItem->getScale());
        hi = std::max(hi, m->playItem->getScale());
    }
    EXPECT_FLOAT_EQ(lo, 1);
    EXPECT_FLOAT_EQ(hi, 1);
    // This second runs from 10.3 to 11.3 s and holds the whole pop, with lo and hi carried on from
    // the flat stretch. One sample a frame can miss the exact peak, hence the tolerances on 1.2
    // and 0.8.
    for (int f = 0; f < 60; ++f) {  // the fifth beat at 10.5 s
        frames(1);
        lo = std::min(lo, m->playItem->getScale());
        hi = std::max(hi, m->playItem->getScale());
    }
    EXPECT_NEAR(hi, 1.2f, 0.01);
    EXPECT_NEAR(lo, 0.8f, 0.02);
    EXPECT_FLOAT_EQ(m->playItem->getScale(), 1);
    EXPECT_TRUE(m->playItem->isVisible());
    EXPECT_EQ(m->buttonAnimationStep, 1);
}

TEST_F(Menu, BackKeyClosesTheChooserElseCallsTheHostHook) {
    HelloWorld* m = toMenu();
    // 0.9 and then 1.1 s: the key is tried on both sides of the 1.0 s at which the keypad comes
    // on.
    wait(0.9);
    back();
    EXPECT_FALSE(hostCalled("getInstance")) << "the keypad is on from 1.0 s";
    wait(0.2);
    back();
    EXPECT_TRUE(hostCalled("getInstance"));
    EXPECT_EQ(screenClass(), "HelloWorld");

    wait(2.5);
    tap(centre(m->languageItem).x, centre(m->languageItem).y);
    ASSERT_TRUE(lang);
    EXPECT_EQ(isopen_multi_lang, 1);
    EXPECT_EQ(lang->getParent(), m);
    EXPECT_EQ(lang->getLocalZOrder(), 50000000);
    EXPECT_TRUE(isMultiLanguagePopupOpen);
    // Cleared so that the two calls below are those of closing the chooser; getInstance is not
    // among them, so that press did not reach the host hook.
    recordingHost().clear();
    back();
    frames(1);
    EXPECT_FALSE(lang) << "the chooser is gone";
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen) << "so the gear panel listens again";
    auto calls = recordingHost().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showMore");
    EXPECT_EQ(calls[1].method, "mainScreenTrue");
    tap(60, 700);
    EXPECT_EQ(m->panelOpen, 1);
}

TEST_F(Menu, PlayLeadsToTheMapAfterOneSecond) {
    HelloWorld* m = toMenu();
    // Earlier than the 3 s at which the layer's own touch comes on: the Play button does not
    // depend on it.
    wait(2.1);
    recordingHost().clear();
    clearTrace();
    tap(centre(m->playItem).x, centre(m->playItem).y);
    EXPECT_EQ(recordingHost().calls().front().method, "hideMore");
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"particle 1.mp3"});
    EXPECT_FALSE(m->isKeypadEnabled());
    EXPECT_FALSE(m->playMenu->isEnabled());
    EXPECT_FALSE(m->languageMenu->isEnabled());
    auto bursts = findAll([](engine::Node* n) {
        auto* p = dynamic_cast<engine::ParticleSystem*>(n);
        return p && p->getFileName() == "eventPartical1.plist";
    });
    ASSERT_EQ(bursts.size(), 1u);
    // 100 above the Play menu's place at (517, 207).
    EXPECT_EQ(bursts[0]->getPosition(), engine::Vec2(517, 307));
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 10000);
    tap(centre(m->playItem).x, centre(m->playItem).y);
    EXPECT_EQ(playedSounds().size(), 1u) << "the buttons are off now";
    wait(0.9);
    EXPECT_TRUE(events("scene").empty());
    wait(0.1);
    EXPECT_TRUE(shownOneScene("level_screen", "radial", 1.0f));
}

// A finger whose end never comes (it lifts while the game is in the background, or its id goes
// down again without an end) leaves Play working, from a script as from a host.
TEST_F(Menu, PlayAnswersAfterAFingerWhoseEndWasLost) {
    for (const char* lost : {"down 4 517 293\nbackground\nup 4 517 293\nforeground\n",
                             "down 4 517 293\ndown 4 800 600\n"}) {
        SCOPED_TRACE(lost);
        // Each script gets a start of its own, so the first one's lost finger cannot carry over
        // into the second.
        start();
        // 4.6 s are the 1 s splash and 3.6 s of the menu, so Play is in place. The final 1.2 s
        // cover its one-second delay before the map.
        auto script = host::parseScript(std::string("wait 4.6\n") + lost + "wait 1\ntap 517 293\nwait 1.2\n");
        ASSERT_TRUE(script.isValid()) << script.error;
        std::string error;
        ASSERT_EQ(session->play(script, error), 0) << error;
        EXPECT_EQ(screenClass(), "level_screen");
    }
}

class WideMenu : public Menu {
protected:
    WideMenu() { width = 1136, height = 640; }
};
// What differs from the 1024 by 768 layout: the language button rests at y 590 instead of 600 and
// at scale 1.2 instead of 1, and another background picture replaces the usual one.
TEST_F(WideMenu, ShiftedRightWithALargerLanguageButton) {
    HelloWorld* m = toMenu();
    EXPECT_FLOAT_EQ(m->getPositionX(), 44);
    EXPECT_NE(findImage("mainscreen_bg_iphone.png"), nullptr);
    EXPECT_EQ(findImage("mainscreen_bg.png"), nullptr);
    wait(3.6);
    EXPECT_NEAR(m->languageMenu->getPositionX(), 16, 1e-3);
    EXPECT_NEAR(m->languageMenu->getPositionY(), 590, 1e-3);
    EXPECT_FLOAT_EQ(m->languageItem->getScale(), 1.2f);
}

}  // namespace
