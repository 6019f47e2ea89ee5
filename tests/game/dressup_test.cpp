// The dress-up activity through the in-process driver: the two columns are scrolled and tapped with
// real touches on the virtual clock, the cap is dragged, pinched and turned with one, two and three
// fingers, and Done hands over to the settings panel's home and share buttons (the share picture is
// drawn on the offscreen GLES2 context).
#include <cmath>
#include <filesystem>
#include <numbers>

#include "Activities.h"
#include "DressupView.h"
#include "SettingPanel.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "support/log_capture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// Choices are numbered 1 to 10; number 11 is the picture a part holds while nothing is worn. For
// example worn(4, 5) gives "dressup_char_item4_5.png", and worn(4, 11) is what part 4 goes back to
// when its choice is taken off.
std::string worn(int c, int n) { return "dressup_char_item" + std::to_string(c) + "_" + std::to_string(n) + ".png"; }

// The cheering lines of hair and eyebrows (index = random value mod 10; 7 is silent) and of the hand.
const char* const kHairLines[10] = {"BEAUTIFUL.mp3",       "GOOD JOB .mp3",          "GREAT STYLE .mp3",
                                    "HMM THAT'S WONDERFUL .mp3", "I AM LOVING IT .mp3", "I LOVE THAT COLOR .mp3",
                                    "IT'S SO LOVELY .mp3", nullptr,                  "SUPERB.mp3",
                                    "THAT'S PRETTY.mp3"};
// Indexed by random value mod 4. Unlike the hair list it has no silent entry.
const char* const kHandLines[4] = {"GOOD JOB .mp3", "HEY I LIKE THIS 1 .mp3", "HMM THAT'S WONDERFUL .mp3", "SUPERB.mp3"};

class Dressup : public gametest::GameFixture {
protected:
    // The activity as the map opens it, with its columns built and the choices enabled.
    DressupView* open(bool ready = true) {
        // The scene is replaced on the next frame, so one frame has to run before view() can find
        // the new one.
        engine::Director::instance().replaceScene(DressupView::scene());
        frames(1);
        // The columns are built 1.5 s after opening and scroll for another second before the
        // choices take taps, so 2.6 s lands just past the 2.5 s mark. A shorter wait would leave
        // the tests tapping disabled buttons.
        if (ready) wait(2.6);
        return view();
    }
    DressupView* view() const {
        // The exact class name is matched first, which is what makes the static_cast valid. The
        // result is null when another screen is shown.
        auto found = findAll([](engine::Node* n) { return n->className() == "DressupView"; });
        return found.empty() ? nullptr : static_cast<DressupView*>(found.front());
    }
    // Scrolls a column with a finger until `item` sits well inside the visible band, then taps it.
    void tapInColumn(engine::ScrollView* column, engine::Node* item) {
        // One drag covers at most 450 points, so a far item may need several. After four tries the
        // tap is made wherever the item is, and the caller's expectations then fail instead of the
        // loop hanging.
        for (int tries = 0; tries < 4; ++tries) {
            const float y = centre(item).y;
            if (y > 180 && y < 590) break;
            const float x = centre(column).x;
            const float by = std::clamp(385 - y, -450.0f, 450.0f);  // the finger carries the content
            // The drag starts at the end of the band that leaves room for its full length: 140 +
            // 450 = 590 upwards, 590 - 450 = 140 downwards. An item at y = 100 gives by = 285, so
            // the finger goes from 140 to 425; one at y = 900 is clamped to -450 and goes from 590
            // to 140.
            const float from = by > 0 ? 140 : 590;
            drag(x, from, x, from + by, 0.2);
        }
        // Read again because the drags have moved the item since the loop last looked.
        Vec2 p = centre(item);
        tap(p.x, p.y);
    }
    void tapCategory(int c) { tapInColumn(view()->categoryColumn(), view()->categoryButton(c)); }
    void tapChoice(int n) { tapInColumn(view()->choiceColumn(), view()->choiceButton(n)); }
    // Chooses a category (when it is not shown) and waits until its choices take taps.
    void showCategory(int c) {
        // Tapping the category already shown rebuilds nothing, so both the tap and the wait are
        // skipped.
        if (view()->category() == c) return;
        tapCategory(c);
        // New choices stay disabled for a second after a change; the extra 0.05 s steps past that
        // limit.
        wait(1.05);
    }
    // Counts plays since the last clearTrace(). The name must match exactly, including the blank
    // some files have before ".mp3".
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    // Reads the host's own record, which is emptied with recordingHost().clear(); clearTrace()
    // empties the session trace instead. Each matching call adds 1 through the bool result.
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (auto& c : recordingHost().calls()) n += c.method == method;
        return n;
    }
    // The order is findAll's drawing order, so back() is the burst drawn on top of the others.
    std::vector<engine::ParticleSystem*> sparkles() const {
        std::vector<engine::ParticleSystem*> out;
        for (engine::Node* n : findAll([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); }))
            out.push_back(static_cast<engine::ParticleSystem*>(n));
        return out;
    }
};

TEST_F(Dressup, OpensTheRoomThenBringsInTheColumnsOnTime) {
    DressupView* d = open(false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(View_No, 8);
    EXPECT_EQ(hostCalls("sendScreen"), 1);
    EXPECT_EQ(hostCalls("multitouchon"), 1) << "the cap takes two fingers";
    EXPECT_GE(hostCalls("hideMore"), 1);
    EXPECT_GE(hostCalls("mainScreenFalse"), 1);
    EXPECT_EQ(count("TIME TO DRESS UP NOW.mp3"), 1);
    EXPECT_EQ(activities::panelHandle(DressupView::kViewNo)->getLocalZOrder(), 100);
    for (int c = 1; c <= 8; ++c) {
        EXPECT_EQ(d->part(c)->getTag(), DressupView::kNothingWorn) << c;
        EXPECT_EQ(d->part(c)->getImageFile(), worn(c, 11)) << c;
    }
    EXPECT_EQ(d->cap()->getParent(), d) << "the cap moves over the whole screen";
    EXPECT_EQ(d->part(1)->getParent(), d->characterLayer());
    EXPECT_TRUE(d->eyebrowTwin()->isFlippedX());
    EXPECT_FLOAT_EQ(d->panels()->getPositionX(), -500);

    wait(1.05);
    EXPECT_FLOAT_EQ(d->panels()->getPositionX(), 0) << "the panels slid in in 1 s";
    EXPECT_EQ(d->categoryColumn(), nullptr);
    wait(0.45);
    ASSERT_NE(d->categoryColumn(), nullptr) << "the columns come at 1.5 s";
    ASSERT_NE(d->choiceColumn(), nullptr);
    // Both start at their bottom ends and scroll up to their first buttons in 1 s.
    EXPECT_GT(d->categoryColumn()->getContentOffset().y, -370 + 300);
    EXPECT_GT(d->choiceColumn()->getContentOffset().y, -580 + 500);
    EXPECT_FALSE(d->choiceButton(1)->isEnabled());
    EXPECT_FALSE(d->choiceColumn()->isTouchEnabled());
    EXPECT_EQ(d->choiceIcon(3)->getImageFile(), "dressup_panel_hair3.png");
    wait(0.9);
    EXPECT_FALSE(d->choiceButton(1)->isEnabled());
    wait(0.15);
    EXPECT_FLOAT_EQ(d->categoryColumn()->getContentOffset().y, -370);
    EXPECT_FLOAT_EQ(d->choiceColumn()->getContentOffset().y, -580);
    for (int n = 1; n <= 10; ++n) EXPECT_TRUE(d->choiceButton(n)->isEnabled()) << n;
    EXPECT_TRUE(d->choiceColumn()->isTouchEnabled());

    // The room lives: the horse rocks, the eyelids blink, a toy jumps or wobbles every 5 s.
    std::set<std::string> horse, lids;
    bool toyMoved = false;
    for (int i = 0; i < 50; ++i) {
        wait(0.1);
        for (engine::Node* n : findAll([](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; })) {
            const std::string& f = static_cast<engine::Sprite*>(n)->getImageFile();
            if (f.rfind("dressup_bg_horse", 0) == 0) horse.insert(f);
            if (f.rfind("dressup_chareye_blink", 0) == 0) lids.insert(f);
        }
        for (int t = 1; t <= 4; ++t) toyMoved = toyMoved || d->toy(t)->getNumberOfRunningActions() > 0;
    }
    EXPECT_EQ(horse.size(), 5u);
    EXPECT_EQ(lids.size(), 2u);
    EXPECT_TRUE(toyMoved);
}

TEST_F(Dressup, HairDoesNothingAtFirstAndAnotherCategoryRebuildsTheChoices) {
    DressupView* d = open();
    // Kept for comparing addresses and not dereferenced later: the same pointer means the column
    // was left alone, another one means it was rebuilt.
    engine::ScrollView* firstChoices = d->choiceColumn();
    clearTrace();
    tapCategory(1);
    EXPECT_EQ(count("Tap button.mp3"), 0) << "hair is shown already";
    EXPECT_EQ(d->choiceColumn(), firstChoices);

    tapCategory(3);
    EXPECT_EQ(count("Tap button.mp3"), 1);
    EXPECT_EQ(d->category(), 3);
    ASSERT_NE(d->choiceColumn(), firstChoices);
    EXPECT_EQ(d->choiceIcon(1)->getImageFile(), "dressup_panel_shoes1.png");
    EXPECT_FALSE(d->choiceColumn()->isTouchEnabled());
    // Choices tapped in the second after the change do nothing.
    wait(0.5);
    tapChoice(2);
    EXPECT_EQ(d->part(3)->getTag(), DressupView::kNothingWorn);
    // A tap that is refused must not mark the category as used either, or Done would start pulsing
    // too early.
    EXPECT_FALSE(d->used(3));
    wait(0.55);
    tapChoice(2);
    EXPECT_EQ(d->part(3)->getTag(), 2);

    // The chosen category's button pulses; the one left behind keeps the size it had.
    EXPECT_GT(d->categoryButton(3)->getNumberOfRunningActions(), 0u);
    tapCategory(1);
    EXPECT_EQ(d->categoryButton(3)->getNumberOfRunningActions(), 0u);
    // The pulse is stopped in the middle of its swing, so the scale left behind can be any value
    // within it. It is read here and compared with itself 0.3 s later.
    const float left = d->categoryButton(3)->getScale();
    wait(0.3);
    EXPECT_FLOAT_EQ(d->categoryButton(3)->getScale(), left);
    EXPECT_LT(d->categoryButton(1)->getScale(), 1.0f);
    EXPECT_EQ(d->choiceIcon(10)->getImageFile(), "dressup_panel_hair10.png") << "hair again after another category";

    // A finger resting on a choice while another changes the category: the old choice never fires.
    wait(1.05);
    // Both points are read before the first touch, because the category change replaces the choice
    // buttons and finger 1 has to lift where the old one was.
    const Vec2 choice = centre(d->choiceButton(1)), shoes = centre(d->categoryButton(3));
    touch(engine::TouchPhase::Began, {{1, choice.x, choice.y}});
    touch(engine::TouchPhase::Began, {{2, shoes.x, shoes.y}});
    touch(engine::TouchPhase::Ended, {{2, shoes.x, shoes.y}});
    EXPECT_EQ(d->category(), 3);
    touch(engine::TouchPhase::Ended, {{1, choice.x, choice.y}});
    // Neither side may react to the late lift: hair is still bare, and the shoes keep choice 2
    // instead of taking the new column's choice 1.
    EXPECT_EQ(d->part(1)->getTag(), DressupView::kNothingWorn);
    EXPECT_EQ(d->part(3)->getTag(), 2);
}

// The columns' buttons take any finger id a host gives (negative ones too), one finger at a time,
// and a finger named twice in one event is one finger: nothing is logged about lost fingers.
TEST_F(Dressup, ColumnButtonsTakeFingersOfAnyIdOneAtATime) {
    DressupView* d = open();
    LogCapture captured;
    int category = d->category();
    for (int c : {3, 2}) {
        SCOPED_TRACE(c);
        const Vec2 p = centre(d->categoryButton(c));
        ASSERT_TRUE(p.y > 180 && p.y < 590) << "the button is in the visible band";
        touch(engine::TouchPhase::Began, {{-1, p.x, p.y}});
        touch(engine::TouchPhase::Began, {{-5, p.x, p.y}});  // a second finger on the held button
        touch(engine::TouchPhase::Ended, {{-5, p.x, p.y}});
        EXPECT_EQ(d->category(), category) << "the second finger was taken";
        touch(engine::TouchPhase::Ended, {{-1, p.x, p.y}});
        EXPECT_EQ(d->category(), c);
        category = c;
        wait(1.05);
    }
    const Vec2 p = centre(d->categoryButton(3));
    touch(engine::TouchPhase::Began, {{-1, p.x, p.y}, {-1, p.x, p.y}});
    touch(engine::TouchPhase::Ended, {{-1, p.x, p.y}, {-1, p.x, p.y}});
    EXPECT_EQ(d->category(), 3);
    for (const auto& l : captured.lines) EXPECT_EQ(l.find("not tracking"), std::string::npos) << l;
}

TEST_F(Dressup, EveryCategoryIsWornAndTakenOffAndDonePulsesOnceAllWereUsed) {
    DressupView* d = open();
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        // At the top of a pass at most c - 1 of the eight categories have been used, so the button
        // must still be at rest.
        EXPECT_EQ(d->doneButton()->getNumberOfRunningActions(), 0u) << "Done waits for every category";
        showCategory(c);
        const int n = c + 2;  // choices 3..10, so most need the column scrolled
        clearTrace();
        tapChoice(n);
        EXPECT_EQ(d->part(c)->getTag(), n);
        EXPECT_EQ(d->part(c)->getImageFile(), worn(c, n));
        EXPECT_TRUE(d->part(c)->isValid());
        EXPECT_EQ(count("dress up sparkle.mp3"), 1);
        auto bursts = sparkles();
        ASSERT_FALSE(bursts.empty());
        engine::ParticleSystem* burst = bursts.back();
        EXPECT_EQ(burst->getFileName(), "eventPartical1.plist");
        EXPECT_EQ(burst->getLocalZOrder(), 10000);
        // A part's position is in its parent's coordinates, and most parts hang under the
        // character layer. It is taken to world space and then into the view's space before it is
        // compared with the burst's position.
        EXPECT_LT(burst->getPosition().distance(d->convertToNodeSpace(d->part(c)->getParent()->convertToWorldSpace(d->part(c)->getPosition()))), 0.01f);
        if (c == DressupView::kEyebrows) {
            EXPECT_EQ(d->eyebrowTwin()->getImageFile(), worn(6, n)) << "both brows";
            EXPECT_EQ(d->eyebrowTwin()->getTag(), n);
        }
        if (c % 2 == 0) {  // every other category is taken off again, which still counts as used
            wait(0.45);
            clearTrace();
            // Tapping the choice already worn takes it off, so the same number serves for both
            // steps.
            tapChoice(n);
            EXPECT_EQ(d->part(c)->getTag(), DressupView::kNothingWorn);
            EXPECT_EQ(d->part(c)->getImageFile(), worn(c, 11));
            EXPECT_EQ(count("dress up sparkle.mp3"), 0) << "taking off makes no sparkle";
            if (c == DressupView::kEyebrows) {
                EXPECT_EQ(d->eyebrowTwin()->getImageFile(), worn(6, 11));
            }
        }
        EXPECT_TRUE(d->used(c));
    }
    // Leaves a few frames for the scheduled check to notice that the eighth category has been
    // used. The last line of the test expects that check to have unscheduled itself.
    wait(0.1);
    ASSERT_EQ(d->doneButton()->getNumberOfRunningActions(), 1u) << "Done pulses";
    // The starting values lie outside the expected range of 1.0 to 1.1, so the first sample
    // replaces both. The 40 frames cover two thirds of a second, enough to meet both ends of the
    // pulse.
    float high = 0, low = 2;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        high = std::max(high, d->doneButton()->getScale());
        low = std::min(low, d->doneButton()->getScale());
    }
    EXPECT_NEAR(high, 1.1f, 0.02f);
    EXPECT_NEAR(low, 1.0f, 0.02f);
    EXPECT_FALSE(d->isScheduled(&DressupView::Check_Dressup_Done));
}

TEST_F(Dressup, EveryThirdChoiceCheersAndHairHasOneSilentValue) {
    DressupView* d = open();
    // The toys draw from the same generator; keep them still so the seeds below meet the choices.
    d->unschedule(&DressupView::Random_Effect_onToy);
    // Finds the smallest seed whose first draw gives `want`, so that seeding just before a tap
    // fixes what the game draws next. The search has no upper limit: `want` must be below
    // `modulus`, or it would not end.
    auto seedGiving = [](uint32_t modulus, uint32_t want) {
        for (uint32_t s = 1;; ++s)
            if (engine::Random(s).next() % modulus == want) return s;
    };
    const char* cheering[] = {"BEAUTIFUL.mp3", "GOOD JOB .mp3", "GREAT STYLE .mp3", "HMM THAT'S WONDERFUL .mp3",
                              "I AM LOVING IT .mp3", "I LOVE THAT COLOR .mp3", "IT'S SO LOVELY .mp3", "SUPERB.mp3",
                              "THAT'S PRETTY.mp3", "HEY I LIKE THIS 1 .mp3"};
    // Keeps the cheering lines alone, in playing order, because a choice also plays the sparkle
    // sound.
    auto lines = [&] {
        std::vector<std::string> out;
        for (auto& f : playedSounds())
            for (const char* c : cheering)
                if (f == c) out.push_back(f);
        return out;
    };
    // Hair: choices 1, 2, 3 in turn, nine times; the 3rd draws the silent value, the 6th and 9th speak.
    const uint32_t draws[3] = {seedGiving(10, 7), seedGiving(10, 2), seedGiving(10, 9)};
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        clearTrace();
        // Choices 3, 6 and 9 use draws[0], draws[1] and draws[2]. The seed is set right before the
        // tap, so that nothing else draws in between.
        if (k % 3 == 0) engine::globalRandom().seed(draws[k / 3 - 1]);
        // Gives 1, 2, 3, 1, 2, 3 and so on. Neighbouring taps differ, so each puts something on; a
        // repeated number would take it off and not be counted.
        tapChoice((k - 1) % 3 + 1);
        // The expected line comes from a separate generator with the same seed, which leaves the
        // game's own generator untouched.
        const char* want = k % 3 == 0 ? kHairLines[engine::Random(draws[k / 3 - 1]).next() % 10] : nullptr;
        EXPECT_EQ(lines(), want ? std::vector<std::string>{want} : std::vector<std::string>{});
        // The silent third choice counts like the others; silence affects the sound and not the
        // counter.
        EXPECT_EQ(d->voiceCount(), k);
        wait(0.45);
    }
    // Taking off is not a choice: the count stays.
    tapChoice(3);
    EXPECT_EQ(d->voiceCount(), 9);
    // The hand has its own four lines.
    showCategory(2);
    // The numbering goes on from 10 because the count runs across categories. Choices 1, 2 and 3
    // of the hand become 10, 11 and 12, and the twelfth is the one that speaks.
    for (int k = 10; k <= 12; ++k) {
        clearTrace();
        const uint32_t s = seedGiving(4, 1);
        if (k == 12) engine::globalRandom().seed(s);
        tapChoice(k - 9);
        EXPECT_EQ(lines(), k == 12 ? std::vector<std::string>{kHandLines[1]} : std::vector<std::string>{});
        wait(0.45);
    }
}

TEST_F(Dressup, TheChoiceCountStartsAgainAfterItPasses99) {
    DressupView* d = open();
    for (int k = 1; k <= 102; ++k) tapChoice(k % 2 + 1);  // 2, 1, 2, ...: every tap a new choice
    EXPECT_EQ(d->voiceCount(), 0) << "reset on the 102nd, the first multiple of 3 above 99";
    // The loop above ended on choice 1, since 102 % 2 + 1 = 1. Starting again with choice 2
    // therefore counts as a new choice and not as taking one off.
    for (int k = 1; k <= 3; ++k) tapChoice(k % 2 + 1);
    EXPECT_EQ(d->voiceCount(), 3);
}

// --- the cap ---------------------------------------------------------------------------------------

class DressupCap : public Dressup {
protected:
    DressupView* d = nullptr;
    // The base SetUp must come first, since it launches the game that open() needs. Each test then
    // starts with cap 1 worn and the cap category shown.
    void SetUp() override {
        Dressup::SetUp();
        d = open();
        showCategory(DressupView::kCap);
        tapChoice(1);
        wait(0.5);
    }
    // Sends fingers 1 and 2 in a single event, which is a different case from two events with one
    // finger each.
    void both(engine::TouchPhase phase, Vec2 a, Vec2 b) { touch(phase, {{1, a.x, a.y}, {2, b.x, b.y}}); }
    // The angle of the line from a to b in degrees, negated because the cap's rotation counts the
    // other way from atan2. From (560, 580) to (616.57, 636.57) the line rises by 45 degrees and
    // the result is -45.
    static float turnOf(Vec2 a, Vec2 b) { return -float(std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi); }
};

TEST_F(DressupCap, OneFingerDragsItOverEverythingAndLetsGoOnTheGirl) {
    engine::Sprite* cap = d->cap();
    ASSERT_TRUE(d->pinchHint()->isVisible()) << "the first cap shows the pinch hint";
    EXPECT_EQ(cap->getLocalZOrder(), 7);
    down(598, 640);
    EXPECT_TRUE(d->isCapGrabbed());
    // The hint is sent away by position, so its x is tested here and not its visibility.
    EXPECT_GT(d->pinchHint()->getPositionX(), 5000) << "grabbing the cap sends the hint away";
    move(700, 500);
    move(760, 420);
    // The cap's position becomes the finger's own point; the distance between the two at the
    // moment of grabbing is not kept.
    EXPECT_EQ(cap->getPosition(), Vec2(760, 420));
    EXPECT_EQ(cap->getLocalZOrder(), 99);
    up(760, 420);
    EXPECT_FALSE(d->isCapGrabbed());
    EXPECT_EQ(cap->getLocalZOrder(), 7);
    EXPECT_EQ(cap->getPosition(), Vec2(760, 420));
    // A finger that begins off the cap never moves it.
    drag(300, 300, 400, 200, 0.2);
    EXPECT_EQ(cap->getPosition(), Vec2(760, 420));
    // A second cap keeps the hint away.
    tapChoice(2);
    EXPECT_GT(d->pinchHint()->getPositionX(), 5000);
}

TEST_F(DressupCap, TwoFingersResizeWithinLimitsAndTurnIt) {
    engine::Sprite* cap = d->cap();
    struct Case {
        const char* what;
        Vec2 a0, b0, a1, b1;  // where the fingers begin and where they move
        float scale;          // the cap's scale after the move, starting from 1
    };
    // The expected scale is the new finger distance over the old one, held between 0.5 and 1.5. 80
    // to 120 points gives 1.5, 100 to 80 gives 0.8, and 200 to 60 would give 0.3 and is raised to
    // 0.5. A starting distance near zero gives 0.5 instead of a huge ratio. In the last row both
    // distances are 80, so only the turn remains.
    const Case cases[] = {
        {"spread by half", {560, 616}, {640, 616}, {540, 616}, {660, 616}, 1.5f},
        {"spread far: at most 1.5", {560, 616}, {640, 616}, {400, 616}, {800, 616}, 1.5f},
        {"pinched to a third: at least 0.5", {500, 616}, {700, 616}, {570, 616}, {630, 616}, 0.5f},
        {"narrowed a little", {550, 600}, {650, 600}, {560, 600}, {640, 600}, 0.8f},
        {"from 0.1 points apart, however far they spread: 0.5", {600, 616}, {600.1f, 616}, {550, 616}, {650, 616}, 0.5f},
        {"to 0.2 points apart: 0.5", {560, 616}, {640, 616}, {600, 616}, {600.2f, 616}, 0.5f},
        {"turned by 45 degrees, same spread", {560, 580}, {640, 580}, {560, 580}, {616.5685f, 636.5685f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cap keeps its scale, turn and place from one case to the next, so all three are put
        // back; the expected scales hold only when starting from 1.
        cap->setScale(1);
        cap->setRotation(0);
        cap->setPosition(598, 616);
        // The first finger grabs, the second comes a moment later in its own event.
        touch(engine::TouchPhase::Began, {{1, c.a0.x, c.a0.y}});
        touch(engine::TouchPhase::Began, {{2, c.b0.x, c.b0.y}});
        both(engine::TouchPhase::Moved, c.a1, c.b1);
        EXPECT_NEAR(cap->getScaleX(), c.scale, 1e-4f);
        EXPECT_NEAR(cap->getScaleY(), c.scale, 1e-4f);
        EXPECT_NEAR(cap->getRotation(), turnOf(c.a1, c.b1), 1e-3f);
        // The cap is centred on the midpoint of the two fingers.
        EXPECT_LT(cap->getPosition().distance((c.a1 + c.b1) * 0.5f), 1e-3f);
        EXPECT_EQ(d->getTouchMode(), 2);
        // Lifting one finger lets go; the other no longer drags.
        touch(engine::TouchPhase::Ended, {{2, c.b1.x, c.b1.y}});
        EXPECT_FALSE(d->isCapGrabbed());
        EXPECT_EQ(cap->getLocalZOrder(), 7);
        const Vec2 rest = cap->getPosition();
        move(c.a1.x + 50, c.a1.y);
        EXPECT_EQ(cap->getPosition(), rest);
        // Lifts the remaining finger so that the next case begins with none down.
        up(c.a1.x + 50, c.a1.y);
    }
}

TEST_F(DressupCap, FingersThatComeTogetherSetItAtOnceAndAThirdFingerIsIgnored) {
    engine::Sprite* cap = d->cap();
    // Two fingers in one event: the cap jumps between them and turns at once, without resizing.
    both(engine::TouchPhase::Began, {560, 600}, {640, 640});
    EXPECT_TRUE(d->isCapGrabbed());
    EXPECT_EQ(d->getTouchMode(), 2);
    EXPECT_LT(cap->getPosition().distance({600, 620}), 1e-3f);
    // The turn is set from the line between the fingers itself, not from a change since they
    // landed: a rise of 40 over 80 points gives about -26.6 degrees with no move at all.
    EXPECT_NEAR(cap->getRotation(), turnOf({560, 600}, {640, 640}), 1e-3f);
    EXPECT_FLOAT_EQ(cap->getScale(), 1.0f);
    // A third finger: moves of all three leave the cap alone.
    touch(engine::TouchPhase::Began, {{3, 900, 300}});
    const Vec2 pos = cap->getPosition();
    const float rot = cap->getRotation(), scale = cap->getScale();
    // Without the third finger this move would show clearly: the midpoint would go from (600, 620)
    // to (600, 650), and the distance would grow 2.5 times, enough to reach the 1.5 limit.
    touch(engine::TouchPhase::Moved, {{1, 500, 600}, {2, 700, 700}, {3, 880, 320}});
    EXPECT_EQ(cap->getPosition(), pos);
    EXPECT_FLOAT_EQ(cap->getRotation(), rot);
    EXPECT_FLOAT_EQ(cap->getScale(), scale);
    EXPECT_NE(cap->getLocalZOrder(), 99) << "a two-finger touch never turns into a one-finger drag";
    touch(engine::TouchPhase::Ended, {{1, 500, 600}, {2, 700, 700}, {3, 880, 320}});
    EXPECT_FALSE(d->isCapGrabbed());
    EXPECT_EQ(d->getTouchMode(), 1);
}

TEST_F(DressupCap, AnyOrderOfFingersNeverCrashesOrLeavesItGrabbed) {
    // The fixed seed makes the run repeatable, so a failing sequence comes back the same way.
    engine::Random dice(20261224);
    // The test's own record of fingers that have begun and not yet ended; it is needed to lift
    // them all at the end.
    std::set<int> downFingers;
    for (int step = 0; step < 400; ++step) {
        // Up to five fingers, some of them in no began event at all; most events start on the cap.
        std::vector<testsupport::DesignPoint> pts;
        // One to four picks from the ids 1 to 5. A repeated id is dropped so that an event names a
        // finger once; the first pick always stays, so no event is empty.
        const int fingers = int(dice.next() % 4) + 1;
        for (int k = 0; k < fingers; ++k) {
            const int id = int(dice.next() % 5) + 1;
            bool dup = false;
            for (auto& p : pts) dup = dup || p.id == id;
            if (dup) continue;
            const float x = 450 + float(dice.next() % 300), y = 520 + float(dice.next() % 200);
            pts.push_back({id, x, y});
        }
        // Relies on the four touch phases being numbered 0 to 3. Since the phase is drawn without
        // regard to the finger's state, moves and ends also arrive for fingers that are not down.
        const auto phase = engine::TouchPhase(dice.next() % 4);
        touch(phase, pts);
        for (auto& p : pts) {
            if (phase == engine::TouchPhase::Began) downFingers.insert(p.id);
            if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled) downFingers.erase(p.id);
        }
    }
    std::vector<testsupport::DesignPoint> rest;
    for (int id : downFingers) rest.push_back({id, 600, 600});
    // Lifts whatever is still down in one event. The checks below describe the resting state: not
    // grabbed, one-finger mode, and the cap back at its usual depth.
    if (!rest.empty()) touch(engine::TouchPhase::Ended, rest);
    EXPECT_FALSE(d->isCapGrabbed());
    EXPECT_EQ(d->getTouchMode(), 1);
    EXPECT_EQ(d->cap()->getLocalZOrder(), 7);
    const float s = d->cap()->getScale();
    EXPECT_GE(s, 0.5f);
    EXPECT_LE(s, 1.5f);
    // Fingers that land on or near the same point make a distance close to zero; a division by it
    // would show up here as infinity or not-a-number.
    EXPECT_TRUE(std::isfinite(d->cap()->getPositionX()) && std::isfinite(d->cap()->getRotation()));
}

TEST_F(Dressup, EyesFollowTheFingerAndGoHomeWhenItLifts) {
    DressupView* d = open();
    const Vec2 homeL = d->eyeHome(true), homeR = d->eyeHome(false);
    EXPECT_EQ(homeL, Vec2(564, 532));
    EXPECT_EQ(homeR, Vec2(632, 532));
    down(800, 400);
    // The eyes shift by 0.006 of the finger's distance from a reference point. For this touch that
    // is (288, 92.8) * 0.006, about (1.73, 0.56) points from home.
    const Vec2 began = (Vec2(800, 400) - Vec2(512, 307.2f)) * 0.006f;
    EXPECT_LT(d->eyeball(true)->getPosition().distance(homeL + began), 1e-3f);
    EXPECT_LT(d->eyeball(false)->getPosition().distance(homeR + began), 1e-3f);
    move(900, 700);
    // A move measures from (512, 640), not from the (512, 307.2) used when the touch begins. The
    // shift is added to the home position, not to where the eyes were: (388, 60) * 0.006 is about
    // (2.33, 0.36).
    const Vec2 moved = (Vec2(900, 700) - Vec2(512, 640)) * 0.006f;
    EXPECT_LT(d->eyeball(true)->getPosition().distance(homeL + moved), 1e-3f);
    move(200, 100);  // over the panels: the eyes stay where they were
    EXPECT_LT(d->eyeball(true)->getPosition().distance(homeL + moved), 1e-3f);
    up(200, 100);
    // The eyes glide home after the lift, so their position is read once the glide is over.
    wait(0.25);
    EXPECT_LT(d->eyeball(true)->getPosition().distance(homeL), 1e-3f);
    EXPECT_LT(d->eyeball(false)->getPosition().distance(homeR), 1e-3f);
}

// --- Done and what follows ---------------------------------------------------------------------

TEST_F(Dressup, DoneAtAnyTimeClearsThePanelsAndBringsInHomeAndShare) {
    struct Case {
        const char* when;
        double after;  // seconds after creation
    };
    for (Case c : {Case{"before the columns came", 0.5}, Case{"while dressing, nothing used", 3.0}}) {
        SCOPED_TRACE(c.when);
        recordingHost().clear();
        DressupView* d = open(false);
        wait(c.after);
        SettingPanel* panel = activities::panelHandle(DressupView::kViewNo);
        clearTrace();
        Vec2 at = centre(d->doneButton());
        tap(at.x, at.y);
        EXPECT_TRUE(d->isDressingDone());
        EXPECT_EQ(hostCalls("showInterstitialAd"), 1);
        EXPECT_FALSE(d->isTouchEnabled());
        EXPECT_EQ(count("HEY I AM READY O GO TO THE FARM NOW .mp3"), 1);
        EXPECT_EQ(count("Tap button.mp3"), 1);
        EXPECT_GT(d->doneButtonMenu()->getPositionX(), 1e5f);
        ASSERT_NE(d->homeButtonMenu(), nullptr);
        EXPECT_GT(d->homeButtonMenu()->getPositionX(), 1e7f);
        EXPECT_FALSE(d->pinchHint()->isVisible());
        wait(0.55);
        // Side by side, 10 points apart and 10 in from the left edge (not overlapping).
        EXPECT_EQ(panel->homeItem->getPosition(), Vec2(60, 711));
        EXPECT_EQ(panel->shareItem->getPosition(), Vec2(170, 711));
        EXPECT_TRUE(panel->homeItem->isEnabled());
        EXPECT_TRUE(panel->shareItem->isEnabled());
        EXPECT_EQ(panel->gearItem->getPosition(), Vec2(10000, 10000));
        wait(2.0);
        // Nothing of the dressing panels is in sight, even when Done came before they did.
        for (engine::Node* n : findAll([](engine::Node* n) {
                 return dynamic_cast<engine::ScrollView*>(n) || dynamic_cast<TouchBeganMenu*>(n);
             }))
            EXPECT_FALSE(n->getWorldBoundingBox().intersectsRect({0, 0, 1024, 768})) << n->typeName();
        for (const char* picture : {"dressup_bg_panel_back.png", "dressup_bg_panel_top.png"})
            EXPECT_FALSE(findImage(picture)->getWorldBoundingBox().intersectsRect({0, 0, 1024, 768})) << picture;
        // Eyes and cap no longer react.
        down(800, 400);
        EXPECT_EQ(d->eyeball(true)->getPosition(), d->eyeHome(true));
        up(800, 400);
    }
    // The panel's home button leads to the map and leaves multi-touch on.
    SettingPanel* panel = activities::panelHandle(DressupView::kViewNo);
    clearTrace();
    Vec2 home = centre(panel->homeItem);
    tap(home.x, home.y);
    EXPECT_TRUE(shownOneScene("level_screen", "radial", 1.5f));
    EXPECT_EQ(hostCalls("multitouchoff"), 0);
}

TEST_F(Dressup, AMissingChoicePictureShowsNothingAndTheCategoryStaysUsable) {
    // The assets as they are, but for one T-shirt; without the atlas pages every picture is its own file.
    const fs::path dir = fs::path(writable) / "assets-without-a-shirt";
    fs::create_directories(dir);
    for (auto& e : fs::directory_iterator(PF_ASSETS_DIR))
        if (e.path().filename() != worn(4, 5) && e.path().filename() != "atlas")
            fs::create_symlink(e.path(), dir / e.path().filename());
    engine::FileUtils::instance().setSearchPaths({dir.string()});
    // Pictures loaded before the search path changed would otherwise still be served from the
    // cache. Both steps have to come before the activity opens.
    engine::Director::instance().getTextureCache().removeAll();

    DressupView* d = open();
    showCategory(4);
    clearTrace();
    tapChoice(5);
    // The tag records the choice and not the picture, which is why a second tap on 5 can still
    // take it off.
    EXPECT_EQ(d->part(4)->getTag(), 5);
    EXPECT_FALSE(d->part(4)->isValid()) << "nothing is drawn for it";
    EXPECT_EQ(d->part(4)->getContentSize().width, 0);
    auto logs = events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find(worn(4, 5)), std::string::npos);
    wait(0.45);
    tapChoice(6);
    EXPECT_EQ(d->part(4)->getTag(), 6);
    EXPECT_TRUE(d->part(4)->isValid());
    wait(0.45);
    // Choice 6 is worn at this point, so the first tap puts 5 on again and the second takes it
    // off.
    tapChoice(5);
    tapChoice(5);
    EXPECT_EQ(d->part(4)->getTag(), DressupView::kNothingWorn);
    EXPECT_EQ(events("log").size(), 1u) << "the missing picture is named once";
}

class DressupOnAWidePhone : public Dressup {
protected:
    // Set in the constructor because SetUp starts the session with these sizes; setting them later
    // would have no effect on the run.
    DressupOnAWidePhone() {
        width = 1136;
        height = 640;
    }
};

TEST_F(DressupOnAWidePhone, UsesTheWideRoomTallerGirlAndBiggerButtons) {
    DressupView* d = open();
    ASSERT_TRUE(isIphone5);
    EXPECT_NE(findImage("dressup_bg_iphone5.png"), nullptr);
    EXPECT_EQ(findImage("dressup_bg_ipad.png"), nullptr);
    EXPECT_FLOAT_EQ(d->characterLayer()->getScaleY(), 1.1f);
    EXPECT_FLOAT_EQ(d->panels()->getScaleY(), 1.05f);
    EXPECT_FLOAT_EQ(d->doneButton()->getScale(), 1.2f);
    // Pulled inside the right edge, room for its pulse kept, as the next arrow is.
    const engine::Rect doneBox = d->doneButton()->getWorldBoundingBox();
    EXPECT_LE(doneBox.getMaxX() + doneBox.size.width * 0.05f, 1024.5f);
    EXPECT_GT(doneBox.getMinX(), 800);
    // Dressing works through the stretched panels: every category once, Done pulses between 1.2 and 1.3.
    for (int c = 1; c <= 8; ++c) {
        showCategory(c);
        tapChoice(1);
        EXPECT_EQ(d->part(c)->getTag(), 1) << c;
    }
    float high = 0, low = 2;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        high = std::max(high, d->doneButton()->getScale());
        low = std::min(low, d->doneButton()->getScale());
    }
    EXPECT_NEAR(high, 1.3f, 0.02f);
    EXPECT_NEAR(low, 1.2f, 0.02f);
    Vec2 done = centre(d->doneButton());
    tap(std::min(done.x, 1020.0f), done.y);
    wait(0.55);
    SettingPanel* panel = activities::panelHandle(DressupView::kViewNo);
    // 120 points wide: 10 from the screen's left edge (the layer stands 44 right), whole below the top.
    EXPECT_EQ(panel->homeItem->getPosition(), Vec2(26, 708));
    EXPECT_EQ(panel->shareItem->getPosition(), Vec2(156, 708));
    EXPECT_FLOAT_EQ(panel->shareItem->getScale(), 1.2f);
}

// --- the share picture, drawn for real ------------------------------------------------------------

class DressupPicture : public Dressup {
protected:
    // Must be set before SetUp starts the session; with the null renderer there would be no pixels
    // to compare.
    DressupPicture() { render = true; }
    static uint32_t at(const engine::Image& img, Vec2 p) { return pixelAt(img, p); }
};

TEST_F(DressupPicture, ShareAfterDoneSavesTheDressedGirlWithoutAnyPanel) {
    DressupView* d = open();
    engine::Image undressed = drawRunningScene();
    showCategory(4);
    tapChoice(1);
    wait(1.5);  // the sparkles die away
    Vec2 done = centre(d->doneButton());
    tap(done.x, done.y);
    wait(0.6);
    SettingPanel* panel = activities::panelHandle(DressupView::kViewNo);
    recordingHost().clear();
    Vec2 share = centre(panel->shareItem);
    tap(share.x, share.y);
    ASSERT_EQ(hostCalls("SaveImageAndroidJNI"), 1);
    engine::Image shot = engine::Image::load(engine::FileUtils::instance().writablePath() + "Image_Save.png");
    ASSERT_TRUE(shot.isValid());

    panel->setVisible(false);
    engine::Image bare = drawRunningScene();
    panel->setVisible(true);
    const Vec2 chest{620, 320}, shareButton{130, 711}, frame{40, 400};
    EXPECT_LE(channelDiff(at(shot, chest), at(bare, chest)), 3) << "she wears the T-shirt in the picture";
    EXPECT_GT(channelDiff(at(shot, chest), at(undressed, chest)), 40);
    EXPECT_LE(channelDiff(at(shot, shareButton), at(bare, shareButton)), 3) << "no share button in the picture";
    EXPECT_GT(channelDiff(at(undressed, frame), at(shot, frame)), 40) << "the panels' frame is gone";
}

}  // namespace
