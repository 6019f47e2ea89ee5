// The gesture layer through real touches on a running scene, with time from the virtual clock.

#include <cmath>
#include <limits>
#include <sstream>

#include "ScreenTemplate.h"
#include "XTLayer.h"
#include "helpers_fixture.h"

namespace {

using engine::TouchPhase;

// Drives a touch layer with scripted strokes on a virtual clock and checks which taps, double
// taps, long taps and swipes come out. The probe layer turns the hooks it receives into strings
// and swipe records, and the tests compare those lists after the clock has moved on. Some gestures
// are decided when the finger lifts, but a single tap is reported only once its double-tap window
// has closed, so tests wait before reading the lists. One probe serves a whole test, so its lists
// are cleared between strokes.
struct Swipe {
    int direction;
    float distance;
    float speed;
};

// A screen built the way the activities build theirs, recording every hook it is handed.
class GestureProbe : public GameScreen<GestureProbe, XTLayer> {
public:
    // Touches are switched on only after the base init succeeds; a failed init is passed on to the
    // caller.
    bool init() override {
        if (!XTLayer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Sets the share of the screen's width or height, in percent, that a swipe must exceed; the
    // threshold table changes it before each stroke.
    void setMinPercent(float p) { swipeMinPercent = p; }

    // Both overloads of each hook are overridden, since the set form and the point form arrive
    // separately and their order is checked. The word "set" in the text tells them apart.
    void xtTouchesBegan(const engine::TouchSet& s) override { calls.push_back("began set " + ids(s)); }
    void xtTouchesMoved(const engine::TouchSet& s) override { calls.push_back("moved set " + ids(s)); }
    void xtTouchesEnded(const engine::TouchSet& s) override { calls.push_back("ended set " + ids(s)); }
    void xtTouchesBegan(engine::Vec2 p) override { calls.push_back("began " + pt(p)); }
    void xtTouchesMoved(engine::Vec2 p) override { calls.push_back("moved " + pt(p)); }
    void xtTouchesEnded(engine::Vec2 p) override { calls.push_back("ended " + pt(p)); }
    void xtTapGesture(engine::Vec2 p) override { gestures.push_back("tap " + pt(p)); }
    void xtDoubleTapGesture(engine::Vec2 p) override { gestures.push_back("double " + pt(p)); }
    // Goes into both lists: gestures says what was recognised, calls shows where it falls among
    // the touch hooks. Plain and double taps go into gestures alone, so they never appear in
    // calls.
    void xtLongTapGesture(engine::Vec2 p) override {
        gestures.push_back("long " + pt(p));
        calls.push_back("long");
    }
    void xtSwipeGesture(XTTouchDirection d, float distance, float speed) override {
        // The direction is kept as a plain int so it can be compared with the table's numbers: 0
        // right, 1 left, 2 down, 3 up.
        swipes.push_back({int(d), distance, speed});
        gestures.push_back("swipe");
        calls.push_back("swipe");
    }

    static std::string pt(engine::Vec2 p) {
        std::ostringstream o;
        o << p.x << "," << p.y;
        return o.str();
    }
    // Ids are joined without a separator, so touches 1 and 2 read "12"; this stays clear only
    // while the ids have one digit.
    static std::string ids(const engine::TouchSet& s) {
        std::string out;
        for (auto* t : s) out += std::to_string(t->getId());
        return out;
    }

    std::vector<std::string> calls, gestures;
    std::vector<Swipe> swipes;
};

class GestureTest : public helperstest::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        layer = GestureProbe::create();
        scene->addChild(layer);
        frames(1);
    }
    // A touch from `from` to `to` that lasts exactly `ms` on the clock, with one move on the way
    // when `withMove` (moves alone take no clock time here).
    void stroke(engine::Vec2 from, engine::Vec2 to, uint64_t ms, bool withMove = true) {
        down(from.x, from.y);
        // The start is read after the finger is down and the clock is later set to start + ms, an
        // absolute time, so the stroke's length doesn't depend on what the calls between them do.
        uint64_t start = clock.nowMs();
        if (withMove) touch(TouchPhase::Moved, {{1, (from.x + to.x) / 2, (from.y + to.y) / 2}}, false);
        clock.setNowMs(start + ms);
        touch(TouchPhase::Ended, {{1, to.x, to.y}}, false);
    }

    GestureProbe* layer = nullptr;
};

// A swipe needs more than the given share of the axis it runs along and less than 500 ms; both
// limits are strict. On the 1024 x 768 screen 30 % of the width is 307.2, so 307 points fail and
// 308 pass, while 25 % of the height is 192, so 192 fails and 193 passes.
TEST_F(GestureTest, SwipeThresholdsOfLengthAndTime) {
    struct Case {
        const char* what;
        float minPercent;
        engine::Vec2 from, to;
        uint64_t ms;
        int direction;  // -1: no swipe
        // Length along the main axis alone: the left stroke also rises 20 points yet still counts
        // as 400. Not read when direction is -1.
        float distance;
    };
    const Case cases[] = {
        {"right, 39 % in 100 ms", 30, {100, 300}, {500, 300}, 100, 0, 400},
        {"left", 30, {600, 300}, {200, 320}, 100, 1, 400},
        {"up, 39 % of the height", 30, {500, 100}, {510, 400}, 100, 3, 300},
        {"down", 30, {500, 600}, {490, 300}, 100, 2, 300},
        {"just under 30 % of the width", 30, {100, 300}, {407, 300}, 100, -1, 0},
        {"just over 30 % of the width", 30, {100, 300}, {408, 300}, 100, 0, 308},
        {"exactly the share of the width", 25, {100, 300}, {356, 300}, 100, -1, 0},
        {"exactly the share of the height", 25, {500, 100}, {500, 292}, 100, -1, 0},
        {"a point more than the share of the height", 25, {500, 100}, {500, 293}, 100, 3, 193},
        {"exactly 500 ms", 30, {100, 300}, {600, 300}, 500, -1, 0},
        {"499 ms", 30, {100, 300}, {600, 300}, 499, 0, 500},
        {"as far across as up is never a swipe", 30, {100, 100}, {500, 500}, 100, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->swipes.clear();
        layer->setMinPercent(c.minPercent);
        stroke(c.from, c.to, c.ms);
        wait(0.5);  // let any tap window close
        if (c.direction < 0) {
            EXPECT_TRUE(layer->swipes.empty());
            continue;
        }
        // Stops here when the count is wrong, as the checks below index the first swipe.
        ASSERT_EQ(layer->swipes.size(), 1u);
        EXPECT_EQ(layer->swipes[0].direction, c.direction);
        EXPECT_FLOAT_EQ(layer->swipes[0].distance, c.distance);
        // Speed is in points per millisecond: 400 points in 100 ms give 4.
        EXPECT_FLOAT_EQ(layer->swipes[0].speed, c.distance / float(c.ms));
    }
}

// With no time elapsed the speed is a division by zero, which must come out as floating-point
// infinity and still be reported as a swipe to the right.
TEST_F(GestureTest, SwipeEndingInItsFirstMillisecondIsInfinitelyFast) {
    stroke({100, 300}, {700, 300}, 0);
    ASSERT_EQ(layer->swipes.size(), 1u);
    EXPECT_EQ(layer->swipes[0].direction, 0);
    EXPECT_TRUE(std::isinf(layer->swipes[0].speed));
}

TEST_F(GestureTest, ElapsedTimeStaysRightAcrossTheWrapOfTheMillisecondStamp) {
    // Put the clock 40 ms before the low 32 bits of the stamp wrap.
    uint64_t wrap = ((clock.nowMs() >> 32) + 1) << 32;
    // The low 32 bits are now 2^32 - 40, which is 0xffffffff - 39.
    clock.setNowMs(wrap - 40);
    EXPECT_EQ(XTLayer::millisecondNow(), 0xffffffffu - 39);
    touch(TouchPhase::Began, {{1, 100, 300}}, false);
    // The stamp drops from 4294967256 to 60, and only unsigned 32-bit subtraction still gives 100
    // ms. A signed or widened difference would be hugely negative.
    clock.setNowMs(wrap + 60);
    EXPECT_EQ(XTLayer::millisecondNow(), 60u);
    touch(TouchPhase::Ended, {{1, 500, 300}}, false);
    ASSERT_EQ(layer->swipes.size(), 1u);
    EXPECT_FLOAT_EQ(layer->swipes[0].speed, 4.0f);  // 400 points in 100 ms
}

// A hold of 2000 ms or more is a long tap, reported where the finger lifts, hence 340,310 for the
// drag. One millisecond less makes it a tap if the finger stayed still; with a move it is neither,
// and 40 points in that time are no swipe.
TEST_F(GestureTest, LongTapWhetherOrNotTheFingerMoved) {
    struct Case {
        const char* what;
        uint64_t ms;
        bool withMove;
        std::vector<std::string> gestures;
    };
    const Case cases[] = {
        {"held 2000 ms still", 2000, false, {"long 300,300"}},
        {"held 2000 ms while dragging a little", 2000, true, {"long 340,310"}},
        {"held 3000 ms", 3000, false, {"long 300,300"}},
        {"1999 ms still is a tap", 1999, false, {"tap 300,300"}},
        {"1999 ms with a move is nothing", 1999, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->gestures.clear();
        stroke({300, 300}, c.withMove ? engine::Vec2(340, 310) : engine::Vec2(300, 300), c.ms, c.withMove);
        wait(0.5);
        EXPECT_EQ(layer->gestures, c.gestures);
    }
}

TEST_F(GestureTest, TapComesAfterTheDoubleTapWindowAndOnlyWithoutMoves) {
    tap(200, 150);
    // 0.2 s is still inside the window and 0.3 s is past it, so the tap must appear between the
    // two checks.
    wait(0.2);
    EXPECT_TRUE(layer->gestures.empty()) << "the window is still open";
    wait(0.1);
    EXPECT_EQ(layer->gestures, std::vector<std::string>{"tap 200,150"});

    layer->gestures.clear();
    down(200, 150);
    // One point of movement is enough to rule out a single tap.
    move(201, 150);
    up(201, 150);
    wait(0.5);
    EXPECT_TRUE(layer->gestures.empty());
}

TEST_F(GestureTest, TwoTapsInTheWindowAreOneDoubleTapThreeAreNothing) {
    // Fingers that move still make a double tap; the point is the second touch's end.
    down(100, 100);
    move(104, 100);
    up(104, 100);
    down(300, 200);
    move(303, 204);
    up(303, 204);
    wait(0.5);
    EXPECT_EQ(layer->gestures, std::vector<std::string>{"double 303,204"});

    layer->gestures.clear();
    // The third tap within the window cancels the double tap as well, so nothing is reported for
    // the whole group.
    tap(100, 100);
    tap(110, 100);
    tap(120, 100);
    wait(0.5);
    EXPECT_TRUE(layer->gestures.empty());

    // The count starts afresh after the window.
    tap(100, 100);
    wait(0.5);
    EXPECT_EQ(layer->gestures, std::vector<std::string>{"tap 100,100"});
}

TEST_F(GestureTest, SecondTapAfterTheWindowIsATapOfItsOwn) {
    tap(100, 100);
    // The first window has closed by now, so the next tap starts a new count and the two don't
    // pair up.
    wait(0.3);
    tap(200, 100);
    wait(0.3);
    EXPECT_EQ(layer->gestures, (std::vector<std::string>{"tap 100,100", "tap 200,100"}));
}

TEST_F(GestureTest, OnlyTheFirstFingerOfEachSetIsFollowed) {
    touch(TouchPhase::Began, {{1, 100, 300}, {2, 800, 300}});
    // Finger 1 travels 500 points and finger 2 only 100, so the distance shows which one was
    // measured.
    touch(TouchPhase::Ended, {{1, 600, 300}, {2, 900, 300}});
    ASSERT_EQ(layer->swipes.size(), 1u);
    EXPECT_FLOAT_EQ(layer->swipes[0].distance, 500);
    EXPECT_EQ(layer->calls.front(), "began 100,300");
}

TEST_F(GestureTest, HooksRunPointFirstThenSetAndEndHooksAfterTheGesture) {
    stroke({100, 300}, {600, 300}, 100);
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"began 100,300", "began set 1", "moved 350,300",
                                                      "moved set 1", "swipe", "ended 600,300", "ended set 1"}));
    layer->calls.clear();
    stroke({100, 300}, {100, 300}, 2500, false);
    EXPECT_EQ(layer->calls,
              (std::vector<std::string>{"began 100,300", "began set 1", "long", "ended 100,300", "ended set 1"}));
    layer->calls.clear();
    // The end hooks run at once when the finger lifts, without waiting for the tap window.
    tap(50, 60);
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"began 50,60", "began set 1", "ended 50,60", "ended set 1"}));
}

TEST_F(GestureTest, PointsAreInTheLayersOwnSpace) {
    // The layer's position is subtracted from the touch: 300 - 100 and 250 - 50 give 200,200.
    layer->setPosition(100, 50);
    tap(300, 250);
    wait(0.3);
    EXPECT_EQ(layer->gestures, std::vector<std::string>{"tap 200,200"});
}

TEST_F(GestureTest, CancelledTouchGivesNoGestureAndNoEndHook) {
    down(100, 300);
    // The cancel comes 600 points away, far enough for a swipe had the touch ended normally.
    touch(TouchPhase::Cancelled, {{1, 700, 300}});
    wait(0.5);
    EXPECT_TRUE(layer->gestures.empty());
    EXPECT_EQ(layer->calls, (std::vector<std::string>{"began 100,300", "began set 1"}));
}

}  // namespace
