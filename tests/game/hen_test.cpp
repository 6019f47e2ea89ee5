// Hen feeding through the in-process driver: the foods the belt brings are found in the scene and
// tapped with real touches on the virtual clock (the run is seeded, so it repeats exactly).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "Activities.h"
#include "Phase4_HenView.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonData.h"
#include "game_fixture.h"

namespace {

using engine::Sprite;
using engine::Vec2;

const std::vector<std::string> kRightLines = {"LOVELY .mp3", "THAT'S PERFECT .mp3", "VERY GOOD .mp3"};
const std::vector<std::string> kWrongLines = {"NO THAT'S INCORRECT .mp3", "A AA TRY AGAIN.mp3",
                                              "YOU ARE WRONG Y DEAR .mp3"};
// What each hen may play (its idle table and the pose it rests in).
const std::vector<std::set<std::string>> kHenAnimations = {
    {"Ideal_EB", "Happy", "Sad", "Laugh", "Happy_EB", "Head_Down_EB", "Head_Down"},
    {"Ideal_EB", "Happy_EB", "Ideal", "Sad_EB", "Laugh", "Head_Down_EB", "Head_Down"},
    {"Ideal_EB", "Happy", "Happy_EB", "Laugh", "Head_Down_EB", "Head_Down"},
    {"Ideal_EB", "Laugh", "Happy_EB", "Sad", "Head_Down_EB", "Head_Down"},
    {"Ideal_EB", "Sad_EB", "Laugh", "Happy", "Head_Down_EB", "Head_Down"},
};

class HenFeeding : public gametest::GameFixture {
protected:
    // The yard at a level, as the previous level or the map leaves LevelNo.
    void openLevel(int level, bool freshTrace = true) {
        LevelNo = level;
        engine::Director::instance().replaceScene(Phase4_HenView::scene());
        frames(2);
        if (freshTrace) clearTrace();
    }
    Phase4_HenView* view() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "Phase4_HenView"; });
        return found.empty() ? nullptr : static_cast<Phase4_HenView*>(found.front());
    }
    // The first touch, on the wheels away from every button and food.
    void startBelt() {
        tap(512, 60);
        wait(0.2);
    }
    std::vector<Sprite*> foods() const {
        std::vector<Sprite*> out;
        for (int t = view()->oldestFoodTag(); t < view()->newFoodTag(); ++t)
            if (Sprite* f = view()->food(t)) out.push_back(f);
        return out;
    }
    static bool henFood(Sprite* f) { return f->getVertexZ() == Phase4_HenView::kHenFood; }
    static int kindOf(Sprite* f) {
        int k = 0;
        std::sscanf(f->getImageFile().c_str(), "HenView_food%d.png", &k);
        return k;
    }
    // The three strips leave no gap over the window, and no food rides on far past its left edge.
    void checkBelt() {
        std::vector<float> xs;
        for (int i = 0; i < Phase4_HenView::kStrips; ++i) xs.push_back(view()->strip(i)->getPositionX());
        std::sort(xs.begin(), xs.end());
        const float width = view()->strip(0)->getBoundingBox().size.width;
        bool covered = xs[0] <= 0 && xs[2] + width >= 1024;
        for (int i = 1; i < 3; ++i) covered = covered && xs[i] <= xs[i - 1] + width;
        ASSERT_TRUE(covered) << xs[0] << " " << xs[1] << " " << xs[2];
        for (Sprite* f : foods()) ASSERT_GT(f->getPositionX(), -600 - 2 * float(view()->beltSpeedNow()));
    }
    // Waits for a food that the child can reach (wholly in the window, not fed) and that `wanted`
    // accepts; null when none came in `limit` seconds.
    Sprite* waitForFood(const std::function<bool(Sprite*)>& wanted, double limit = 40) {
        for (int i = 0; i < int(limit * 60); ++i) {
            for (Sprite* f : foods()) {
                engine::Rect b = f->getWorldBoundingBox();
                if (b.getMinX() > 0 && b.getMaxX() < 1024 && b.getMaxY() < 768 && wanted(f)) return f;
            }
            frames(1);
            checkBelt();
        }
        return nullptr;
    }
    Sprite* waitForHenFood(double limit = 40) { return waitForFood(henFood, limit); }
    // A food that came after `f` (it may be still out of sight on the right), hen food or not.
    Sprite* newerFood(Sprite* f, bool hen) const {
        for (Sprite* g : foods())
            if (g->getTag() > f->getTag() && henFood(g) == hen) return g;
        return nullptr;
    }
    void tapFood(Sprite* f) {
        Vec2 c = centre(f);
        tap(c.x, c.y);
    }
    // Feeds `n` hens one food at a time.
    void feed(int n) {
        for (int i = 0; i < n; ++i) {
            Sprite* f = waitForHenFood();
            ASSERT_NE(f, nullptr) << "no hen food came";
            tapFood(f);
        }
    }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    std::vector<std::string> playedOf(const std::vector<std::string>& files) const {
        std::vector<std::string> out;
        for (auto& s : playedSounds())
            if (std::find(files.begin(), files.end(), s) != files.end()) out.push_back(s);
        return out;
    }
};

TEST_F(HenFeeding, TheYardWaitsAndTheFirstTouchOnlyStartsTheBelt) {
    openLevel(1, false);
    EXPECT_EQ(View_No, 3);
    std::vector<std::string> calls;
    for (auto& e : events("host")) calls.push_back(e["method"].get<std::string>() + " " + e["args"].dump());
    // The yard reports itself, then hides the promotion button and the home-screen popup.
    auto shown = std::find(calls.begin(), calls.end(), "sendScreen [\"Pennyfield_Phase4_HenView\"]");
    ASSERT_NE(shown, calls.end()) << ::testing::PrintToString(calls);
    EXPECT_EQ(std::vector<std::string>(shown + 1, calls.end()),
              (std::vector<std::string>{"hideMore []", "mainScreenFalse []"}));
    EXPECT_EQ(count("LET'S FEED THE HEN .mp3"), 1);
    EXPECT_EQ(view()->levelText()->getString(), "Level 1");
    EXPECT_EQ(view()->levelText()->getFontName(), "MagicSchoolTwo");
    wait(6);
    EXPECT_FALSE(view()->started());
    EXPECT_EQ(view()->newFoodTag(), 1) << "no food before the first touch";
    EXPECT_FLOAT_EQ(view()->strip(0)->getPositionX(), -200);
    EXPECT_FLOAT_EQ(view()->wheel(0)->getRotation(), 0);
    EXPECT_EQ(view()->bubble()->getOpacity(), 0);
    EXPECT_TRUE(view()->hint()->isVisible());

    clearTrace();
    tap(512, 60);
    EXPECT_TRUE(view()->started());
    EXPECT_FALSE(view()->hint()->isVisible());
    EXPECT_EQ(count("Tap button.mp3"), 1);
    EXPECT_EQ(count("wrong tap.mp3") + count("wheat seeds tap.mp3"), 0) << "nothing to judge yet";
    EXPECT_EQ(view()->rightTaps(), 0);
    EXPECT_EQ(count("Roller belt.mp3"), 0) << "the belt starts 0.1 s after the touch";
    wait(0.1);
    EXPECT_EQ(count("Roller belt.mp3"), 1);
    wait(0.6);
    EXPECT_EQ(view()->board()->getPosition(), Vec2(212, 720));
    EXPECT_FLOAT_EQ(view()->board()->getScale(), 0.3f);
    EXPECT_EQ(view()->popup()->getOpacity(), 0);
    EXPECT_LT(view()->strip(0)->getPositionX(), -200);

    // The thinking bubble comes every 5 s over one of the hens' places, stays 3 s and fades.
    wait(5.4);
    EXPECT_EQ(view()->bubble()->getOpacity(), 255);
    // Every place of the top row lies over the home button, the bar or the arrow: the bubble
    // takes the free place between the bar and the arrow, whole on the screen.
    const engine::Rect bubble = view()->bubble()->getWorldBoundingBox();
    EXPECT_GE(bubble.getMinX(), 572);
    EXPECT_LE(bubble.getMaxX(), 815);
    EXPECT_LE(bubble.getMaxY(), 768);
    wait(3.5);
    EXPECT_EQ(view()->bubble()->getOpacity(), 0);
}

TEST_F(HenFeeding, EveryFoodIsJudgedByWhatItIsWithItsSoundSignAndVoice) {
    openLevel(3);
    startBelt();
    std::set<int> tapped;  // tags
    std::set<int> kinds;
    int voicedRight = 0, silentRight = 0, voicedWrong = 0, silentWrong = 0;
    unsigned lastVoice = 0;
    // Until every kind was tapped and both tables spoke and kept quiet, short of winning.
    auto more = [&] {
        return kinds.size() < 6 || !voicedRight || !silentRight || !voicedWrong || !silentWrong;
    };
    for (int taps = 0; more() && view()->rightTaps() < 9 && taps < 40; ++taps) {
        Sprite* f = waitForFood([&](Sprite* s) { return !tapped.count(s->getTag()); });
        ASSERT_NE(f, nullptr);
        tapped.insert(f->getTag());
        const int kind = kindOf(f);
        const bool hen = kind >= 4;
        ASSERT_EQ(henFood(f), hen) << "food " << kind;
        kinds.insert(kind);
        const int before = view()->rightTaps();
        EXPECT_FLOAT_EQ(view()->bar()->getPercentage(), 10.0f * before);
        clearTrace();
        Vec2 at = centre(f);
        tap(at.x, at.y);
        SCOPED_TRACE("food " + std::to_string(kind));

        EXPECT_EQ(view()->rightTaps(), before + (hen ? 1 : 0));
        EXPECT_EQ(count("wheat seeds tap.mp3"), hen ? 1 : 0);
        EXPECT_EQ(count("wrong tap.mp3"), hen ? 0 : 1);
        Sprite* sign = static_cast<Sprite*>(findImage(hen ? "HenView_right.png" : "HenView_wrong.png"));
        EXPECT_LT(sign->getPosition().distance(at), 0.5f);
        EXPECT_GT(sign->getOpacity(), 200);
        if (hen) {
            EXPECT_EQ(f->getVertexZ(), Phase4_HenView::kFedFood);
            EXPECT_GT(f->getWorldBoundingBox().getMinY(), 768) << "a fed food leaves upwards";
        }
        // At most one voice line, from the kind's own table; it cuts off the line before it, and a
        // silent tap leaves that one playing.
        EXPECT_TRUE(playedOf(hen ? kWrongLines : kRightLines).empty());
        const auto& lines = hen ? kRightLines : kWrongLines;
        int voices = 0;
        bool stoppedLast = false;
        for (auto& e : events("sound")) {
            if (e["op"] == "stop" && lastVoice && e["id"].get<unsigned>() == lastVoice) stoppedLast = true;
            if (e["op"] != "play" || std::find(lines.begin(), lines.end(), e["file"]) == lines.end()) continue;
            ++voices;
            EXPECT_TRUE(lastVoice == 0 || stoppedLast) << "the line before goes on under " << e["file"];
            lastVoice = e["id"].get<unsigned>();
        }
        ASSERT_LE(voices, 1);
        if (voices == 0) {
            EXPECT_FALSE(stoppedLast) << "a silent tap cut off the line before";
        }
        (voices ? (hen ? voicedRight : voicedWrong) : (hen ? silentRight : silentWrong)) += 1;
        wait(0.15);
    }
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_GT(voicedRight, 0);
    EXPECT_GT(silentRight, 0);
    EXPECT_GT(voicedWrong, 0);
    EXPECT_GT(silentWrong, 0);
    EXPECT_FLOAT_EQ(view()->bar()->getPercentage(), 10.0f * view()->rightTaps());
}

TEST_F(HenFeeding, EveryFoodUnderEveryFingerIsJudgedInOneTouch) {
    openLevel(3);
    startBelt();
    for (bool secondIsHenFood : {false, true}) {
        SCOPED_TRACE(secondIsHenFood ? "two hen foods" : "hen food over a boot, ball or car");
        Sprite* second = nullptr;
        Sprite* first = waitForFood([&](Sprite* f) { return henFood(f) && (second = newerFood(f, secondIsHenFood)); });
        ASSERT_NE(first, nullptr);
        second->setPosition(first->getPosition() + Vec2(20, 10));
        const int before = view()->rightTaps();
        clearTrace();
        tapFood(first);
        EXPECT_EQ(view()->rightTaps(), before + (secondIsHenFood ? 2 : 1));
        EXPECT_EQ(count("wheat seeds tap.mp3"), secondIsHenFood ? 2 : 1);
        EXPECT_EQ(count("wrong tap.mp3"), secondIsHenFood ? 0 : 1);
    }
    // The bar glows green for a second and turns white again.
    wait(0.97);
    const engine::Color3B glow = view()->bar()->getColor();
    EXPECT_LE(glow.r, 12);
    EXPECT_EQ(glow.g, 255);
    EXPECT_LE(glow.b, 12);
    wait(1.1);
    EXPECT_EQ(view()->bar()->getColor(), engine::Color3B(255, 255, 255));

    // Two fingers landing together on two foods; sliding them over the belt judges nothing more.
    Sprite* b = nullptr;
    Sprite* a = waitForFood([&](Sprite* f) { return henFood(f) && (b = newerFood(f, true)); });
    ASSERT_NE(a, nullptr);
    b->setPosition(a->getPosition() + Vec2(0, a->getPositionY() > 350 ? -150 : 150));
    const int before = view()->rightTaps();
    clearTrace();
    Vec2 pa = centre(a), pb = centre(b);
    touch(engine::TouchPhase::Began, {{1, pa.x, pa.y}, {2, pb.x, pb.y}});
    EXPECT_EQ(view()->rightTaps(), before + 2);
    for (int i = 1; i <= 20; ++i) touch(engine::TouchPhase::Moved, {{1, pa.x - 30 * i, pa.y}, {2, pb.x, pb.y - 10 * i}});
    touch(engine::TouchPhase::Ended, {{1, pa.x - 600, pa.y}, {2, 2000, -300}});
    EXPECT_EQ(view()->rightTaps(), before + 2);
    EXPECT_EQ(count("wheat seeds tap.mp3"), 2);
    EXPECT_EQ(count("wrong tap.mp3"), 0);
}

TEST_F(HenFeeding, TheTenthRightTapEndsTheLevelAndTheNextOneStartsFresh) {
    openLevel(2);
    startBelt();
    feed(9);
    ASSERT_EQ(view()->rightTaps(), 9);
    // The tenth with a second hen food under the same finger: the level is won, the other food is
    // neither fed nor called wrong.
    Sprite* other = nullptr;
    Sprite* last = waitForFood([&](Sprite* f) { return henFood(f) && (other = newerFood(f, true)); });
    ASSERT_NE(last, nullptr);
    other->setPosition(last->getPosition());
    clearTrace();
    tapFood(last);
    EXPECT_EQ(view()->rightTaps(), 10);
    EXPECT_TRUE(henFood(other));
    EXPECT_EQ(count("wrong tap.mp3"), 0);
    EXPECT_FALSE(view()->isTouchEnabled());
    wait(0.2);
    EXPECT_EQ(count("particle 2.mp3"), 1) << "the big burst for the level";
    EXPECT_EQ(count("particle 1.mp3"), 0) << "it takes the place of the small one";
    EXPECT_FLOAT_EQ(view()->bar()->getPercentage(), 100);

    // Touches are ignored now, on foods or anywhere.
    clearTrace();
    for (Sprite* f : foods())
        if (f->getWorldBoundingBox().getMaxY() < 768) tapFood(f);
    tap(512, 60);
    EXPECT_EQ(view()->rightTaps(), 10);
    EXPECT_EQ(count("Tap button.mp3") + count("wheat seeds tap.mp3") + count("wrong tap.mp3"), 0);

    // 3 s after the tenth tap, the next level.
    wait(2.4);
    EXPECT_TRUE(events("scene").empty());
    clearTrace();
    wait(0.3);
    EXPECT_TRUE(shownOneScene("Phase4_HenView", "radial", 1.5f));
    EXPECT_EQ(LevelNo, 3);
    wait(1.6);
    ASSERT_EQ(screenClass(), "Phase4_HenView");
    EXPECT_EQ(view()->rightTaps(), 0);
    EXPECT_FALSE(view()->started());
    EXPECT_FLOAT_EQ(view()->bar()->getPercentage(), 0);
    EXPECT_EQ(view()->levelText()->getString(), "Level 3");
}

TEST_F(HenFeeding, ThreeLevelsEachFasterThenTheCelebrationAndLevelOneAgain) {
    struct Level {
        int speed;           // points per 0.1 s
        float interval;      // seconds between foods
        const char* label;
    };
    const Level kLevels[] = {{20, 2.0f, "Level 1"}, {30, 1.7f, "Level 2"}, {40, 1.4f, "Level 3"}};
    LevelNo = 4;  // whatever the tractor left: the map's station starts the yard at level 1
    engine::Director::instance().replaceScene(activities::open(*activities::byViewNo(Phase4_HenView::kViewNo)));
    frames(2);
    for (const Level& level : kLevels) {
        SCOPED_TRACE(level.label);
        ASSERT_EQ(screenClass(), "Phase4_HenView");
        EXPECT_EQ(view()->levelText()->getString(), level.label);
        EXPECT_EQ(view()->beltSpeedNow(), level.speed);
        startBelt();

        // Foods come every `interval` seconds and ride 10 × speed points a second, and the
        // wheels turn as many degrees.
        std::vector<int> arrivals;
        for (int f = 0; arrivals.size() < 3 && f < 600; ++f) {
            const int before = view()->newFoodTag();
            frames(1);
            if (view()->newFoodTag() != before) arrivals.push_back(f);
        }
        ASSERT_EQ(arrivals.size(), 3u);
        EXPECT_NEAR((arrivals[2] - arrivals[1]) / 60.0, level.interval, 1.5 / 60);
        EXPECT_NEAR((arrivals[1] - arrivals[0]) / 60.0, level.interval, 1.5 / 60);
        Sprite* f = view()->food(1);
        const float x0 = f->getPositionX(), turn0 = view()->wheel(0)->getRotation();
        wait(1.0);
        EXPECT_NEAR(x0 - f->getPositionX(), 10.0f * level.speed, 0.5f);
        EXPECT_NEAR(turn0 - view()->wheel(0)->getRotation(), 10.0f * level.speed, 0.5f);

        feed(10);
        clearTrace();
        wait(3.0 + 1.6);
    }
    EXPECT_TRUE(shownOneScene("CompleteScreen", "none", 0));
    EXPECT_EQ(screenClass(), "CompleteScreen");
    EXPECT_EQ(LevelNo, 1);
}

TEST_F(HenFeeding, EachHenPlaysOnlyItsOwnIdleAnimationsWithItsOwnCluck) {
    // Hen k clucks "rooster k.mp3" with this animation, which it plays within the next 4 s.
    const char* kCluckedWith[Phase4_HenView::kHens] = {"Happy", "Happy_EB", "Happy", "Happy_EB", "Happy"};
    struct Awaited {
        int hen;
        int until;  // frame
    };
    openLevel(1);
    std::vector<std::set<std::string>> seen(Phase4_HenView::kHens);
    std::vector<int> changes(Phase4_HenView::kHens, 0);
    std::vector<std::string> last(Phase4_HenView::kHens, "Ideal_EB");
    std::vector<Awaited> awaited;
    size_t heard = 0;
    std::vector<int> clucks(Phase4_HenView::kHens, 0);
    for (int f = 0; f < 90 * 60; ++f) {
        frames(1);
        auto sounds = playedSounds();
        for (; heard < sounds.size(); ++heard) {
            int k = 0;
            ASSERT_EQ(std::sscanf(sounds[heard].c_str(), "rooster %d.mp3", &k), 1) << sounds[heard];
            ASSERT_TRUE(k >= 1 && k <= Phase4_HenView::kHens);
            awaited.push_back({k - 1, f + 4 * 60});
            ++clucks[k - 1];
        }
        for (int h = 0; h < Phase4_HenView::kHens; ++h) {
            std::string now = view()->hen(h)->getCurrentAnimationName(0);
            seen[h].insert(now);
            if (now != last[h]) ++changes[h];
            last[h] = now;
        }
        std::erase_if(awaited, [&](const Awaited& a) { return last[a.hen] == kCluckedWith[a.hen]; });
        for (const Awaited& a : awaited) ASSERT_LT(f, a.until) << "hen " << a.hen + 1 << " clucked without its " << kCluckedWith[a.hen];
    }
    for (int h = 0; h < Phase4_HenView::kHens; ++h) {
        SCOPED_TRACE("hen " + std::to_string(h + 1));
        EXPECT_FLOAT_EQ(view()->hen(h)->getTimeScale(), 0.5f);
        for (auto& name : seen[h]) EXPECT_TRUE(kHenAnimations[h].count(name)) << name;
        // A timer every 3 to 4.5 s: at least twenty firings in 90 s, most of them a new animation.
        EXPECT_GE(changes[h], 12);
        EXPECT_GT(clucks[h], 0);
    }
}

TEST_F(HenFeeding, LeavingDuringTheWaitForTheNextLevelLeavesNothingRunning) {
    openLevel(3);
    wait(3.5);  // the back key is on
    startBelt();
    feed(10);
    wait(2.8);
    clearTrace();
    back();
    wait(3.0);
    EXPECT_TRUE(shownOneScene("level_screen", "fade", 0.5f)) << "no next level after the map";
    EXPECT_EQ(screenClass(), "level_screen");
    EXPECT_EQ(LevelNo, 3) << "the back key leaves the round counter alone";
    auto sounds = playedSounds();
    for (auto& s : sounds) EXPECT_EQ(s.find("rooster"), std::string::npos) << "a hen clucks on the map";
    EXPECT_EQ(count("particle 2.mp3"), 0);
}

TEST_F(HenFeeding, TheHomeButtonLeavesMidLevelAndTheBackgroundStopsTheBelt) {
    openLevel(1);
    startBelt();
    Sprite* f = waitForHenFood();
    ASSERT_NE(f, nullptr);
    const float x = f->getPositionX();
    session->app().enterBackground();
    wait(5);
    EXPECT_EQ(f->getPositionX(), x) << "nothing moves in the background";
    session->app().enterForeground();
    frames(1);
    tapFood(f);
    EXPECT_EQ(view()->rightTaps(), 1);
    EXPECT_LT(f->getPositionX(), x);

    clearTrace();
    tap(80, 711);
    wait(6);
    EXPECT_TRUE(shownOneScene("level_screen", "fade", 1.0f));
    EXPECT_EQ(count("Other button.mp3"), 1);
    for (auto& s : playedSounds())
        for (const char* yard : {"rooster", "Roller belt", "wheat seeds", "wrong tap", "particle"})
            EXPECT_EQ(s.find(yard), std::string::npos) << "the yard sounds on after home: " << s;
    EXPECT_EQ(LevelNo, 1);
}

// The yard with some of its pictures, the hens' skeleton and some sounds gone from the assets.
class HenFeedingWithMissingAssets : public HenFeeding {
protected:
    const std::vector<std::string> kMissing = {"HenView_food5.png",         "HenView_food2.png", "Hen_Exp.json",
                                               "HenView_progess_front.png", "LOVELY .mp3",       "wrong tap.mp3",
                                               "HenView_level_board.png"};
    void SetUp() override {
        HenFeeding::SetUp();
        namespace fs = std::filesystem;
        assets = fs::temp_directory_path() / ("pf-hen-assets-" + std::to_string(::getpid()));
        fs::remove_all(assets);
        fs::create_directories(assets);
        for (auto& e : fs::directory_iterator(PF_ASSETS_DIR)) {
            const std::string name = e.path().filename().string();
            if (name != "atlas" && std::find(kMissing.begin(), kMissing.end(), name) == kMissing.end())
                fs::create_symlink(e.path(), assets / name);
        }
        // The yard's atlas page is left out too, so its pictures are looked for in their own files.
        const fs::path pages = fs::path(PF_ASSETS_DIR) / "atlas";
        fs::create_directories(assets / "atlas");
        for (auto& e : fs::directory_iterator(pages))
            if (e.path().filename() != "pages.txt") fs::create_symlink(e.path(), assets / "atlas" / e.path().filename());
        std::ifstream in(pages / "pages.txt");
        std::ofstream out(assets / "atlas" / "pages.txt");
        for (std::string line; std::getline(in, line);)
            if (line.find("hen_yard") == std::string::npos) out << line << "\n";
        engine::FileUtils::instance().setSearchPaths({assets.string()});
        engine::Director::instance().getTextureCache().removeAll();
        engine::SkeletonData::clearCache();
    }
    void TearDown() override {
        HenFeeding::TearDown();
        engine::SkeletonData::clearCache();
        std::filesystem::remove_all(assets);
    }
    std::filesystem::path assets;
};

TEST_F(HenFeedingWithMissingAssets, TheLevelCanStillBeWonAndEachMissingFileIsNamedOnce) {
    openLevel(3, false);
    startBelt();
    // Taps on every kind of food, the missing ones included, until ten hens are fed.
    std::set<int> tapped;  // tags
    bool tappedMissingHenFood = false;
    while (view()->isTouchEnabled()) {
        Sprite* f = waitForFood([&](Sprite* s) { return !tapped.count(s->getTag()); });
        ASSERT_NE(f, nullptr);
        tapped.insert(f->getTag());
        tappedMissingHenFood = tappedMissingHenFood || kindOf(f) == 5;
        tapFood(f);
    }
    EXPECT_TRUE(tappedMissingHenFood);
    EXPECT_EQ(view()->rightTaps(), 10);
    wait(3.2);
    EXPECT_EQ(screenClass(), "CompleteScreen");
    for (const std::string& file : kMissing) {
        int lines = 0;
        for (auto& e : events("log")) lines += e["text"].get<std::string>().find(file) != std::string::npos;
        EXPECT_EQ(lines, 1) << file;
    }
}

}  // namespace

namespace {

// The yard drawn on the offscreen GLES2 context.
class HenYardPicture : public HenFeeding {
protected:
    HenYardPicture() { render = true; }
    // The frame as the child sees it, top row first.
    engine::Image shot() {
        std::string path = writable + "/hen-yard.png";
        EXPECT_TRUE(session->screenshot(path));
        return engine::Image::load(path);
    }
    static int channel(uint32_t rgba, int i) { return int((rgba >> (24 - 8 * i)) & 0xff); }
};

TEST_F(HenYardPicture, TheBarFillsFromItsLeftEndByTenths) {
    openLevel(3);
    startBelt();
    feed(2);
    frames(8);  // the bar's 0.1 s fill (its green glow leaves the trough dark)
    engine::Image img = shot();
    ASSERT_TRUE(img.isValid());
    // The bar runs from x 315 to 563 at height 719: its first 20 % is filled, the rest shows the trough.
    auto at = [&](int x) { return img.pixel(x, 768 - 719); };
    for (int x : {322, 340, 358}) {
        SCOPED_TRACE(x);
        EXPECT_GT(channel(at(x), 1), channel(at(x), 0) + 40) << "green where the bar is filled";
    }
    for (int x : {375, 440, 550}) {
        SCOPED_TRACE(x);
        EXPECT_LT(channel(at(x), 1), 90) << "the dark trough where it is not";
    }
}

}  // namespace
