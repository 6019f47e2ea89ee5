// The crop harvest through the in-process driver: the scythe picked up and swept with real touches
// on the virtual clock, the blade placed over the stalks' hit areas read from the scene.
#include <algorithm>
#include <fstream>
#include <set>

#include "CompleteScreen.h"
#include "Harvest_Crop_View.h"
#include "SettingPanel.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "game_fixture.h"

namespace {

using engine::Vec2;
namespace fs = std::filesystem;

const std::vector<std::string> kPraise = {"AWESOME .mp3", "DO IT CAREFULLY .mp3", "YOU GOING GOOD .mp3", "VERY GOOD .mp3"};
const char* kCut = "cutting.mp3";
const char* kFinished = "WOW ALL THE CROPS ARE HARVESTED .mp3";

class Harvest : public gametest::GameFixture {
protected:
    // The harvest as the map opens it, a moment in; the trace starts afresh unless kept.
    void open(bool keepTrace = false) {
        if (!keepTrace) clearTrace();
        engine::Director::instance().replaceScene(Harvest_Crop_View::scene());
        frames(2);
        if (!keepTrace) clearTrace();
    }
    Harvest_Crop_View* view() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "Harvest_Crop_View"; });
        return found.empty() ? nullptr : static_cast<Harvest_Crop_View*>(found.front());
    }
    // The finger that puts the blade's hit area right over hit area i of `field`.
    Vec2 fingerOver(int field, int i) const {
        return view()->hitAreas(field)[i]->getPosition() - Vec2(Harvest_Crop_View::kBladeDx, Harvest_Crop_View::kBladeDy);
    }
    // The same with the blade 50 points higher: over a stalk of the back row (0..3 of each field)
    // it meets that stalk alone, not its neighbour in front.
    Vec2 fingerJustAbove(int field, int i) const { return fingerOver(field, i) + Vec2(0, 50); }
    // Where the stalk i of `field` stands in the field.
    static Vec2 fingerForPlace(int field, int i) {
        Vec2 area = Harvest_Crop_View::stalkPlaces(field)[i] - Vec2(0, Harvest_Crop_View::hitAreaDrop(field));
        return area - Vec2(Harvest_Crop_View::kBladeDx, Harvest_Crop_View::kBladeDy);
    }
    void grabScythe() {
        Vec2 p = view()->scythe->getPosition();
        down(p.x, p.y);
    }
    // Holding the scythe, the blade visits the stalks of the field in play, one move each, until
    // none stands.
    void sweepField(int field) {
        for (int i = 0; i < int(view()->stalks(field).size()) && view()->standingStalks(field) > 0; ++i) {
            Vec2 f = fingerForPlace(field, i);
            move(f.x, f.y);
        }
    }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    int praiseLines() const {
        int n = 0;
        for (auto& f : kPraise) n += count(f);
        return n;
    }
    int particles(const std::string& file) const {
        return int(findAll([&](engine::Node* n) {
                       auto* p = dynamic_cast<engine::ParticleSystem*>(n);
                       return p && p->getFileName() == file;
                   }).size());
    }
    SettingPanel* panel() const { return activities::panelHandle(Harvest_Crop_View::kViewNo).get(); }
    static double now() { return engine::Director::instance().getTotalTime(); }
};

TEST_F(Harvest, OpensWithItsFrameFirstFieldAndVoice) {
    clearTrace();
    open(true);
    Harvest_Crop_View* v = view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(View_No, 4);
    std::vector<std::string> calls;
    for (auto& e : events("host")) {
        std::string c = e["method"];
        for (auto& a : e["args"]) c += " " + a.get<std::string>();
        calls.push_back(c);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"sendScreen Pennyfield_Harvest_Crop_View", "hideMore", "mainScreenFalse"}));
    clearTrace();
    EXPECT_EQ(v->fieldNo, 1);
    EXPECT_EQ(v->standingStalks(1), 31);
    for (int f : {2, 3}) {
        EXPECT_EQ(v->standingStalks(f), int(v->stalks(f).size())) << "waiting, not cut";
        for (engine::Sprite* s : v->stalks(f)) EXPECT_GT(s->getPositionX(), 5000) << "field " << f << " is out of sight";
    }
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(v->stalks1[i]->getPosition(), Harvest_Crop_View::stalkPlaces(1)[i]);
        EXPECT_EQ(v->hitAreas1[i]->getPosition(), Harvest_Crop_View::stalkPlaces(1)[i] - Vec2(0, 20));
        EXPECT_FALSE(v->hitAreas1[i]->isVisible());
    }
    EXPECT_EQ(v->fieldImage->getImageFile(), "HarvestView_farm01.png");
    EXPECT_EQ(v->cutGroundImage->getImageFile(), "HarvestView_farm1_cutting.png");
    EXPECT_EQ(v->scythe->getPosition(), Vec2(868, 516));
    EXPECT_FALSE(v->handHint->isVisible());
    ASSERT_NE(panel(), nullptr);
    EXPECT_FLOAT_EQ(panel()->nextMenu->getPositionX(), 950);
    EXPECT_EQ(panel()->getLocalZOrder(), 100);

    wait(0.6);
    auto s = playedSounds();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0] == "HEY YOU NEED TO HARVEST THE CROPS .mp3" || s[0] == "TIME TO HARVEST THE CROPS.mp3") << s[0];
    // The scythe wobbles while it waits.
    const float r0 = v->scythe->getRotation();
    wait(0.25);
    EXPECT_NE(v->scythe->getRotation(), r0);
    // The back key waits for 3.5 s.
    back();
    EXPECT_EQ(screenClass(), "Harvest_Crop_View");
    wait(3.0);
    back();
    frames(1);
    EXPECT_TRUE(shownOneScene("level_screen", "fade", 0.5f));
}

TEST_F(Harvest, ATouchThatDoesNotBeginOnTheScytheCutsNothing) {
    open();
    down(300, 150);
    for (int i = 0; i < 31; ++i) {
        Vec2 f = fingerOver(1, i);
        move(f.x, f.y);
    }
    up(300, 150);
    EXPECT_EQ(view()->standingStalks(1), 31);
    EXPECT_EQ(view()->scythe->getPosition(), Vec2(868, 516));
    EXPECT_EQ(view()->scytheHeld, 0);
    EXPECT_EQ(count(kCut), 0);
    EXPECT_EQ(count("Tap button.mp3"), 0);
    EXPECT_EQ(particles("Harvest_Crop_Partical.plist"), 0);
}

TEST_F(Harvest, PickingUpTheScytheShowsTheHintOnceAndLettingGoPutsItBack) {
    open();
    grabScythe();
    Harvest_Crop_View* v = view();
    EXPECT_EQ(v->scytheHeld, 1);
    EXPECT_EQ(count("Tap button.mp3"), 1);
    EXPECT_EQ(v->scythe->getRotation(), 0);
    EXPECT_EQ(v->scythe->getNumberOfRunningActions(), 0u) << "no wobble while held";
    EXPECT_TRUE(v->handHint->isVisible());
    EXPECT_EQ(v->handHint->getTag(), Harvest_Crop_View::kHintShownTag);
    EXPECT_FALSE(panel()->isVisible());
    // A move over bare ground carries the scythe without cutting.
    move(150, 100);
    EXPECT_EQ(v->scythe->getPosition(), Vec2(150, 100));
    EXPECT_EQ(v->bladeHitArea->getPosition(), Vec2(120, 220));
    EXPECT_TRUE(v->handHint->isVisible());
    Vec2 f = fingerJustAbove(1, 0);
    move(f.x, f.y);
    EXPECT_FALSE(v->handHint->isVisible()) << "the first cut hides the hint";
    up(f.x, f.y);
    EXPECT_EQ(v->scytheHeld, 0);
    EXPECT_EQ(v->scythe->getPosition(), Vec2(868, 516));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_GT(v->scythe->getNumberOfRunningActions(), 0u) << "it wobbles again";
    // The second pick-up keeps the hint away.
    wait(0.5);
    grabScythe();
    EXPECT_EQ(v->scytheHeld, 1);
    EXPECT_FALSE(v->handHint->isVisible());
}

// One move that reaches several stalks cuts them all; the cutting sound starts at most once per
// 0.6 s and is stopped when its time is up; a cut stalk's place passed again does nothing.
TEST_F(Harvest, AFastSweepCutsEveryStalkTheBladeMeetsWithOneCuttingSound) {
    open();
    Harvest_Crop_View* v = view();
    grabScythe();
    // Stalks 4 (318, 503) and 9 (318, 440): their hit areas lie 63 points apart, both under one blade.
    Vec2 both = (fingerOver(1, 4) + fingerOver(1, 9)) * 0.5f;
    move(both.x, both.y);
    EXPECT_FALSE(v->stalks1[4]->isVisible());
    EXPECT_FALSE(v->stalks1[9]->isVisible());
    EXPECT_EQ(v->standingStalks(1), 29);
    EXPECT_EQ(v->stalks1[4]->getPosition(), Vec2(10000, 1000000));
    EXPECT_EQ(v->hitAreas1[4]->getPosition(), Vec2(10000, 1000000));
    EXPECT_EQ(particles("Harvest_Crop_Partical.plist"), 2);
    for (int i : {0, 1, 2}) {
        Vec2 f = fingerJustAbove(1, i);
        move(f.x, f.y);
    }
    EXPECT_EQ(v->standingStalks(1), 26);
    EXPECT_EQ(count(kCut), 1) << "one cutting sound within 0.6 s";
    // The small burst plays once, 0.1 s after the last cut, at that stalk's hit area.
    wait(0.2);
    EXPECT_EQ(count("particle 1.mp3"), 1);
    // Back over the places already cut: nothing.
    move(both.x, both.y);
    Vec2 f0 = fingerForPlace(1, 0);
    move(f0.x, f0.y);
    EXPECT_EQ(v->standingStalks(1), 26);
    EXPECT_EQ(particles("Harvest_Crop_Partical.plist"), 5);
    // The sound's 0.6 s are up: it was stopped, and the next cut plays it again.
    wait(0.4);
    unsigned id = 0;
    for (auto& e : events("sound"))
        if (e["op"] == "play" && e["file"] == kCut) id = e["id"];
    bool stopped = false;
    for (auto& e : events("sound")) stopped |= e["op"] == "stop" && e.contains("id") && e["id"] == id;
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(v->cutSoundPlaying);
    Vec2 f3 = fingerJustAbove(1, 3);
    move(f3.x, f3.y);
    EXPECT_EQ(count(kCut), 2);
}

// Cuts spread over 1.4 s give one praise run, 1.5 s after the first cut; four of its eight random
// values say nothing.
TEST_F(Harvest, CutsWithinOneAndAHalfSecondsGiveAtMostOnePraiseLine) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        open();
        wait(0.6);  // past the opening line
        grabScythe();
        clearTrace();
        for (int i = 0; i < 7; ++i) {
            Vec2 f = fingerForPlace(1, i);
            move(f.x, f.y);
            wait(0.15);
        }
        EXPECT_EQ(praiseLines(), 0) << "nothing before 1.5 s";
        engine::globalRandom().seed(seed);
        const uint32_t r = engine::Random(seed).next() % 8;
        wait(0.5);
        EXPECT_EQ(praiseLines(), r < 4 ? 1 : 0) << "r = " << r;
        if (r < 4) {
            EXPECT_EQ(count(kPraise[r]), 1);
        }
        wait(2.0);
        EXPECT_EQ(praiseLines(), r < 4 ? 1 : 0) << "no second run";
        Vec2 p = view()->scythe->getPosition();
        up(p.x, p.y);
    }
}

// The last stalk of a field closes the wipe over the screen with the finger still on the scythe;
// touch is off until the next field has stood 0.5 s, and the held scythe goes on in the next field
// from wherever the next touch begins.
TEST_F(Harvest, TheFieldChangesBehindTheWipeWithTheScytheStillHeld) {
    open();
    Harvest_Crop_View* v = view();
    grabScythe();
    sweepField(1);
    ASSERT_EQ(v->standingStalks(1), 0);
    EXPECT_EQ(v->fieldNo, 0);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(v->scytheHeld, 1);
    EXPECT_EQ(v->scythe->getPosition(), Vec2(868, 516));
    EXPECT_EQ(v->scythe->getNumberOfRunningActions(), 0u) << "held, so no wobble";
    ASSERT_NE(v->circleWipe, nullptr);
    EXPECT_EQ(v->circleWipe->getLocalZOrder(), 200);
    EXPECT_EQ(v->circleWipe->getPosition(), Vec2(512, 384));
    EXPECT_GT(v->circleWipe->getScale(), 16) << "closing from scale 17";
    const double doneAt = now();

    // The finger lifts in the dark: the layer does not hear it.
    up(500, 300);
    EXPECT_EQ(v->scytheHeld, 1);
    wait(0.74 - (now() - doneAt));
    EXPECT_LT(v->circleWipe->getScale(), 1.5f) << "closed";
    // It stays closed until the next field is laid out: the field changes behind it.
    wait(0.98 - (now() - doneAt));
    EXPECT_EQ(v->fieldNo, 0);
    EXPECT_NEAR(v->circleWipe->getScale(), 1, 1e-3) << "still closed just before the next field";
    wait(1.0 - (now() - doneAt) + 0.02);
    EXPECT_LT(v->circleWipe->getScale(), 1.5f) << "the new field comes in behind the closed wipe";
    EXPECT_EQ(v->fieldNo, 2);
    EXPECT_EQ(v->fieldImage->getImageFile(), "HarvestView_farm02.png");
    EXPECT_EQ(v->cutGroundImage->getImageFile(), "HarvestView_farm2_cutting.png");
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(v->stalks2[i]->getPosition(), Harvest_Crop_View::stalkPlaces(2)[i]);
        EXPECT_EQ(v->hitAreas2[i]->getPosition(), Harvest_Crop_View::stalkPlaces(2)[i] - Vec2(0, 20));
    }
    // Still off for half a second after the field stands.
    down(100, 100);
    Vec2 f = fingerJustAbove(2, 0);
    move(f.x, f.y);
    EXPECT_EQ(v->standingStalks(2), 42);
    up(f.x, f.y);
    wait(1.5 - (now() - doneAt) + 0.02);
    EXPECT_TRUE(v->isTouchEnabled());
    wait(1.75 - (now() - doneAt) + 0.02);
    EXPECT_NEAR(v->circleWipe->getScale(), 17, 0.01) << "open again";
    EXPECT_TRUE(v->circleWipe->getParent()) << "it stays on the layer";

    // A touch that begins far from the scythe carries it: it is still held.
    down(100, 100);
    move(f.x, f.y);
    EXPECT_EQ(v->scythe->getPosition(), f);
    EXPECT_EQ(v->standingStalks(2), 41);
    up(f.x, f.y);
    EXPECT_EQ(v->scytheHeld, 0);
    EXPECT_EQ(v->scythe->getPosition(), Vec2(868, 516));
    // Now a touch away from the scythe does nothing again.
    down(100, 100);
    Vec2 g = fingerJustAbove(2, 1);
    move(g.x, g.y);
    up(g.x, g.y);
    EXPECT_EQ(v->standingStalks(2), 41);
}

TEST_F(Harvest, ThreeFieldsEndInTheCelebrationWithOneGirlHoldingWheat) {
    open();
    Harvest_Crop_View* v = view();
    grabScythe();
    for (int field = 1; field <= 3; ++field) {
        SCOPED_TRACE(field);
        sweepField(field);
        ASSERT_EQ(v->standingStalks(field), 0);
        if (field < 3) {
            wait(1.6);
            ASSERT_EQ(v->fieldNo, field + 1);
            if (field == 2) {
                EXPECT_EQ(v->hitAreas3[0]->getPosition(), Harvest_Crop_View::stalkPlaces(3)[0] - Vec2(0, 30));
            }
        }
    }
    EXPECT_EQ(v->fieldNo, 4);
    EXPECT_FALSE(v->isTouchEnabled());
    EXPECT_EQ(v->scythe->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(count(kFinished), 1);
    EXPECT_EQ(count("particle 2.mp3"), 1);
    auto bursts = findAll([](engine::Node* n) {
        auto* p = dynamic_cast<engine::ParticleSystem*>(n);
        return p && p->getFileName() == "PhaseCompleteParticle.plist";
    });
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getLocalZOrder(), 100000);
    EXPECT_EQ(bursts[0]->getPosition(), Vec2(512, 384));
    clearTrace();
    wait(3.4);
    EXPECT_EQ(screenClass(), "Harvest_Crop_View");
    EXPECT_EQ(count(kFinished), 0) << "the end comes once";
    wait(0.2);
    EXPECT_TRUE(shownOneScene("CompleteScreen", "none", 0));
    wait(0.6);
    auto* cs = dynamic_cast<CompleteScreen*>(scene()->getChildren().front());
    ASSERT_NE(cs, nullptr);
    int onScreen = 0;
    for (auto* g : cs->girls) onScreen += g->getPositionX() < 1024 && g->getPositionY() < 768;
    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(cs->girls[2]->getCurrentAnimationName(), "Wheat");
    // The celebration's arrow leads on to the tomato garden.
    setting_completescrn->ActionOnSettingPanel(setting_completescrn->nextItem);
    frames(1);
    EXPECT_EQ(screenClass(), "TomatoView");
}

// Leaving while something of the harvest is still due (a burst, a praise line, the next field, the
// celebration): none of it happens over the fade or on the map.
TEST_F(Harvest, LeavingWhileSomethingIsDueLeavesNothingRunningOnTheMap) {
    struct Case {
        const char* when;
        int fields;    // fields swept before leaving (0: one stalk cut)
        double after;  // seconds from the last cut to leaving
        bool home;     // the home button (1.0 s fade), else the back key (0.5 s)
    };
    const Case cases[] = {
        {"burst due, home button", 0, 0, true},
        {"mid wipe with a praise line due, back key", 1, 0.9, false},
        {"celebration due, back key", 3, 3.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        open();
        wait(3.6);  // the back key is on
        grabScythe();
        if (c.fields == 0) {
            Vec2 f = fingerJustAbove(1, 0);
            move(f.x, f.y);
        }
        for (int field = 1; field <= c.fields; ++field) {
            sweepField(field);
            if (field < c.fields) wait(1.6);
        }
        // A random value that gives a praise line.
        uint32_t seed = 1;
        while (engine::Random(seed).next() % 8 >= 4) ++seed;
        engine::globalRandom().seed(seed);
        wait(c.after);
        Vec2 p = view()->scythe->getPosition();
        up(p.x, p.y);
        clearTrace();
        if (c.home) {
            tap(80, 711);
        } else {
            back();
        }
        const size_t leaving = playedSounds().size();  // the home button's click
        wait(3.0);
        EXPECT_EQ(screenClass(), "level_screen");
        EXPECT_TRUE(shownOneScene("level_screen", "fade", c.home ? 1.0f : 0.5f));
        EXPECT_EQ(view(), nullptr);
        auto s = playedSounds();
        for (size_t i = leaving; i < s.size(); ++i)
            EXPECT_TRUE(s[i].find("particle") == std::string::npos && s[i] != kCut && s[i] != kFinished &&
                        std::find(kPraise.begin(), kPraise.end(), s[i]) == kPraise.end())
                << "heard after leaving: " << s[i];
    }
}

// Two fingers: the scythe follows the first of each event; a second finger on the scythe while it
// is held changes nothing; a touch that ends outside the window still puts the scythe back.
TEST_F(Harvest, SeveralFingersAndATouchEndingOutsideTheWindow) {
    open();
    Harvest_Crop_View* v = view();
    touch(engine::TouchPhase::Began, {{1, 868, 516}, {2, 300, 300}});
    EXPECT_EQ(v->scytheHeld, 1);
    Vec2 f = fingerJustAbove(1, 0);
    touch(engine::TouchPhase::Moved, {{1, f.x, f.y}, {2, 310, 300}});
    EXPECT_EQ(v->standingStalks(1), 30);
    down(868, 516, 3);
    EXPECT_EQ(count("Tap button.mp3"), 1);
    touch(engine::TouchPhase::Ended, {{1, -50, 900}, {2, 1100, -20}});
    EXPECT_EQ(v->scytheHeld, 0);
    EXPECT_EQ(v->scythe->getPosition(), Vec2(868, 516));
    up(2000, 2000, 3);
    EXPECT_EQ(v->scytheHeld, 0);
    EXPECT_EQ(v->scythe->getPosition(), Vec2(868, 516));
    EXPECT_TRUE(panel()->isVisible());
}

// Without its pictures, puff and sounds the harvest draws and plays nothing of them, names each
// missing file in one log line, and can still be played to its celebration.
TEST_F(Harvest, MissingPicturesAndSoundsLeaveTheHarvestPlayable) {
    const std::set<std::string> missing = {"Hole_hidden.png",        "HarvestView_scythe.png",     "HarvestView_wheat_02.png",
                                           "HarvestView_farm02.png", "HarvestView_circle_wipe.png", "Harvest_Crop_Partical.plist",
                                           "cutting.mp3",            "WOW ALL THE CROPS ARE HARVESTED .mp3"};
    const fs::path dir = fs::path(writable) / "assets-with-gaps";
    fs::create_directories(dir / "atlas");
    for (auto& e : fs::directory_iterator(PF_ASSETS_DIR))
        if (!missing.count(e.path().filename().string()) && e.path().filename() != "atlas")
            fs::create_symlink(e.path(), dir / e.path().filename());
    // Pictures packed on atlas pages go missing from the pages' indexes: a name line and its
    // indented lines.
    for (auto& e : fs::directory_iterator(fs::path(PF_ASSETS_DIR) / "atlas")) {
        const fs::path to = dir / "atlas" / e.path().filename();
        if (e.path().extension() != ".atlas") {
            fs::create_symlink(e.path(), to);
            continue;
        }
        std::ifstream in(e.path());
        std::ofstream out(to);
        bool skipping = false;
        for (std::string line; std::getline(in, line);) {
            const bool indented = !line.empty() && line[0] == ' ';
            if (!indented) skipping = missing.count(line) > 0;
            if (!skipping) out << line << "\n";
        }
    }
    auto& files = engine::FileUtils::instance();
    const std::vector<std::string> saved = files.searchPaths();
    files.setSearchPaths({dir.string()});
    // Particle files read by earlier tests of this process stay cached: forget them.
    engine::ParticleSystem::clearCache();

    engine::Director::instance().replaceScene(Harvest_Crop_View::scene());
    frames(2);
    Harvest_Crop_View* v = view();
    grabScythe();
    EXPECT_EQ(v->scytheHeld, 1) << "the scythe can be picked up where it would stand";
    for (int field = 1; field <= 3; ++field) {
        sweepField(field);
        ASSERT_EQ(v->standingStalks(field), 0) << field;
        wait(1.6);
    }
    wait(2.0);
    EXPECT_EQ(screenClass(), "CompleteScreen");
    for (const std::string& file : missing) {
        int lines = 0;
        for (auto& e : events("log")) lines += e["text"].get<std::string>().find(file) != std::string::npos;
        EXPECT_LE(lines, 1) << file;
        if (file.ends_with(".png") || file.ends_with(".plist")) {
            EXPECT_EQ(lines, 1) << file;
        }
    }
    files.setSearchPaths(saved);
    engine::ParticleSystem::clearCache();
}

}  // namespace

namespace {

// The wipe drawn on the offscreen GLES2 context: closed, it hides the whole screen (home button and
// arrow too) but for its hole in the middle; open again, the new field shows.
class HarvestPicture : public Harvest {
protected:
    HarvestPicture() { render = true; }
    engine::Image shot(const std::string& name) {
        std::string path = writable + "/" + name;
        EXPECT_TRUE(session->screenshot(path));
        return engine::Image::load(path);
    }
    static bool isWipe(uint32_t rgba) {
        const int r = int(rgba >> 24), g = int(rgba >> 16 & 0xff), b = int(rgba >> 8 & 0xff);
        return std::abs(r - 0x1a) < 8 && std::abs(g - 0x10) < 8 && std::abs(b - 0x33) < 8;
    }
};

TEST_F(HarvestPicture, TheClosedWipeHidesAllButItsHoleAndOpensOnTheNextField) {
    open();
    grabScythe();
    sweepField(1);
    ASSERT_EQ(view()->fieldNo, 0);
    wait(0.72);
    engine::Image closed = shot("closed.png");
    ASSERT_TRUE(closed.isValid());
    // Design points (y up) on the 1024 x 768 picture (y down).
    auto at = [](const engine::Image& img, int x, int y) { return img.pixel(x, 767 - y); };
    for (auto [x, y] : {std::pair{3, 3}, {1020, 764}, {80, 711}, {950, 711}, {512, 100}, {200, 384}})
        EXPECT_TRUE(isWipe(at(closed, x, y))) << x << ", " << y;
    EXPECT_FALSE(isWipe(at(closed, 512, 384))) << "the hole";
    wait(1.0);
    engine::Image open = shot("open.png");
    for (auto [x, y] : {std::pair{3, 3}, {1020, 764}, {512, 100}, {200, 384}})
        EXPECT_FALSE(isWipe(at(open, x, y))) << x << ", " << y;
    EXPECT_EQ(view()->fieldNo, 2);
}

}  // namespace
