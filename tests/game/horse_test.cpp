// Washing the horse through the in-process driver: real touches pick up the tools and rub them over
// the spots on the horse's body (read from the scene as it moves), on the virtual clock.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>

#include "HintAnimation.h"
#include "Phase6_HourseView.h"
#include "SettingPanel.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/skeleton/SkeletonData.h"
#include "game_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using View = Phase6_HourseView;
namespace fs = std::filesystem;

constexpr int kSpots = View::kSpots;
// Every spot counted must sit this far inside the tool's reach, every spot kept out this far
// outside it: the horse breathes and shifts its weight while the child rubs.
constexpr float kMargin = 12;

class HorseWash : public gametest::GameFixture {
protected:
    void openHorse(bool keepTrace = false) {
        engine::Director::instance().replaceScene(View::scene());
        frames(2);
        if (!keepTrace) clearTrace();
    }
    View* view() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "Phase6_HourseView"; });
        return found.empty() ? nullptr : static_cast<View*>(found.front());
    }
    // The tool of the stage has slid in (touch is back on after 1 s, the slide ends by 2 s).
    void waitForTool() { wait(2.2); }
    // A finger on the waiting tool.
    void grab() {
        finger = View::toolRest();
        down(finger.x, finger.y);
    }
    void moveTo(Vec2 p) {
        finger = p;
        move(p.x, p.y);
    }
    void letGo() { up(finger.x, finger.y); }

    // Where the tool in hand treats spots (its own box, or the box of its spray or air).
    Rect reach() const {
        switch (view()->toolInHandNow()) {
            case View::kShower: return view()->waterReach()->getBoundingBox();
            case View::kBlower: return view()->airReach()->getBoundingBox();
            default: return view()->tool(View::kSponge)->getBoundingBox();
        }
    }
    // Moves the held tool so that its reach covers spot `n` and none of `keepOut`; false when no
    // such place was found.
    bool treat(int n, const std::set<int>& keepOut = {}) {
        moveTo(finger);  // the reach follows the finger: measure how
        const Rect box = reach();
        const Vec2 offset = Vec2(box.getMidX(), box.getMidY()) - finger;
        const Vec2 target = view()->spotOnScreen(n);
        const float w = box.size.width, h = box.size.height;
        for (float dy = 0; dy <= h / 2; dy += 4)
            for (float dx = 0; dx <= w / 2; dx += 4)
                for (Vec2 d : {Vec2(dx, dy), Vec2(-dx, dy), Vec2(dx, -dy), Vec2(-dx, -dy)}) {
                    const Vec2 c = target + d;
                    Rect inner(c.x - w / 2 + kMargin, c.y - h / 2 + kMargin, w - 2 * kMargin, h - 2 * kMargin);
                    Rect outer(c.x - w / 2 - kMargin, c.y - h / 2 - kMargin, w + 2 * kMargin, h + 2 * kMargin);
                    if (!inner.containsPoint(target)) continue;
                    bool clear = std::none_of(keepOut.begin(), keepOut.end(),
                                              [&](int k) { return outer.containsPoint(view()->spotOnScreen(k)); });
                    if (!clear) continue;
                    moveTo(c - offset);
                    return true;
                }
        return false;
    }
    int spotsAtLeast(int state) const {
        int n = 0;
        for (int i = 0; i < kSpots; ++i) n += view()->spotStateOf(i) >= state;
        return n;
    }
    // Rubs the held tool over every spot in list order until the stage is over.
    void rubAll() {
        const int stage = view()->stage();
        for (int n = 0; n < kSpots && view()->stage() == stage; ++n) ASSERT_TRUE(treat(n));
    }
    // Plays the wash up to the start of `stage`, its tool slid in and waiting.
    void washUpTo(int stage) {
        for (int s = 0; s < stage; ++s) {
            waitForTool();
            grab();
            rubAll();
            ASSERT_EQ(view()->stage(), s + 1);
            letGo();
        }
        waitForTool();
    }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    // Game times at which `file` was played.
    std::vector<double> playTimes(const std::string& file) const {
        std::vector<double> out;
        for (auto& e : events("sound"))
            if (e["op"] == "play" && e["file"] == file) out.push_back(e["t"].get<double>());
        return out;
    }
    bool sounding(const std::string& file) const {
        for (auto& e : engine::AudioEngine::instance().playingEffects())
            if (e.file == file) return true;
        return false;
    }
    bool panelVisible() const {
        SettingPanel* panel = activities::panelHandle(Phase6_HourseView::kViewNo).get();
        return panel && panel->isVisible();
    }
    bool pulsing(engine::Node* tool) {
        float before = tool->getScaleX();
        wait(0.25);
        return tool->getNumberOfRunningActions() > 0 && tool->getScaleX() != before;
    }

    Vec2 finger;
};

TEST_F(HorseWash, AToolAnswersOnlyInItsOwnStage) {
    openHorse();
    waitForTool();
    EXPECT_EQ(view()->tool(View::kSponge)->getPosition(), View::toolRest());
    // Stage 0: the shower, the blower and the brush wait off screen, where a finger finds nothing.
    for (View::Tool t : {View::kShower, View::kBlower, View::kBrush}) {
        Vec2 p = centre(view()->tool(t));
        ASSERT_FALSE(view()->tool(View::kSponge)->getBoundingBox().containsPoint(p));
        down(p.x, p.y);
        EXPECT_EQ(view()->toolInHandNow(), View::kNoTool) << t;
        up(p.x, p.y);
    }
    EXPECT_EQ(count("Tap button.mp3"), 0);
    EXPECT_TRUE(panelVisible());

    // The sponge's stage ends; a second later touch is back, the sponge still lies at its rest
    // point and the shower is only setting off: touching the sponge does nothing.
    grab();
    EXPECT_EQ(view()->toolInHandNow(), View::kSponge);
    EXPECT_FALSE(panelVisible());
    EXPECT_EQ(count("Tap button.mp3"), 1);
    rubAll();
    ASSERT_EQ(view()->stage(), View::kRinseStage);
    letGo();
    wait(1.05);
    ASSERT_TRUE(view()->isTouchEnabled());
    Vec2 sponge = view()->tool(View::kSponge)->getPosition();
    ASSERT_FALSE(view()->tool(View::kShower)->getBoundingBox().containsPoint(sponge));
    down(sponge.x, sponge.y);
    EXPECT_EQ(view()->toolInHandNow(), View::kNoTool);
    up(sponge.x, sponge.y);
    EXPECT_EQ(count("AW THE HORSE IS LOVING THE SHOWER.mp3"), 0);
    wait(1.2);
    grab();
    EXPECT_EQ(view()->toolInHandNow(), View::kShower);
    EXPECT_EQ(count("AW THE HORSE IS LOVING THE SHOWER.mp3"), 1);
}

// The sponge may leave a corner of the body unsoaped; the shower and the blower pass those spots
// by, and every stage ends when its count (with the spots the last stroke of the stage before
// carried over) reaches 46.
TEST_F(HorseWash, EachStageCountsFortySixSpotsOnceAndOnlyInTheOrderSoapRinseDry) {
    openHorse();
    waitForTool();
    grab();
    // Two spots at the lower back corner stay dry of soap.
    const std::set<int> unsoaped = {41, 48};
    for (int n = 0; n < kSpots && view()->stage() == View::kSoapStage; ++n) {
        if (unsoaped.count(n)) continue;
        ASSERT_TRUE(treat(n, unsoaped)) << n;
        const int soaped = spotsAtLeast(View::kSoaped);
        if (soaped < View::kSpotsPerStage) {
            EXPECT_EQ(view()->stage(), View::kSoapStage);
            EXPECT_EQ(view()->spotsTreated(), soaped);
        } else {
            EXPECT_EQ(view()->stage(), View::kRinseStage) << "finished at " << soaped;
            EXPECT_EQ(view()->spotsTreated(), soaped - View::kSpotsPerStage);
        }
    }
    ASSERT_EQ(view()->stage(), View::kRinseStage);
    for (int n : unsoaped) EXPECT_EQ(view()->spotStateOf(n), View::kUntouched);
    EXPECT_TRUE(view()->wetCoat()->isVisible());
    EXPECT_EQ(count("GREAT WORK .mp3"), 1);
    letGo();

    for (int stage : {View::kRinseStage, View::kDryStage}) {
        SCOPED_TRACE(stage);
        const int before = stage == View::kRinseStage ? View::kSoaped : View::kRinsed;
        const int after = before + 1;
        const int carried = view()->spotsTreated();
        const int doneBefore = spotsAtLeast(after);
        waitForTool();
        grab();
        for (int n = 0; n < kSpots && view()->stage() == stage; ++n) {
            ASSERT_TRUE(treat(n)) << n;
            const int treated = spotsAtLeast(after) - doneBefore;
            if (view()->stage() == stage) {
                EXPECT_EQ(view()->spotsTreated(), carried + treated);
            }
        }
        EXPECT_EQ(view()->stage(), stage + 1);
        for (int n : unsoaped) EXPECT_EQ(view()->spotStateOf(n), View::kUntouched) << n;
        letGo();
    }
}

// Long strokes from the tools' rest point across the horse, as a child makes them. A stroke that
// ends a stage reaches more spots, which count for the next stage already; so the rinse can end
// with fewer rinsed spots than the blower needs to reach 46. The blower's stage then ends once
// every rinsed spot is dry. Strokes started at slightly different moments are tried until one
// washes the horse that way.
TEST_F(HorseWash, AStageLeftShortByTheStrokeBeforeEndsWhenItsToolHasNothingLeft) {
    bool shortStage = false;
    for (int attempt = 0; attempt < 12 && !shortStage; ++attempt) {
        SCOPED_TRACE(attempt);
        openHorse();
        wait(1.0 + 0.15 * attempt);
        const Vec2 rest = View::toolRest();
        const float lift = view()->horse()->getPositionY();  // the strokes follow the horse's height
        for (float y : {110.0f, 170.0f, 230.0f}) drag(rest.x, rest.y, 740, y + lift, 0.8);
        // The shower's stroke runs a little higher each attempt, over the lower body.
        const float rinseAt = 170 + 2.0f * float(attempt);
        if (view()->stage() != View::kRinseStage) continue;
        waitForTool();
        grab();
        for (float x : {150.0f, 250.0f, 350.0f, 450.0f, 550.0f, 500.0f, 400.0f, 300.0f, 200.0f, 150.0f})
            if (view()->stage() == View::kRinseStage) moveTo({x, rinseAt - (x - 150) / 20});
        letGo();
        if (view()->stage() != View::kDryStage) continue;
        const int rinsed = spotsAtLeast(View::kRinsed);
        if (rinsed + view()->spotsTreated() >= View::kSpotsPerStage) continue;
        shortStage = true;
        waitForTool();
        grab();
        for (int n = 0; n < kSpots && view()->stage() == View::kDryStage; ++n)
            if (view()->spotStateOf(n) == View::kRinsed) {
                ASSERT_TRUE(treat(n));
            }
        EXPECT_EQ(view()->stage(), View::kCombStage);
        EXPECT_EQ(spotsAtLeast(View::kDried), rinsed);
    }
    EXPECT_TRUE(shortStage) << "no attempt left the blower short of 46 spots";
}

TEST_F(HorseWash, LettingGoReturnsTheToolPulsingAndKeepsWhatWasDone) {
    openHorse();
    washUpTo(View::kSoapStage);
    for (int stage : {View::kSoapStage, View::kRinseStage, View::kDryStage}) {
        SCOPED_TRACE(stage);
        grab();
        for (int n = 0; n < 6; ++n) ASSERT_TRUE(treat(n));
        const int treated = view()->spotsTreated();
        std::vector<int> states;
        for (int n = 0; n < kSpots; ++n) states.push_back(view()->spotStateOf(n));
        ASSERT_GT(treated, 0);
        EXPECT_LT(treated, View::kSpotsPerStage);
        if (stage != View::kSoapStage) {
            EXPECT_TRUE(view()->toolSoundOn());
        }
        letGo();
        engine::Sprite* tool = view()->tool(View::Tool(stage + 1));
        EXPECT_EQ(tool->getPosition(), View::toolRest());
        EXPECT_TRUE(pulsing(tool));
        EXPECT_TRUE(panelVisible());
        EXPECT_EQ(view()->hint()->getHand()->getOpacity(), 0);
        EXPECT_FALSE(view()->spray()->isActive());
        EXPECT_FALSE(view()->blowerAir()->isVisible());
        wait(0.5);
        EXPECT_FALSE(sounding("shower.mp3") || sounding("blower.mp3") || sounding("soap rub.mp3"));
        // Picked up again: the same spots count no second time.
        grab();
        for (int n = 0; n < 6; ++n) ASSERT_TRUE(treat(n));
        EXPECT_EQ(view()->spotsTreated(), treated);
        for (int n = 0; n < kSpots; ++n) EXPECT_EQ(view()->spotStateOf(n), states[size_t(n)]) << n;
        rubAll();
        ASSERT_EQ(view()->stage(), stage + 1);
        letGo();
        waitForTool();
    }
}

TEST_F(HorseWash, TheShowerFollowsTheFingerAcrossOnlyLeftOfNineHundred) {
    openHorse();
    washUpTo(View::kRinseStage);
    grab();
    engine::Sprite* pipe = view()->tool(View::kShower);
    EXPECT_TRUE(view()->spray()->isActive());
    moveTo({850, 300});
    EXPECT_EQ(pipe->getPosition(), Vec2(850, 300));
    const Vec2 spray = view()->spray()->getPosition(), reachAt = view()->waterReach()->getPosition();
    moveTo({950, 340});
    EXPECT_EQ(pipe->getPosition(), Vec2(850, 340));
    EXPECT_EQ(view()->spray()->getPosition(), Vec2(spray.x, spray.y + 40));
    EXPECT_EQ(view()->waterReach()->getPosition(), Vec2(reachAt.x, reachAt.y + 40));
    moveTo({899, 200});
    EXPECT_EQ(pipe->getPosition(), Vec2(899, 200));
}

// The dirt loses 5 for every rinsed spot; at 14 or less the next rinsed spot clears it.
TEST_F(HorseWash, DirtFadesByFivePerRinsedSpotAndIsClearedOnceFaint) {
    openHorse();
    washUpTo(View::kRinseStage);
    engine::Sprite* dirt = view()->dirt();
    EXPECT_EQ(dirt->getOpacity(), 255);
    auto rinseOnce = [](int opacity) { return opacity > 14 ? opacity - 5 : 0; };
    grab();
    // A dirt made faint already (no wash of 49 spots gets it there) after the third stroke.
    int strokes = 0, cleared = 0;
    for (int n = 0; n < kSpots && view()->stage() == View::kRinseStage; ++n, ++strokes) {
        if (strokes == 3) dirt->setOpacity(24);
        const int before = spotsAtLeast(View::kRinsed);
        int expected = dirt->getOpacity();
        ASSERT_TRUE(treat(n));
        for (int k = before; k < spotsAtLeast(View::kRinsed); ++k) {
            if (expected <= 14) ++cleared;
            expected = rinseOnce(expected);
        }
        EXPECT_EQ(dirt->getOpacity(), expected) << "stroke " << strokes;
    }
    EXPECT_GT(cleared, 0);
    EXPECT_EQ(dirt->getOpacity(), 0);
}

TEST_F(HorseWash, TheCombCountsOverTheLowerBodyAndTheHorseIsCleanWhenTheHairHasFaded) {
    openHorse();
    washUpTo(View::kCombStage);
    engine::Sprite* hair = view()->hair();
    const int full = hair->getOpacity();
    EXPECT_EQ(full, std::min(4 * spotsAtLeast(View::kDried), 252)) << "4 per dried spot";
    const Rect body = view()->bodyHolder()->getWorldBoundingBox();
    struct Stroke {
        Vec2 at;
        bool counts;
    };
    const Stroke strokes[] = {
        {{body.getMidX(), 251}, false},             // over the body, but too high
        {{body.getMinX() - 20, 200}, false},        // low enough, beside the body
        {{body.getMidX(), 250}, true},
        {{body.getMidX() + 40, body.getMinY() + 5}, true},
    };
    grab();
    EXPECT_EQ(view()->toolInHandNow(), View::kBrush);
    for (const Stroke& s : strokes) {
        const int before = hair->getOpacity();
        moveTo(s.at);
        EXPECT_EQ(view()->tool(View::kBrush)->getPosition(), s.at + Vec2(0, 50));
        EXPECT_EQ(hair->getOpacity(), s.counts ? before - 1 : before) << s.at.x << "," << s.at.y;
    }
    // Comb on until the horse is clean: one stroke per point of the hair's opacity down to 3.
    int strokesLeft = 0;
    while (view()->isTouchEnabled() && strokesLeft < 400) {
        moveTo({body.getMidX() + (strokesLeft % 2 ? 30.0f : -30.0f), 180});
        ++strokesLeft;
    }
    EXPECT_EQ(strokesLeft, full - 2 - 3 + 1) << "the last stroke finds the hair below 4";
    EXPECT_FALSE(hair->isVisible());
    EXPECT_EQ(count("LOOK THE HORSE LOOKS BEAUTIFUL.mp3"), 1);
    EXPECT_EQ(count("horse.mp3") >= 1, true);
    EXPECT_EQ(view()->horse()->getCurrentAnimationName(0), "Happy");
    EXPECT_EQ(view()->toolInHandNow(), View::kNoTool);
    EXPECT_TRUE(panelVisible());
    letGo();
    wait(4.3);
    EXPECT_EQ(screenClass(), "Phase6_HourseView");
    wait(0.3);
    EXPECT_EQ(screenClass(), "CompleteScreen");
}

TEST_F(HorseWash, SoapAndCombSoundsRestartAtMostEveryThirdOfASecondAndShowerAndBlowerLoopUntilDone) {
    openHorse();
    waitForTool();
    grab();
    rubAll();
    letGo();
    auto spacedAtLeast = [](const std::vector<double>& t, double gap) {
        for (size_t i = 1; i < t.size(); ++i)
            if (t[i] - t[i - 1] < gap - 1e-6) return false;
        return true;
    };
    auto soap = playTimes("soap rub.mp3");
    EXPECT_GE(soap.size(), 2u);
    EXPECT_TRUE(spacedAtLeast(soap, 0.3));

    for (const char* loop : {"shower.mp3", "blower.mp3"}) {
        SCOPED_TRACE(loop);
        waitForTool();
        clearTrace();
        grab();
        rubAll();
        // One looping play for the whole stage, stopped by id when the stage ends.
        auto plays = events("sound");
        std::vector<nlohmann::json> started;
        for (auto& e : plays)
            if (e["op"] == "play" && e["file"] == loop) started.push_back(e);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_TRUE(started[0]["loop"].get<bool>());
        bool stopped = false;
        for (auto& e : plays)
            if (e["op"] == "stop" && e["id"] == started[0]["id"]) stopped = true;
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(sounding(loop));
        letGo();
    }

    waitForTool();
    clearTrace();
    grab();
    const Rect body = view()->bodyHolder()->getWorldBoundingBox();
    for (int i = 0; i < 60; ++i) moveTo({body.getMidX() + (i % 2 ? 20.0f : -20.0f), 200});
    auto comb = playTimes("comb.mp3");
    EXPECT_GE(comb.size(), 2u);
    EXPECT_TRUE(spacedAtLeast(comb, 0.3));
    EXPECT_LE(comb.size(), 4u) << "one second of combing";
}

// However the child lets go or leaves, no shower or blower goes on sounding.
TEST_F(HorseWash, NoLoopOutlivesTheHandOrTheScreen) {
    struct Case {
        const char* how;
        int stage;
    };
    for (Case c : {Case{"cancel", View::kRinseStage}, Case{"two fingers", View::kDryStage},
                   Case{"outside", View::kRinseStage}, Case{"back", View::kDryStage}, Case{"home", View::kRinseStage}}) {
        SCOPED_TRACE(c.how);
        openHorse();
        washUpTo(c.stage);
        wait(1.5);  // the back key is on by now
        const char* loop = c.stage == View::kRinseStage ? "shower.mp3" : "blower.mp3";
        grab();
        for (int n = 0; n < 4; ++n) ASSERT_TRUE(treat(n));
        ASSERT_TRUE(sounding(loop));
        const std::string how = c.how;
        if (how == "cancel") {
            touch(engine::TouchPhase::Cancelled, {{1, finger.x, finger.y}});
            EXPECT_EQ(view()->toolInHandNow(), View::kNoTool);
        } else if (how == "two fingers") {
            down(300, 600, 2);
            move(320, 600, 2);
            up(320, 600, 2);
            moveTo(finger + Vec2(5, 0));
            letGo();
        } else if (how == "outside") {
            up(1500, -200);
            EXPECT_EQ(view()->tool(View::Tool(c.stage + 1))->getPosition(), View::toolRest());
        } else if (how == "back") {
            back();
            moveTo(finger + Vec2(5, 0));
        } else {
            tap(80, 711);
        }
        wait(1.5);
        EXPECT_FALSE(sounding(loop));
        if (how == "back" || how == "home") {
            EXPECT_EQ(screenClass(), "level_screen");
            wait(3);
            EXPECT_FALSE(sounding(loop));
        }
    }
}

// Home or back in the last second before the celebration: the map comes and stays, with its
// loops alone (the wash's timers stopped when the screen began to leave).
TEST_F(HorseWash, HomeOrBackJustBeforeTheCelebrationLandsOnTheMap) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "back");
        openHorse();
        washUpTo(View::kCombStage);
        grab();
        const Rect body = view()->bodyHolder()->getWorldBoundingBox();
        for (int i = 0; i < 400 && view()->isTouchEnabled(); ++i)
            moveTo({body.getMidX() + (i % 2 ? 40.0f : -40.0f), 190});
        letGo();
        wait(4.2);  // the celebration is due 4.5 s after the horse is clean, inside either fade
        ASSERT_EQ(screenClass(), "Phase6_HourseView");
        clearTrace();
        if (home) tap(80, 711);
        else back();
        wait(3);
        EXPECT_EQ(screenClass(), "level_screen");
        for (auto& e : events("scene")) EXPECT_NE(e["class"], "CompleteScreen");
    }
}

TEST_F(HorseWash, TheWholeWashPlaysThroughToTheCelebration) {
    openHorse();
    EXPECT_EQ(View_No, 2);
    washUpTo(View::kCombStage);
    grab();
    const Rect body = view()->bodyHolder()->getWorldBoundingBox();
    for (int i = 0; i < 400 && view()->isTouchEnabled(); ++i) moveTo({body.getMidX() + (i % 2 ? 40.0f : -40.0f), 190});
    letGo();
    wait(5);
    EXPECT_EQ(screenClass(), "CompleteScreen");
    const std::vector<std::string> lines = {"AW THE HORSE IS LOVING THE SHOWER.mp3", "GREAT WORK .mp3",
                                            "LET'S CLEAN THE HORSE .mp3", "LOOK THE HORSE LOOKS BEAUTIFUL.mp3"};
    for (auto& l : lines) EXPECT_EQ(count(l), 1) << l;
    // The three stage ends and the clean horse each gave their burst.
    EXPECT_EQ(count("particle 1.mp3"), 4);
}

// With pictures, the skeleton and sounds missing, each says so once and the wash still finishes.
TEST_F(HorseWash, MissingAssetsLeaveTheWashPlayable) {
    const std::set<std::string> missing = {"Horse.json",         "HourseView_HourseBody_.png", "HourseView_sponge.png",
                                           "HourseView_water-pipe.png", "tomatoview_water_anim_1.png",
                                           "HourseView_Foam_1.png",      "shower.mp3", "soap rub.mp3"};
    const fs::path dir = fs::path(writable) / "some-assets";
    fs::create_directories(dir);
    // Pictures as single files (no atlas pages, which would still hold the missing ones).
    for (auto& entry : fs::directory_iterator(PF_ASSETS_DIR))
        if (!missing.count(entry.path().filename().string()) && entry.path().filename() != "atlas")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    auto paths = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({dir.string()});
    engine::SkeletonData::clearCache();  // loaded skeletons are kept for the process
    openHorse(true);
    washUpTo(View::kCombStage);
    grab();
    const Rect body = view()->bodyHolder()->getWorldBoundingBox();
    for (int i = 0; i < 400 && view()->isTouchEnabled(); ++i) moveTo({body.getMidX() + (i % 2 ? 40.0f : -40.0f), 190});
    letGo();
    wait(5);
    EXPECT_EQ(screenClass(), "CompleteScreen");
    engine::FileUtils::instance().setSearchPaths(paths);
    engine::SkeletonData::clearCache();
    for (const std::string& file : missing) {
        int lines = 0;
        for (auto& e : events("log"))
            if (e["text"].get<std::string>().find(file) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << file;
    }
}

// The horse stands whole inside the picture on every surface, through every move it makes: no
// hoof is cut at the bottom edge.
class HorseOnSurfaces : public HorseWash, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    HorseOnSurfaces() {
        width = GetParam().first;
        height = GetParam().second;
    }
};

TEST_P(HorseOnSurfaces, TheHoovesStandInsideThePicture) {
    openHorse();
    engine::SkeletonAnimation* horse = view()->horse();
    ASSERT_TRUE(horse->isValid());
    const engine::SkeletonData* d = horse->getSkeletonData();
    const std::vector<std::string> moves = horse->getAnimationNames();
    ASSERT_FALSE(moves.empty());
    for (const std::string& name : moves) {
        horse->setToSetupPose();
        horse->setAnimation(0, name, true);
        float lowest = 1e9f;
        for (int f = 0; f < 180; ++f) {  // three seconds of it, beyond one play-through of each
            horse->advance(1.0f / 60.0f);
            for (const auto& slot : d->slots) {
                const int shown = slot.findAttachment(horse->getSlotAttachmentName(slot.name));
                if (shown < 0) continue;
                const engine::Affine& bone = horse->getBones()[size_t(slot.bone)].getWorldTransform();
                for (const Vec2& c : slot.attachments[size_t(shown)].corners)
                    lowest = std::min(lowest, horse->convertToWorldSpace(bone.apply(c)).y);
            }
        }
        EXPECT_GE(lowest, 0) << name << ": the lowest hoof reaches " << lowest;
        EXPECT_LT(lowest, 0.1f * float(height)) << name << ": the horse stands on the ground, not above it";
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, HorseOnSurfaces,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1136, 640}, std::pair{1920, 1080},
                                           std::pair{2048, 1536}, std::pair{800, 480}, std::pair{768, 1024}));

}  // namespace

// --- drawn for real -------------------------------------------------------------------------------

class HorseWashPicture : public HorseWash {
protected:
    HorseWashPicture() { render = true; }
    static std::array<int, 3> rgb(const engine::Image& img, Vec2 p) {
        uint32_t c = img.pixel(int(p.x), 767 - int(p.y));
        return {int(c >> 24), int((c >> 16) & 255), int((c >> 8) & 255)};
    }
};

// Every spot lies on the horse: brown coat or mud under each at the start, lather once soaped.
TEST_F(HorseWashPicture, EverySpotShowsTheHorseThenItsLather) {
    openHorse();
    waitForTool();
    engine::Image muddy = drawRunningScene();
    for (int n = 0; n < kSpots; ++n) {
        auto [r, g, b] = rgb(muddy, view()->spotOnScreen(n));
        EXPECT_TRUE(r > g + 15 && g > b) << "spot " << n << " shows " << r << "," << g << "," << b;
    }
    grab();
    for (int n = 0; n < kSpots && view()->stage() == View::kSoapStage; ++n) ASSERT_TRUE(treat(n));
    wait(0.6);  // the heaps have grown to their size
    engine::Image soaped = drawRunningScene();
    for (int n = 0; n < kSpots; ++n) {
        if (view()->spotStateOf(n) != View::kSoaped) continue;
        auto [r, g, b] = rgb(soaped, view()->spotOnScreen(n));
        EXPECT_TRUE(std::min({r, g, b}) > 200) << "spot " << n << " shows " << r << "," << g << "," << b;
    }
}

// The mud, the lather and the wet coat lie on the horse's body: whatever they change in the
// picture is a pixel the horse itself covers, at the start, once soaped and once rinsed; the clean
// horse keeps none of them.
TEST_F(HorseWashPicture, MudLatherAndWetCoatShowNowhereOffTheHorse) {
    openHorse();
    auto overlays = [&] {
        std::vector<engine::Node*> out = {view()->dirt(), view()->wetCoat(), view()->hair()};
        for (int n = 0; n < kSpots; ++n) out.push_back(view()->foam(n));
        for (int n = 0; n < kSpots; ++n) out.push_back(view()->droplet(n));
        return out;
    };
    auto expectOnHorse = [&](const char* when) {
        // The tool in hand passes in front of the horse and its lather: set aside while looking.
        std::vector<engine::Node*> tools;
        for (View::Tool t : {View::kSponge, View::kShower, View::kBlower, View::kBrush})
            if (engine::Node* tool = view()->tool(t); tool && tool->isVisible()) tools.push_back(tool);
        for (engine::Node* t : tools) t->setVisible(false);
        const engine::Image dressed = drawRunningScene();
        std::vector<std::pair<engine::Node*, bool>> shown;
        for (engine::Node* n : overlays()) {
            shown.push_back({n, n->isVisible()});
            n->setVisible(false);
        }
        const engine::Image bare = drawRunningScene();
        view()->horse()->setVisible(false);
        const engine::Image empty = drawRunningScene();
        view()->horse()->setVisible(true);
        for (auto [n, on] : shown) n->setVisible(on);
        for (engine::Node* t : tools) t->setVisible(true);
        int changed = 0, off = 0;
        for (int y = 0; y < dressed.height(); ++y)
            for (int x = 0; x < dressed.width(); ++x) {
                // (a faint fringe of anti-aliasing aside)
                const uint32_t a = dressed.pixel(x, y), b = bare.pixel(x, y);
                int diff = 0;
                for (int k = 8; k < 32; k += 8) diff += std::abs(int((a >> k) & 255) - int((b >> k) & 255));
                if (diff <= 24) continue;
                ++changed;
                off += b == empty.pixel(x, y);
            }
        EXPECT_GT(changed, 20000) << when;
        EXPECT_EQ(off, 0) << when << ": " << off << " pixels off the horse";
    };
    waitForTool();
    expectOnHorse("muddy");
    grab();
    for (int n = 0; n < kSpots && view()->stage() == View::kSoapStage; ++n) ASSERT_TRUE(treat(n));
    wait(2.5);  // the heaps have swollen, the stage's burst of stars has blown over
    expectOnHorse("lathered");
    letGo();
    waitForTool();
    grab();
    rubAll();
    letGo();
    wait(2.5);
    expectOnHorse("rinsed");
    waitForTool();
    grab();
    rubAll();
    letGo();
    wait(1);
    EXPECT_EQ(view()->dirt()->getOpacity(), 0);
    EXPECT_TRUE(!view()->wetCoat()->isVisible() || view()->wetCoat()->getOpacity() == 0);
}
