// The farm map through real touches: the tap and drag rule, the clamp, the start positions, the
// stations with their scenes, transitions and counters, the back and language buttons and the
// back key with and without the chooser.
#include "LanguageSelection.h"
#include "SHEEP_VIEW.h"
#include "game_fixture.h"
#include "level_screen.h"

namespace {

using engine::Director;

// Every test gets its map through open() except the two that must see the first moments of a
// visit. The helpers read what has gathered in the trace and in the recording host since the last
// clear, so an expected count holds only from that point on.
class Map : public gametest::GameFixture {
protected:
    // Shows a fresh map (a later visit unless `first`), with touch already on.
    level_screen* open(bool first = false) {
        // FirstStart at 1 marks a later visit, which starts in place. Without it the map slides in
        // for about 3 s with touch off, and taps sent in that time are ignored.
        if (!first) FirstStart = 1;
        Director::instance().replaceScene(level_screen::scene());
        frames(2);
        auto* map = dynamic_cast<level_screen*>(scene()->getChildren().front());
        // Touch comes on 0.3 s into a later visit, so 0.35 s is just past it. A first visit skips
        // the wait, because its test watches the slide from the start.
        if (!first) wait(0.35);
        // Clearing drops the scene event and host calls of the opening itself, so tests can expect
        // an empty list before they act. The ad and promotion due after 1 s fall later and are
        // still counted.
        clearTrace();
        recordingHost().clear();
        return map;
    }
    // Lists the class of each scene shown since the trace was last cleared, oldest first; an empty
    // list means nothing was opened.
    std::vector<std::string> scenesShown() const {
        std::vector<std::string> out;
        for (auto& e : events("scene")) out.push_back(e["class"]);
        return out;
    }
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (auto& c : recordingHost().calls()) n += c.method == method;
        return n;
    }
    // The map point a screen point shows at the map's current scroll.
    static float mapX(level_screen* map, float screenX) { return screenX - map->mapLayer->getPositionX(); }
};

// The case of 10.9 puts the limit between 10.9 and 11 points: a fraction over ten is still a tap.
// Both signs are tried because the distance counts the same to the left and to the right.
TEST_F(Map, AFingerThatMovesTenPointsStillTapsElevenMakeADrag) {
    struct Case {
        float dx;
        bool opens;
    };
    // The hen house at map (526, 329), the map at its left end.
    for (Case c : {Case{10, true}, Case{-10, true}, Case{10.9f, true}, Case{11, false}, Case{-11, false}}) {
        // Each case needs a map of its own, since a tap that opens the station leaves the old one
        // behind, and a drag leaves it scrolled.
        level_screen* map = open();
        down(526, 329);
        move(526 + c.dx, 329);
        up(526 + c.dx, 329);
        frames(1);
        bool opened = !scenesShown().empty();
        EXPECT_EQ(opened, c.opens) << "moved " << c.dx;
        if (opened) {
            EXPECT_EQ(scenesShown().front(), "Phase4_HenView") << "moved " << c.dx;
        }
        if (!c.opens) {
            EXPECT_TRUE(map->isTouch) << "the end of a drag makes the next touch a tap again";
        }
    }
}

// The map is 2048 wide on a 1024 screen, so its layer may stand anywhere from -1024 to 0. Each
// step starts from where the previous one left the map.
TEST_F(Map, DragFollowsTheFingerSidewaysOnlyAndStopsAtBothEnds) {
    level_screen* map = open();
    down(900, 300);
    move(700, 500);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), -200);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionY(), 0) << "the finger went up, the map did not";
    // The finger goes 1600 further left, which would put the layer at -200 - 1600 = -1800; it is
    // held at 1024 - 2048 = -1024.
    move(-900, 100);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), -1024);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionY(), 0);
    up(-900, 100);

    // The next drag counts from the clamped place: -1024 + 900 = -124. The 776 points the finger
    // overshot are not remembered.
    drag(100, 200, 1000, 700, 0.5);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), -124);
    // Here -124 + 1400 = 1276 is past the left end, so the layer stops at 0.
    drag(100, 700, 1500, 50, 0.5);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), 0);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionY(), 0);
    EXPECT_TRUE(scenesShown().empty()) << "drags open nothing";
}

TEST_F(Map, FirstVisitSlidesInFromTheRightWithTouchOff) {
    level_screen* map = open(true);
    EXPECT_EQ(FirstStart, 1);
    // The slide has already run for two frames. At about 1000 points in 3 s and 60 frames a second
    // that is some 11 points, hence the tolerance of 12.
    EXPECT_NEAR(map->mapLayer->getPositionX(), -1000, 12);
    wait(1.5);
    EXPECT_GT(map->mapLayer->getPositionX(), -1000);
    EXPECT_LT(map->mapLayer->getPositionX(), 0);
    tap(526, 329);
    // The checks before and after the next short wait bracket the end of the slide, between about
    // 2.95 and 3.05 s, when touch comes on and the map rests at exactly 0.
    wait(1.4);  // 2.95 s
    EXPECT_FALSE(map->isTouchEnabled());
    wait(0.1);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), 0);
    EXPECT_TRUE(scenesShown().empty()) << "the tap during the slide was ignored";
}

TEST_F(Map, LaterVisitsStartWhereTheLastActivityWas) {
    struct Case {
        int viewNo;
        bool wide;
        float x;
    };
    // View numbers 6 to 8 start the map on its right part, the others at its left end. The wide
    // flag changes only the right start, from -1000 to -830, as the last case shows with 3 still
    // at 0.
    for (Case c : {Case{0, false, 0}, Case{1, false, 0}, Case{5, false, 0}, Case{6, false, -1000},
                   Case{7, false, -1000}, Case{8, false, -1000}, Case{8, true, -830}, Case{3, true, 0}}) {
        View_No = c.viewNo;
        isIphone5 = c.wide;
        FirstStart = 1;
        Director::instance().replaceScene(level_screen::scene());
        // open() is not used here: its wait of 0.35 s would pass the moment when touch is still
        // off, which is checked below.
        frames(2);
        auto* map = dynamic_cast<level_screen*>(scene()->getChildren().front());
        ASSERT_NE(map, nullptr);
        EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), c.x) << "View_No " << c.viewNo << " wide " << c.wide;
        EXPECT_FALSE(map->isTouchEnabled());
        wait(0.3);
        EXPECT_TRUE(map->isTouchEnabled()) << "touch is on after 0.3 s";
        EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), c.x) << "and the map stays put";
    }
}

TEST_F(Map, EveryStationOpensItsActivityWithItsTransitionAndCounters) {
    struct Case {
        float x, y;   // the station's map point
        const char* cls;
        float duration;
        int levelNo, levelNoMemory;  // expected after the tap (both start at 9)
    };
    // Both counters start at 9, a value no station sets, so a 9 in the table means the tap must
    // leave that counter alone. Only the memory game sets LevelNo_memory, and only the hens and
    // the tractor set LevelNo.
    const Case cases[] = {
        {141, 468, "MEMORY_GAME", 0.5f, 9, 4},       {244, 158, "Phase6_HourseView", 1.5f, 9, 9},
        {526, 329, "Phase4_HenView", 0.5f, 1, 9},    {744, 476, "Harvest_Crop_View", 0.5f, 9, 9},
        {749, 147, "TomatoView", 0.5f, 9, 9},        {1310, 518, "Phase5_TractorView", 0.5f, 1, 9},
        {1625, 332, "DressupView", 0.5f, 9, 9},      {1839, 61, "SHEEP_VIEW", 0.5f, 9, 9},
    };
    for (const Case& c : cases) {
        // View_No must be set before the map is built, as it decides the start position. With 8
        // the layer stands at -1000.
        View_No = c.x > 1024 ? 8 : 1;  // the map opens on the part that shows the station
        level_screen* map = open();
        LevelNo = 9;
        LevelNo_memory = 9;
        // Turns the map point into a screen point: the tractor at 1310 on a map scrolled to -1000
        // is tapped at 310. The two asserts below stop a case whose station would lie off the
        // screen.
        float sx = c.x + map->mapLayer->getPositionX();
        ASSERT_GE(sx, 0) << c.cls;
        ASSERT_LE(sx, 1024) << c.cls;
        tap(sx, c.y);
        // Touch and keypad go off with the tap itself, so neither a second tap nor the back key
        // can start another scene while the transition runs.
        EXPECT_FALSE(map->isTouchEnabled()) << c.cls;
        EXPECT_FALSE(map->isKeypadEnabled()) << c.cls;
        EXPECT_TRUE(shownOneScene(c.cls, "radial", c.duration)) << c.cls;
        EXPECT_EQ(LevelNo, c.levelNo) << c.cls;
        EXPECT_EQ(LevelNo_memory, c.levelNoMemory) << c.cls;
        // The burst plays where the station is, on the map, over the ambient loops that stopped.
        ASSERT_NE(map->selectionParticle, nullptr);
        EXPECT_EQ(map->selectionParticle->getFileName(), "star_particle.plist");
        // As a child of the map layer the burst is placed in map points, so its height is compared
        // with the station's y without the scroll.
        EXPECT_EQ(map->selectionParticle->getParent(), map->mapLayer);
        EXPECT_NEAR(map->selectionParticle->getPositionY(), c.y, 1) << c.cls;
        auto played = playedSounds();
        EXPECT_NE(std::find(played.begin(), played.end(), "particle 2.mp3"), played.end()) << c.cls;
        EXPECT_GE(hostCalls("hideMore"), 1) << c.cls;
        // Outlasts the longest transition, the horse's 1.5 s, so the new screen is the only one
        // left.
        wait(1.6);
        EXPECT_EQ(screenClass(), c.cls);
    }
}

// Where two station pictures overlap (the hen house under the wheat field and by the tomato bed,
// the tractor's field over the dress-up house's eave), the rows' hit areas say which one opens.
TEST_F(Map, OverlappingPicturesOpenWhatTheirRowsHitAreasSay) {
    struct Case {
        float x, y;  // map point
        const char* cls;
    };
    const Case cases[] = {{600, 400, "Phase4_HenView"},   {600, 260, "Phase4_HenView"},
                          {700, 380, "Harvest_Crop_View"}, {700, 250, "TomatoView"},
                          {1520, 420, "Phase5_TractorView"}, {1625, 390, "DressupView"}};
    for (const Case& c : cases) {
        View_No = c.x > 1024 ? 8 : 1;
        level_screen* map = open();
        tap(c.x + map->mapLayer->getPositionX(), c.y);
        EXPECT_TRUE(shownOneScene(c.cls, "radial", 0.5f)) << c.x << ", " << c.y;
    }
}

TEST_F(Map, BuildsItsLayoutAndStartsTheLoopsAdAndPromotion) {
    FirstStart = 1;
    Director::instance().replaceScene(level_screen::scene());
    frames(1);
    auto* map = dynamic_cast<level_screen*>(scene()->getChildren().front());
    ASSERT_NE(map, nullptr);
    const auto played = playedSounds();
    for (const char* loop : {"Morning ambiance.mp3", "Tractor sound.mp3", "Fountain.mp3"})
        EXPECT_NE(std::find(played.begin(), played.end(), loop), played.end()) << loop;
    EXPECT_EQ(map->mapLayer->getContentSize().width, 2048);
    // Background, trees, fountain, scenery; then each group with its station and its sparkles.
    const size_t memory = 3, horse = 6, tomato = 1 + 48 + 3 + 1 + 1, harvest = 1 + 8 + 1 + 1,
                 tractor = 1 + 24 + 11 + 1 + 1, ducks = 3, hens = 1 + 1 + 4 + 1, cow = 1, dressup = 4, sheep = 5;
    EXPECT_EQ(map->mapLayer->getChildrenCount(),
              1 + 4 + 1 + 5 + memory + horse + tomato + harvest + tractor + ducks + hens + cow + dressup + sheep);
    ASSERT_NE(map->station(SHEEP_VIEW::kViewNo), nullptr);
    EXPECT_FALSE(map->station(SHEEP_VIEW::kViewNo)->sprite->isVisible()) << "the sheep's spot draws nothing";
    EXPECT_FLOAT_EQ(map->station(SHEEP_VIEW::kViewNo)->sparkles->getPositionY(), 161);
    recordingHost().clear();
    wait(0.9);
    EXPECT_EQ(hostCalls("showInterstitialAd") + hostCalls("showMore"), 0);
    wait(0.1);
    EXPECT_EQ(hostCalls("showInterstitialAd"), 1);
    EXPECT_EQ(hostCalls("showMore"), 1);
}

TEST_F(Map, BackKeyWaitsThreeAndAHalfSecondsThenFadesToTheMainMenu) {
    level_screen* map = open();
    // About 0.4 s into the visit the keypad is still off, so this press must be lost, not kept for
    // later.
    back();
    frames(2);
    EXPECT_TRUE(events("scene").empty());
    wait(3.2);
    EXPECT_TRUE(map->isKeypadEnabled());
    EXPECT_EQ(hostCalls("showMore"), 2) << "the promotion after 1 s and again with the keypad";
    back();
    EXPECT_TRUE(shownOneScene("HelloWorld", "fade", 0.5f));
}

TEST_F(Map, BackButtonJumpsThenRoundFadesToTheMainMenu) {
    level_screen* map = open();
    tap(100, 700);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_EQ(playedSounds().back(), "Other button.mp3");
    EXPECT_EQ(map->backSprite->getNumberOfRunningActions(), 1u);
    // The scene changes only when the button's jump is over, which these two waits place between
    // 0.3 and 0.45 s after the tap.
    wait(0.3);
    EXPECT_TRUE(events("scene").empty());
    wait(0.15);
    EXPECT_TRUE(shownOneScene("HelloWorld", "radial", 1.0f));
}

TEST_F(Map, LanguageButtonOpensOneChooserThatCoversTheMapUntilTheBackKey) {
    level_screen* map = open();
    tap(200, 700);
    wait(0.15);
    // A second tap must not queue a second chooser, so exactly one is expected once the jump is
    // over.
    tap(200, 700);  // the first jump still runs
    wait(0.5);
    auto choosers = findAll([](engine::Node* n) { return n->className() == "LanguageSelection"; });
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0]->getParent(), map);
    EXPECT_EQ(choosers[0]->getLocalZOrder(), level_screen::kChooserZ);
    EXPECT_EQ(isopen_multi_lang, 2);
    EXPECT_EQ(lang_level.get(), choosers[0]);

    // Touches under the chooser neither scroll the map nor open a station.
    drag(900, 100, 100, 100, 0.3);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), 0);
    // With the map at 0 this is the tomato station. The same tap opens it at the end of the test,
    // so here only the chooser can be holding it back.
    tap(749, 147);
    frames(2);
    EXPECT_TRUE(events("scene").empty());

    wait(3.0);  // keypad on
    // Drops the promotion calls made so far, so the one counted below comes from closing the
    // chooser.
    recordingHost().clear();
    back();
    frames(1);
    EXPECT_FALSE(lang_level);
    EXPECT_EQ(isopen_multi_lang, 0);
    EXPECT_FALSE(isMultiLanguagePopupOpen) << "left set, the main menu's gear panel would ignore every tap";
    EXPECT_EQ(hostCalls("showMore"), 1);
    EXPECT_EQ(screenClass(), "level_screen") << "the map stays";
    EXPECT_TRUE(events("scene").empty());
    tap(749, 147);
    EXPECT_EQ(events("scene").size(), 1u) << "and takes taps again";
}

TEST_F(Map, AChooserClosedByItsButtonGivesTheMapItsTouchesBack) {
    level_screen* map = open();
    tap(200, 700);  // the language button
    wait(0.6);
    ASSERT_EQ(isopen_multi_lang, 2);
    tap(874, 687);  // the chooser's close button
    frames(2);
    EXPECT_EQ(isopen_multi_lang, 0);
    ASSERT_TRUE(lang_level) << "the closed chooser is parked, not removed";

    drag(900, 100, 500, 100, 0.3);
    EXPECT_LT(map->mapLayer->getPositionX(), -300) << "the map drags again";
    // Back at 0, map points and screen points agree again, which the station tap at the end relies
    // on.
    drag(500, 100, 900, 100, 0.3);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), 0);
    tap(200, 700);  // the language button opens a chooser again, the only one on the map
    wait(0.6);
    EXPECT_EQ(isopen_multi_lang, 2);
    // The closed chooser was still parked when the button was tapped, so opening again must not
    // leave two of them.
    EXPECT_EQ(findAll([](engine::Node* n) { return n->className() == "LanguageSelection"; }).size(), 1u);
    tap(874, 687);
    frames(2);
    tap(749, 147);  // a station
    frames(1);
    ASSERT_EQ(events("scene").size(), 1u) << "and the stations open";
}

// A station opened just before one of the map's own timers comes due: it does not fire during the
// round fade over the activity (the keypad timer shows the promotion button; a character's cycle
// bleats or moos).
TEST_F(Map, TimersOfTheMapStopWhenAStationOpens) {
    level_screen* map = open();
    ASSERT_NE(map, nullptr);
    wait(2.9);  // the keypad timer is due 3.5 s after the map came, inside the 0.5 s fade
    tap(749 + map->mapLayer->getPositionX(), 147);  // the tomato station
    ASSERT_EQ(scenesShown(), std::vector<std::string>{"TomatoView"});
    recordingHost().clear();
    clearTrace();
    wait(4.0);
    EXPECT_EQ(hostCalls("showMore"), 0) << "the map's keypad timer showed the promotion button over the garden";
    for (const auto& f : playedSounds())
        for (const char* mapSound : {"horse.mp3", "Rooster.mp3", "Cow.mp3", "sheep.mp3"}) EXPECT_NE(f, mapSound);
}

// The home button works from the first moment of an activity: during the round fade that brings
// it in, for a tap in the fade and for a finger that goes down in it and lifts after it.
TEST_F(Map, HomeWorksDuringTheFadeIntoAnActivity) {
    for (bool liftAfterTheFade : {false, true}) {
        SCOPED_TRACE(liftAfterTheFade);
        level_screen* map = open();
        tap(749 + map->mapLayer->getPositionX(), 147);  // the tomato station, a 0.5 s round fade
        ASSERT_TRUE(Director::instance().isInTransition());
        clearTrace();
        wait(0.2);
        down(80, 711);
        if (liftAfterTheFade) wait(0.4);
        up(80, 711);
        EXPECT_EQ(scenesShown(), std::vector<std::string>{"level_screen"});
        wait(1.2);
        EXPECT_EQ(screenClass(), "level_screen");
    }
}

}  // namespace
