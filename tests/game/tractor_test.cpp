// The tractor drive through the in-process driver: real touches steer the tractor (a small
// autopilot drags it onto the stars or away from the obstacles it wants), the seeded generator
// sends the objects, and the virtual clock runs the levels.
#include <algorithm>
#include <cmath>
#include <set>

#include "BirdLayer.h"
#include "Phase5_TractorView.h"
#include "SkyLayer.h"
#include "engine/io/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonData.h"
#include "game_fixture.h"

namespace {

using engine::Vec2;
using TV = Phase5_TractorView;
namespace fs = std::filesystem;

class Tractor : public gametest::GameFixture {
protected:
    void openTractor(int level) {
        LevelNo = level;
        engine::Director::instance().replaceScene(TV::scene());
        frames(2);
        clearTrace();
    }
    TV* view() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "Phase5_TractorView"; });
        return found.empty() ? nullptr : static_cast<TV*>(found.front());
    }
    // The first touch, away from the lanes' middle, then the 0.2 s until the drive starts.
    void startDriving() {
        tap(600, 384);
        wait(0.25);
    }
    // Every object on the road, oldest first.
    std::vector<engine::Node*> objects() const {
        std::vector<engine::Node*> out;
        for (int t = view()->oldestObjectTag(); t < view()->nextTag(); ++t)
            if (engine::Node* n = view()->getChildByTag(t)) out.push_back(n);
        return out;
    }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    // Drags the tractor to a height with one stroke of the finger: the stroke is centred on the
    // screen's middle so both its ends stay inside the window.
    void steerTo(float y) {
        const float delta = y - view()->tractorCharacter()->getPositionY();
        down(600, 384 - delta);
        move(600, 384 + delta);
        up(600, 384 + delta);
    }
    // The tractor height that puts the hit box's middle on a point's height.
    float heightFor(float y) const {
        const engine::Rect box = view()->tractorHitBox()->getBoundingBox();
        return view()->tractorCharacter()->getPositionY() + (y - box.getMidY());
    }
    // Drives for up to `seconds`: the first object still ahead decides where to go. `wanted` says
    // whether the autopilot drives into an object of that kind or steers clear of it.
    // Stops early when `until` holds.
    void drive(double seconds, const std::function<bool(float kind)>& wanted,
               const std::function<bool()>& until = [] { return false; }) {
        const int end = int(seconds * 60 + 0.5);
        for (int f = 0; f < end && view() && !until();) {
            const float boxLeft = view()->tractorHitBox()->getBoundingBox().getMinX();
            engine::Node* next = nullptr;
            for (engine::Node* o : objects()) {
                const float kind = o->getVertexZ();
                if (kind != TV::kStar && kind != TV::kObstacle && kind != TV::kHeart) continue;
                if (o->getBoundingBox().getMaxX() < boxLeft - 5) continue;
                if (!next || o->getPositionX() < next->getPositionX()) next = o;
            }
            float target = view()->tractorCharacter()->getPositionY();
            if (next) {
                const float on = heightFor(next->getPositionY());
                target = wanted(next->getVertexZ()) ? on : (on > 170 ? on - 220 : on + 220);
                target = std::clamp(target, 2.0f, 333.0f);
            }
            if (std::fabs(target - view()->tractorCharacter()->getPositionY()) > 4) {
                steerTo(target);
                f += 3;
            } else {
                frames(1);
                ++f;
            }
        }
    }
    // Drives round everything until two untouched objects of these kinds, in this tag order, are
    // still ahead; then puts both on the hit box at once. Returns them (first, second).
    std::pair<engine::Node*, engine::Node*> bothOnTheHitBox(float firstKind, float secondKind) {
        std::pair<engine::Node*, engine::Node*> pair{};
        drive(120, avoidAll, [&] {
            const float boxRight = view()->tractorHitBox()->getBoundingBox().getMaxX();
            std::vector<engine::Node*> ahead;
            for (engine::Node* o : objects())
                if (o->getBoundingBox().getMinX() > boxRight + 20) ahead.push_back(o);
            for (size_t a = 0; a < ahead.size(); ++a)
                for (size_t b = a + 1; b < ahead.size(); ++b)
                    if (ahead[a]->getVertexZ() == firstKind && ahead[b]->getVertexZ() == secondKind) {
                        pair = {ahead[a], ahead[b]};
                        return true;
                    }
            return false;
        });
        if (!pair.first) return pair;
        const engine::Rect box = view()->tractorHitBox()->getBoundingBox();
        for (engine::Node* o : {pair.first, pair.second}) o->setPosition(box.getMidX(), box.getMidY());
        frames(1);
        return pair;
    }
    static bool avoidAll(float) { return false; }
    static bool starsOnly(float kind) { return kind == TV::kStar; }
    static bool starsAndHearts(float kind) { return kind == TV::kStar || kind == TV::kHeart; }
    static bool obstaclesOnly(float kind) { return kind == TV::kObstacle; }
};

// The trees scroll by on the hill tops right where the low sun stands: the sun is drawn after them
// (and after the countryside), so none grows across its face.
TEST_F(Tractor, TheSunIsDrawnInFrontOfEveryTree) {
    LevelNo = 1;
    engine::Director::instance().replaceScene(TV::scene());
    frames(2);
    const std::vector<engine::Node*> order = drawOrder();
    auto place = [&](engine::Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    engine::Node* sun = view()->sky()->sunCharacter();
    ASSERT_LT(place(sun), std::ptrdiff_t(order.size())) << "the sun is on the screen";
    EXPECT_TRUE(sun->isVisible());
    for (int i = 0; i < TV::kStrips * TV::kTreesPerStrip; ++i) EXPECT_LT(place(view()->tree(i)), place(sun)) << "tree " << i;
    EXPECT_LT(place(view()->sky()), place(view()->tree(0))) << "the clouds stay behind the countryside";
}

TEST_F(Tractor, OpeningTellsTheHostAndSpeaksAndTheBackKeyWaitsItsTime) {
    recordingHost().clear();
    clearTrace();
    LevelNo = 1;
    engine::Director::instance().replaceScene(TV::scene());
    frames(2);
    std::vector<std::string> methods;
    for (const auto& c : recordingHost().calls()) methods.push_back(c.method + (c.args.empty() ? "" : " " + c.args[0]));
    EXPECT_EQ(methods, (std::vector<std::string>{"sendScreen Pennyfield_Phase5_TractorView", "hideMore", "mainScreenFalse"}));
    EXPECT_EQ(View_No, 6);
    EXPECT_EQ(count("YOU NEED TO MOVE THE TRACTOR TO COLLECT THE THINGS.mp3"), 1);
    // The sun stands further right than on other screens; the birds fly higher.
    EXPECT_EQ(view()->sky()->sunCharacter()->getPosition(), Vec2(873, 624));
    EXPECT_FLOAT_EQ(view()->birds()->getPositionY(), 100);

    clearTrace();
    wait(3.3);
    back();
    EXPECT_TRUE(events("scene").empty()) << "the back key is off for 3.5 s";
    wait(0.3);
    recordingHost().clear();
    back();
    EXPECT_TRUE(shownOneScene("level_screen", "fade", 0.5f));
    methods.clear();
    for (const auto& c : recordingHost().calls()) methods.push_back(c.method);
    ASSERT_GE(methods.size(), 2u);
    EXPECT_EQ(methods[0], "hideMore");
    EXPECT_EQ(methods[1], "mainScreenFalse");
}

TEST_F(Tractor, WaitsForTheFirstTouchThenDrivesAtTheLevelsSpeedAndPace) {
    struct Level {
        int level;
        int speed;       // points per 0.1 s
        float interval;  // seconds between objects
    };
    for (Level c : {Level{1, 20, 3.0f}, Level{2, 27, 2.8f}, Level{3, 35, 2.5f}}) {
        SCOPED_TRACE(c.level);
        openTractor(c.level);
        EXPECT_EQ(view()->roadSpeedPoints(), c.speed);
        EXPECT_EQ(view()->boardLabel()->getString(), "Level " + std::to_string(c.level));
        EXPECT_EQ(View_No, 6);
        const float stripX = view()->backgroundStrip(0)->getPositionX();
        wait(4.0);
        EXPECT_EQ(view()->nextTag(), 1) << "nothing comes before the first touch";
        EXPECT_EQ(view()->backgroundStrip(0)->getPositionX(), stripX);
        EXPECT_TRUE(view()->hints()->isVisible());

        tap(100, 100);
        EXPECT_FALSE(view()->hints()->isVisible());
        wait(0.2);
        EXPECT_EQ(view()->tractorCharacter()->getCurrentAnimationName(0), "driving_EB");
        EXPECT_EQ(count("Tractor sound.mp3"), 1);
        const float x0 = view()->backgroundStrip(1)->getPositionX(), land0 = view()->landStrip(1)->getPositionX();
        wait(1.0);
        EXPECT_NEAR(x0 - view()->backgroundStrip(1)->getPositionX(), c.speed * 10, c.speed * 0.5f);
        EXPECT_NEAR(land0 - view()->landStrip(1)->getPositionX(), c.speed * 10, c.speed * 0.5f);
        // The engine sound is started again every second, the old one stopped.
        EXPECT_EQ(count("Tractor sound.mp3"), 2);
        drive(c.interval * 3 - 1.0 + 0.1, avoidAll);
        EXPECT_EQ(view()->nextTag(), 4) << "three objects in three intervals";
        for (engine::Node* o : objects()) EXPECT_GE(o->getPositionX(), -600);
        // Objects past -600 go away, oldest first.
        drive(12, avoidAll);
        ASSERT_EQ(view()->livesLeft(), 3);
        EXPECT_GT(view()->oldestObjectTag(), 1);
        for (engine::Node* o : objects()) EXPECT_GE(o->getPositionX(), -600 - c.speed);
    }
}

TEST_F(Tractor, TheRoadStripsJoinAsTheyRecycle) {
    openTractor(3);
    startDriving();
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        std::vector<float> xs;
        for (int s = 0; s < TV::kStrips; ++s) xs.push_back(view()->backgroundStrip(s)->getPositionX());
        std::sort(xs.begin(), xs.end());
        ASSERT_NEAR(xs[1] - xs[0], 2048, 1) << "frame " << i;
        ASSERT_NEAR(xs[2] - xs[1], 2048, 1) << "frame " << i;
        ASSERT_LE(xs[0], 0) << "the screen's left edge is always covered";
        ASSERT_GE(xs[0] + 3 * 2048, 1024);
    }
}

TEST_F(Tractor, DragsMoveTheTractorWithinTheLanesFromWhereTheLastTouchLeftIt) {
    openTractor(1);
    Vec2 start = view()->tractorCharacter()->getPosition();
    EXPECT_EQ(start, Vec2(321, 190));
    EXPECT_EQ(view()->restPoint(), start);
    const float boxAbove = view()->tractorHitBox()->getPositionY() - start.y;
    EXPECT_FLOAT_EQ(boxAbove, 110);

    // Half the finger's travel, up and down.
    down(600, 300);
    move(600, 400);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 240);
    EXPECT_FLOAT_EQ(view()->tractorHitBox()->getPositionY(), 350);
    // Past the top lane (335) nothing moves; back inside it follows again.
    move(600, 600);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 240);
    move(600, 580);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 330);
    // Off the window's top: still nothing moves; the release makes this the rest point.
    move(600, 900);
    up(600, 900);
    EXPECT_FLOAT_EQ(view()->restPoint().y, 330);
    // The next touch starts from there.
    down(200, 100);
    move(200, 80);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 320);
    move(200, -700);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 320) << "below the bottom lane nothing moves";
    move(200, -560);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(view()->tractorHitBox()->getPositionY(), 110);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionX(), 321);
    up(200, -560);

    // A second finger neither steers nor resets the first one's stroke.
    down(500, 300, 1);
    down(700, 700, 2);
    move(700, 100, 2);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 0);
    move(500, 400, 1);
    EXPECT_FLOAT_EQ(view()->tractorCharacter()->getPositionY(), 50);
    up(700, 100, 2);
    up(500, 400, 1);
    EXPECT_FLOAT_EQ(view()->restPoint().y, 50);
}

TEST_F(Tractor, StarsFillTheBarByTenthsAndTheTenthWinsTheLevel) {
    openTractor(3);
    startDriving();
    drive(200, starsOnly, [&] { return view()->starsCollected() >= 1; });
    ASSERT_EQ(view()->starsCollected(), 1);
    EXPECT_EQ(count("star collect.mp3"), 1);
    wait(0.15);
    EXPECT_FLOAT_EQ(view()->starBar()->getPercentage(), 10);
    EXPECT_EQ(view()->livesLeft(), 3);

    drive(400, starsOnly, [&] { return !view()->isTouchEnabled(); });
    ASSERT_EQ(view()->starsCollected(), 10);
    EXPECT_EQ(view()->livesLeft(), 3);
    EXPECT_EQ(count("star collect.mp3"), 10);
    EXPECT_EQ(LevelNo, 3) << "the level changes only when the next one is made";
    wait(2.9);
    EXPECT_EQ(screenClass(), "Phase5_TractorView");
    EXPECT_EQ(view()->starsCollected(), 10) << "nothing is scanned after the tenth star";
    wait(0.2);
    EXPECT_EQ(LevelNo, 1);
    EXPECT_EQ(screenClass(), "CompleteScreen") << "after the third level, the celebration at once";
    EXPECT_TRUE(shownOneScene("CompleteScreen", "none", 0));
}

TEST_F(Tractor, LosingEveryLifeReplaysTheSameLevel) {
    openTractor(2);
    startDriving();
    drive(200, obstaclesOnly, [&] { return view()->livesLeft() < 3; });
    ASSERT_EQ(view()->livesLeft(), 2);
    EXPECT_EQ(count("Accident.mp3"), 1);
    wait(0.3);
    EXPECT_FLOAT_EQ(view()->lifeHeart(3)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(view()->lifeHeart(2)->getScaleX(), 1);
    // The screen shakes and comes back to its place; the tractor wobbles back upright.
    wait(1.5);
    EXPECT_EQ(view()->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(view()->tractorCharacter()->getRotation(), 0, 1e-3);

    drive(400, obstaclesOnly, [&] { return !view()->isTouchEnabled(); });
    ASSERT_EQ(view()->livesLeft(), 0);
    EXPECT_EQ(count("Accident.mp3"), 3);
    wait(3.1);
    EXPECT_EQ(LevelNo, 2);
    EXPECT_TRUE(shownOneScene("Phase5_TractorView", "radial", 1.5f));
    wait(1.6);
    EXPECT_EQ(view()->level(), 2);
    EXPECT_EQ(view()->livesLeft(), 3);
    EXPECT_EQ(view()->getPosition(), Vec2(0, 0)) << "the new scene stands in its place";
}

TEST_F(Tractor, WinsLeadThroughTheThreeLevelsToTheCelebration) {
    openTractor(1);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(screenClass(), "Phase5_TractorView");
        ASSERT_EQ(view()->level(), level);
        clearTrace();
        startDriving();
        drive(600, starsOnly, [&] { return !view()->isTouchEnabled(); });
        ASSERT_EQ(view()->starsCollected(), 10);
        wait(3.1);
        if (level < 3) {
            EXPECT_EQ(LevelNo, level + 1);
            EXPECT_TRUE(shownOneScene("Phase5_TractorView", "radial", 1.5f));
            wait(1.6);
        }
    }
    EXPECT_EQ(screenClass(), "CompleteScreen");
    EXPECT_EQ(LevelNo, 1);
}

TEST_F(Tractor, HeartsComeOnlyWhileALifeIsMissingAndAFullHeartStillPops) {
    openTractor(1);
    startDriving();
    // At three lives: a long drive round every obstacle brings no heart.
    int hearts = 0, seen = 0;
    drive(120, avoidAll, [&] {
        for (int t = seen + 1; t < view()->nextTag(); ++t, ++seen)
            if (view()->getChildByTag(t)->getVertexZ() == TV::kHeart) ++hearts;
        return false;
    });
    ASSERT_EQ(view()->livesLeft(), 3);
    EXPECT_EQ(hearts, 0);
    EXPECT_EQ(seen, view()->nextTag() - 1) << "every object was looked at as it came";
    const int before = view()->nextTag();
    EXPECT_GE(before, 30);

    // One life lost: hearts come, and one gives the life back.
    drive(200, obstaclesOnly, [&] { return view()->livesLeft() < 3; });
    ASSERT_EQ(view()->livesLeft(), 2);
    engine::Node* heart = nullptr;
    drive(400, starsAndHearts, [&] {
        for (engine::Node* o : objects())
            if (o->getVertexZ() == TV::kHeart) heart = o;
        return heart != nullptr;
    });
    ASSERT_NE(heart, nullptr) << "no heart at two lives";
    // Hold it back while a second heart comes and gives the life back...
    heart->setPositionX(heart->getPositionX() + 4000);
    engine::WeakRef<engine::Node> held(heart);
    drive(400, starsAndHearts, [&] { return view()->livesLeft() == 3; });
    ASSERT_EQ(view()->livesLeft(), 3);
    ASSERT_TRUE(held.get());
    EXPECT_EQ(heart->getVertexZ(), TV::kHeart);
    // ... then the held one, taken at three lives, keeps three; the full third heart stays full.
    drive(200, [](float kind) { return kind == TV::kHeart; }, [&] { return !held.get() || heart->getVertexZ() == TV::kHeartTaken; });
    ASSERT_TRUE(held.get());
    EXPECT_EQ(heart->getVertexZ(), TV::kHeartTaken);
    EXPECT_EQ(view()->livesLeft(), 3);
    EXPECT_EQ(count("heart collect.mp3"), 2);
    wait(0.3);
    for (int n = 1; n <= 3; ++n) EXPECT_FLOAT_EQ(view()->lifeHeart(n)->getScaleX(), 1) << n;
}

// Two objects on the hit box in one frame are handled in tag order; the tenth star or the last
// life ends the scan, so what comes after it in that frame is left alone.
TEST_F(Tractor, TwoObjectsInOneFrameGoInTagOrderAndTheScanStopsAtTheEnd) {
    struct Case {
        const char* what;
        bool lastLife;  // play down to one life (else up to nine stars)
        float first, second;
        int stars, lives;
        float firstAfter, secondAfter;
    };
    const Case cases[] = {
        {"tenth star, then an obstacle", false, TV::kStar, TV::kObstacle, 10, 3, TV::kHitOrTaken, TV::kObstacle},
        {"an obstacle, then the tenth star", false, TV::kObstacle, TV::kStar, 10, 2, TV::kHitOrTaken, TV::kHitOrTaken},
        {"last life, then a star", true, TV::kObstacle, TV::kStar, -1, 0, TV::kHitOrTaken, TV::kStar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openTractor(2);
        startDriving();
        if (c.lastLife) drive(400, obstaclesOnly, [&] { return view()->livesLeft() == 1; });
        else drive(400, starsOnly, [&] { return view()->starsCollected() == 9; });
        const int stars = view()->starsCollected();
        auto [first, second] = bothOnTheHitBox(c.first, c.second);
        ASSERT_NE(first, nullptr);
        EXPECT_LT(first->getTag(), second->getTag());
        EXPECT_EQ(view()->starsCollected(), c.stars < 0 ? stars : c.stars);
        EXPECT_EQ(view()->livesLeft(), c.lives);
        EXPECT_EQ(first->getVertexZ(), c.firstAfter);
        EXPECT_EQ(second->getVertexZ(), c.secondAfter);
        EXPECT_FALSE(view()->isTouchEnabled());
        // Nothing is scanned any more, even with both still on the box.
        frames(30);
        EXPECT_EQ(second->getVertexZ(), c.secondAfter);
    }
}

// Leaving in the 3 s before the next level: only the map comes, and the drive is silent.
TEST_F(Tractor, LeavingBeforeTheNextLevelLeavesNothingOfTheDriveRunning) {
    for (bool home : {false, true}) {
        SCOPED_TRACE(home ? "home button" : "back key");
        openTractor(1);
        startDriving();
        drive(400, starsOnly, [&] { return !view()->isTouchEnabled(); });
        ASSERT_EQ(view()->starsCollected(), 10);
        wait(1.0);
        clearTrace();
        if (home) tap(80, 711);
        else back();
        wait(4.0);
        EXPECT_EQ(screenClass(), "level_screen");
        EXPECT_TRUE(shownOneScene("level_screen", "fade", home ? 1.0f : 0.5f));
        EXPECT_EQ(LevelNo, 1) << "the level the child left";
        // The map has its own tractor hum, which loops; the drive's engine sound does not.
        for (auto& e : events("sound"))
            EXPECT_FALSE(e["op"] == "play" && e["file"] == "Tractor sound.mp3" && e["loop"] == false) << e.dump();
    }
}

// In the background nothing moves or sounds; back in front the drive goes on where it was.
TEST_F(Tractor, TheBackgroundHoldsTheDrive) {
    openTractor(2);
    startDriving();
    drive(5, avoidAll);
    session->app().enterBackground();
    clearTrace();
    const float x = view()->backgroundStrip(0)->getPositionX();
    const int tag = view()->nextTag();
    wait(10);
    EXPECT_EQ(view()->backgroundStrip(0)->getPositionX(), x);
    EXPECT_EQ(view()->nextTag(), tag);
    EXPECT_EQ(count("Tractor sound.mp3"), 0);
    session->app().enterForeground();
    wait(3);
    EXPECT_LT(view()->backgroundStrip(0)->getPositionX(), x);
    EXPECT_GT(count("Tractor sound.mp3"), 0);
    EXPECT_GT(view()->nextTag(), tag);
}

// With the drive's pictures, skeleton, particles and some sounds missing, each logs one line and
// the drive can still be played to the celebration.
class TractorWithoutItsAssets : public Tractor {
protected:
    void hideAssets(const std::set<std::string>& names) {
        const fs::path dir = writable + "-assets";
        fs::create_directories(dir);
        // Without the atlas pages every picture is read from its own file, so hiding a file hides it.
        for (auto& entry : fs::directory_iterator(PF_ASSETS_DIR))
            if (!names.count(entry.path().filename().string()) && entry.path().filename() != "atlas")
                fs::create_symlink(entry.path(), dir / entry.path().filename());
        engine::FileUtils::instance().setSearchPaths({dir.string()});
        engine::SkeletonData::clearCache();
        engine::ParticleSystem::clearCache();
        assets = dir;
    }
    void TearDown() override {
        Tractor::TearDown();
        if (!assets.empty()) fs::remove_all(assets);
    }
    fs::path assets;
};

TEST_F(TractorWithoutItsAssets, EachMissingFileLogsOnceAndTheDriveStillEnds) {
    const std::set<std::string> missing = {
        "TractorView_Obj_1.png", "TractorView_Obj_2.png", "TractorView_Obj_3.png", "TractorView_Obj_7.png",
        "TractorView_bg_back_ipad.png", "red tractor farmer.json", "Sun.json", "TractorParticle.plist",
        "Tractor sound.mp3", "star collect.mp3", "HenView_progess_front.png"};
    hideAssets(missing);
    LevelNo = 3;
    engine::Director::instance().replaceScene(TV::scene());
    frames(2);
    startDriving();
    drive(600, starsOnly, [&] { return !view()->isTouchEnabled(); });
    EXPECT_EQ(view()->starsCollected(), 10);
    wait(3.1);
    EXPECT_EQ(screenClass(), "CompleteScreen");
    for (const std::string& name : missing) {
        int lines = 0;
        for (auto& e : session->trace().events())
            if (e["ev"] == "log" && e["text"].get<std::string>().find(name) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << name;
    }
}

}  // namespace
