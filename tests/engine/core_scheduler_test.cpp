// Timers: the one-pending-run rule, repeat counts, first delays, next-frame one-shots, self-cancel,
// and counting from the moment a node enters the running scene.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

struct Counter : Node {
    int hits = 0;
    std::vector<uint64_t> frames;
    void tick(float) {
        ++hits;
        frames.push_back(Director::instance().getFrameCount());
    }
    void cancelSelf(float) {
        ++hits;
        unschedule(&Counter::cancelSelf);
    }
};

class SchedulerTest : public enginetest::CoreFixture {
protected:
    Counter* add() {
        auto* c = makeAutoreleased<Counter>();
        scene->addChild(c);
        return c;
    }
};

TEST_F(SchedulerTest, PendingCallbackIsNotScheduledTwice) {
    Counter* c = add();
    c->scheduleOnce(&Counter::tick, 1.0f);
    frames(30);
    // Asking again while pending neither adds a run nor restarts the wait.
    c->scheduleOnce(&Counter::tick, 1.0f);
    c->schedule(&Counter::tick, 0.1f);
    frames(31);
    EXPECT_EQ(c->hits, 1);
    frames(120);
    EXPECT_EQ(c->hits, 1);
    // Once it has run, it can be scheduled again.
    c->scheduleOnce(&Counter::tick, 0.5f);
    frames(31);
    EXPECT_EQ(c->hits, 2);
}

TEST_F(SchedulerTest, RepeatCountAndFirstDelay) {
    Counter* c = add();
    uint64_t start = Director::instance().getFrameCount();
    // First run after 0.5 s, then every 0.25 s, 1 + 2 runs in all.
    c->schedule(&Counter::tick, 0.25f, 2, 0.5f);
    frames(200);
    ASSERT_EQ(c->hits, 3);
    EXPECT_EQ(c->frames[0] - start, 31u);  // the frame after scheduling counts nothing, then 30 frames
    EXPECT_EQ(c->frames[1] - c->frames[0], 15u);
    EXPECT_EQ(c->frames[2] - c->frames[1], 15u);
    EXPECT_FALSE(c->isScheduled(&Counter::tick));
}

TEST_F(SchedulerTest, OnceAfterZeroRunsNextFrameAndSelfCancelWorks) {
    Counter* c = add();
    c->scheduleOnce(&Counter::tick, 0);
    frames(1);
    EXPECT_EQ(c->hits, 0);
    frames(1);
    EXPECT_EQ(c->hits, 1);

    Counter* d = add();
    d->schedule(&Counter::cancelSelf, 0);
    frames(10);
    EXPECT_EQ(d->hits, 1);
}

TEST_F(SchedulerTest, TimersCountFromEnteringTheScene) {
    auto* c = makeAutoreleased<Counter>();
    c->retain();
    c->scheduleOnce(&Counter::tick, 0.5f);
    frames(60);  // not in the scene yet: nothing counts
    EXPECT_EQ(c->hits, 0);
    scene->addChild(c);  // entered between frames: the next 30 frames are its half second
    frames(29);
    EXPECT_EQ(c->hits, 0);
    frames(1);
    EXPECT_EQ(c->hits, 1);
    c->release();
}

TEST_F(SchedulerTest, RemovedNodeStopsItsTimers) {
    Counter* c = add();
    c->retain();
    c->schedule(&Counter::tick, 0);
    frames(5);
    int before = c->hits;
    c->removeFromParent();
    frames(5);
    EXPECT_EQ(c->hits, before);
    c->release();
}

TEST_F(SchedulerTest, KeyedFunctionTimersFollowTheSameRule) {
    Counter* c = add();
    int runs = 0;
    c->schedule([&](float) { ++runs; }, "beat", 0.5f, 1, 0);
    c->schedule([&](float) { runs += 100; }, "beat", 0.1f, kRepeatForever, 0);
    frames(120);
    EXPECT_EQ(runs, 2);
}

}  // namespace
