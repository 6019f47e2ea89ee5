// Sequences, spawns and repeats: leftover time flows on without drift, instants fire at their
// moment, every stop hook runs once per run, repeat counts are exact, endless repeats never end.
#include <gtest/gtest.h>

#include <functional>

#include "action_fixture.h"

using namespace engine;
using enginetest::HookRecorder;

namespace {

// Checks how actions made of other actions divide frame time among their children. Tests run a
// sequence, spawn, repeat or wrapper through the frame loop, then look at the node, at frame
// numbers noted by call backs, or at the start and stop events that recorders write into the list
// held here. One frame after runAction passes as zero time, so expected times count from that
// start frame. Tests with tables call SetUp and TearDown around each row to get a new node, but
// the event list belongs to the test object and has to be cleared separately.
class ActionSequenceTest : public enginetest::ActionFixture {
public:
    // Recorders keep a plain pointer to this list, so it must outlive them. It is public along
    // with rec because the hook table's functions reach them through an ActionSequenceTest
    // reference, which gives a derived test no protected access.
    std::vector<std::string> events;
    HookRecorder* rec(float d, const char* name) { return HookRecorder::create(d, name, &events); }
};

TEST_F(ActionSequenceTest, LeftoverTimeFlowsIntoTheNextStepWithoutDrift) {
    struct Case {
        const char* name;
        std::vector<float> steps;   // frame lengths after the start frame, adding up to 1 s
        float yAfterAllButLast;     // where the second move is one frame before the end
    };
    // In the uneven row the second frame ends at 0.6 s, 0.1 s past the switch. With that rest
    // passed on, the second move is 0.4 s in after three frames, at y = 80; if it were dropped, y
    // would be 60.
    const Case cases[] = {
        {"tenths", std::vector<float>(10, 0.1f), 80},
        {"sixtieths", std::vector<float>(60, 1.0f / 60), 100 - 100.0f / 30},
        {"uneven, straddling the switch", {0.3f, 0.3f, 0.3f, 0.1f}, 80},
        {"one long frame", {1.0f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        node->setPosition(0, 0);
        node->runAction(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})));
        startFrame();
        for (size_t i = 0; i + 1 < c.steps.size(); ++i) step(c.steps[i]);
        // The single-frame row has no moment before its last step; it has to run both moves in
        // full within that step.
        if (c.steps.size() > 1) {
            EXPECT_EQ(node->getPositionX(), 100);
            EXPECT_NEAR(node->getPositionY(), c.yAfterAllButLast, 1e-3);
            EXPECT_EQ(running(), 1u);
        }
        step(c.steps.back());
        // Ten steps of 0.1f do not add up to exactly 1 in floating point, so the end must tolerate
        // rounding instead of needing one more frame.
        EXPECT_EQ(running(), 0u) << "a sequence of 0.5 s + 0.5 s is over after 1 s of steps";
        EXPECT_EQ(node->getPosition(), Vec2(100, 100));
        TearDown();
    }
}

TEST_F(ActionSequenceTest, InstantStepsFireAtTheirMoment) {
    std::vector<long> fired;
    auto mark = [&] { return CallFunc::create([&] { fired.push_back(frameCount()); }); };
    node->runAction(Sequence::create(mark(), DelayTime::create(1), mark(), DelayTime::create(0.5f), mark(), mark()));
    // The counter has moved on by one when call backs run in the next frame, and the first mark
    // fires in that frame's zero-time step.
    long start = frameCount() + 1;
    startFrame();
    EXPECT_EQ(fired, std::vector<long>{start});
    run(1);   // 60 frames
    EXPECT_EQ(fired, (std::vector<long>{start, start + 60})) << "fires in the frame where 1 s has passed";
    run(0.5);
    // Both final marks share one moment, 30 frames after the second mark, so they fire in the same
    // frame.
    EXPECT_EQ(fired, (std::vector<long>{start, start + 60, start + 90, start + 90}));
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionSequenceTest, StepsGetTheNodeWithItsStateAtTheirStart) {
    // Place, then a relative move: the move starts from the place, not from where the node was
    // when the sequence began. Hide and Show land in between.
    node->setPosition(0, 0);
    node->runAction(Sequence::create(DelayTime::create(0.5f), Place::create({-200, 600}), Hide::create(),
                                     MoveBy::create(0.5f, {1500, 0}), Show::create()));
    startFrame();
    // Four frames reach 0.5 s exactly. Place and Hide fire there and the move starts with no time
    // left over, which is why the position is still exactly (-200, 600).
    run(0.5, 0.125f);   // binary fractions: no leftover at the switch
    EXPECT_EQ(node->getPosition(), Vec2(-200, 600));
    EXPECT_FALSE(node->isVisible());
    run(0.25, 0.125f);
    // Half of the move is done: -200 + 750.
    EXPECT_EQ(node->getPositionX(), 550);
    run(0.25, 0.125f);
    EXPECT_EQ(node->getPosition(), Vec2(1300, 600));
    EXPECT_TRUE(node->isVisible());
}

struct HookCase {
    const char* name;
    // Gets the fixture so that its recorders write into that fixture's event list.
    std::function<Action*(ActionSequenceTest&)> make;
    double runFor;                          // seconds after the start frame
    std::function<void(Node*)> interrupt;   // then this (may be empty)
    // Frames counted from the start frame (0); -1 is runAction itself. A sequence starts its first
    // step on its own first step, a spawn or a repeat starts its actions together with itself.
    std::vector<std::string> expected;
};

// At 1/60 s a frame, 0.25 s is 15 frames and 0.5 s is 30. Where one run follows another, the stop
// and the next start share a frame, stop first. An interrupt comes between frames, so its stop
// carries the number of the last frame run, such as 36 after 0.6 s.
TEST_F(ActionSequenceTest, EveryStopHookRunsOncePerRun) {
    const HookCase cases[] = {
        {"finished sequence: each step stops as the next starts", [](auto& t) {
             return Sequence::create(t.rec(0.5f, "a"), t.rec(0.5f, "b"));
         }, 2, nullptr, {"a:start@0", "a:stop@30", "b:start@30", "b:stop@60"}},
        {"stopped with its node's actions", [](auto& t) {
             return Sequence::create(t.rec(0.5f, "a"), t.rec(0.5f, "b"));
         }, 0.25, [](Node* n) { n->stopAllActions(); }, {"a:start@0", "a:stop@15"}},
        {"node removed with cleanup", [](auto& t) {
             return Sequence::create(t.rec(0.5f, "a"), t.rec(0.5f, "b"));
         }, 0.75, [](Node* n) { n->removeFromParent(); }, {"a:start@0", "a:stop@30", "b:start@30", "b:stop@45"}},
        {"repeat: every run stopped", [](auto& t) { return Repeat::create(t.rec(0.25f, "a"), 3); }, 2, nullptr,
         {"a:start@-1", "a:stop@15", "a:start@15", "a:stop@30", "a:start@30", "a:stop@45"}},
        {"endless repeat stopped in its third run", [](auto& t) { return RepeatForever::create(t.rec(0.25f, "a")); },
         0.6, [](Node* n) { n->stopAllActions(); },
         {"a:start@-1", "a:stop@15", "a:start@15", "a:stop@30", "a:start@30", "a:stop@36"}},
        {"spawn: the shorter stops at its own end", [](auto& t) {
             return Spawn::create(t.rec(0.25f, "short"), t.rec(0.5f, "long"));
         }, 1, nullptr, {"short:start@-1", "long:start@-1", "short:stop@15", "long:stop@30"}},
        {"eased sequence stopped", [](auto& t) {
             // The sine in-out curve passes through one half at half time, so easing leaves the
             // switch at frame 30.
             return EaseSineInOut::create(Sequence::create(t.rec(0.5f, "a"), t.rec(0.5f, "b")));
         }, 0.8, [](Node* n) { n->stopAllActions(); }, {"a:start@0", "a:stop@30", "b:start@30", "b:stop@48"}},
        {"twice the speed", [](auto& t) {
             return Speed::create(Sequence::create(t.rec(0.5f, "a"), t.rec(0.5f, "b")), 2);
         }, 1, nullptr, {"a:start@0", "a:stop@15", "b:start@15", "b:stop@30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp does not empty the list, so the events of the row before would otherwise be
        // compared too.
        events.clear();
        // One row removes the node from its parent, and the node is still asked for its running
        // actions afterwards, so the test holds its own reference.
        RefPtr<Node> keep(node);
        node->runAction(c.make(*this));
        // Read after runAction and before the first frame, so a start recorded inside runAction
        // comes out as -1 and the start frame as 0.
        long base = frameCount();
        auto rebase = [&](std::vector<std::string> ev) {
            // Frame numbers relative to the start frame (the one right after runAction is 0).
            for (auto& e : ev) {
                auto at = e.find('@');
                // With base 7, "a:stop@38" becomes "a:stop@30", since 38 - 7 - 1 = 30.
                e = e.substr(0, at + 1) + std::to_string(std::stol(e.substr(at + 1)) - base - 1);
            }
            return ev;
        };
        startFrame();
        run(c.runFor);
        // Rows that finish by themselves pass nullptr, and calling an empty std::function throws.
        if (c.interrupt) c.interrupt(node);
        // One more second gives a second stop, or a step after the interrupt, the chance to show
        // up in the list.
        run(1);
        EXPECT_EQ(rebase(events), c.expected);
        EXPECT_EQ(running(), 0u);
        TearDown();
    }
}

TEST_F(ActionSequenceTest, RepeatRunsExactlyNTimesAndEndsInTheExactEndState) {
    // The steps cover a lap of exactly 15 frames, one that 0.07 s does not divide evenly, and a
    // single 10 s step that has to run all four laps and then stop.
    for (float dt : {1.0f / 60, 0.07f, 10.0f}) {
        SCOPED_TRACE(dt);
        SetUp();
        int calls = 0;
        node->setPosition(0, 0);
        node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.25f, {10.5f, 0}), CallFunc::create([&] { ++calls; })), 4));
        startFrame();
        while (running() > 0 && frameCount() < 1000) step(dt);
        EXPECT_EQ(calls, 4);
        // 4 * 10.5 is exact in float, so any time lost or counted twice between laps shows.
        EXPECT_EQ(node->getPositionX(), 42);
        TearDown();
    }
    // Finished at exactly the 60th frame of 1/60 s.
    SetUp();
    node->runAction(Repeat::create(MoveBy::create(0.25f, {1, 0}), 4));
    startFrame();
    // 59 frames, one short of the four laps of 15, so the repeat must still be running.
    run(59.0 / 60);
    EXPECT_EQ(running(), 1u);
    step(1.0f / 60);
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionSequenceTest, EndlessRepeatsNeverEndEvenInsideASequence) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(FiniteTimeAction*)> wrap;
    };
    // Each row wraps the same one-second lap. The -1 and the all-bits value are the same 32 bits,
    // and the spawn must outlive its one-second fade.
    const Case cases[] = {
        {"RepeatForever", [](FiniteTimeAction* a) { return RepeatForever::create(a); }},
        {"Repeat -1 after a delay", [](FiniteTimeAction* a) {
             // Hide comes after the endless repeat, so the node staying visible below proves that
             // the sequence never moved past it.
             return Sequence::create(DelayTime::create(0.5f), Repeat::create(a, -1), Hide::create());
         }},
        {"Repeat kRepeatForever", [](FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }},
        {"all bits set", [](FiniteTimeAction* a) { return Repeat::create(a, 0xffffffffu); }},
        {"in a spawn", [](FiniteTimeAction* a) { return Spawn::create(FadeOut::create(1), RepeatForever::create(a)); }},
        {"eased", [](FiniteTimeAction* a) { return EaseSineOut::create(RepeatForever::create(a)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int laps = 0;
        node->setPosition(0, 0);
        // The hint hand: there and back, then a lap is counted.
        node->runAction(c.wrap(Sequence::create(MoveTo::create(0.5f, {100, 0}), MoveTo::create(0.5f, {0, 0}),
                                                CallFunc::create([&] { ++laps; }))));
        startFrame();
        run(100.25);
        EXPECT_EQ(running(), 1u);
        // 100.25 s gives 100 laps, or 99 in the row that first waits 0.5 s. The eased row has to
        // fit the same range, so easing must not change the pace of an endless action.
        EXPECT_GE(laps, 99);
        EXPECT_LE(laps, 100);
        EXPECT_TRUE(node->isVisible());
        // Moves add changes to the position, so rounding left over from each lap could build up
        // and push x out of this range.
        EXPECT_GE(node->getPositionX(), 0);
        EXPECT_LE(node->getPositionX(), 100);
        TearDown();
    }
}

TEST_F(ActionSequenceTest, SpawnLastsAsLongAsItsLongestAction) {
    node->setPosition(0, 0);
    auto* spawn = Spawn::create(MoveBy::create(1, {100, 0}), FadeOut::create(0.5f), RotateBy::create(0.25f, 90));
    EXPECT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    startFrame();
    run(0.5);
    // The fade and the turn ended at 0.5 s and 0.25 s and must hold their end values while the
    // move goes on.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(running(), 1u);
    run(0.5);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionSequenceTest, EmptyNullAndRepeatedStepsAreHarmless) {
    size_t before = logCount();
    node->setPosition(0, 0);
    node->runAction(Sequence::create({}));
    node->runAction(Spawn::create(std::vector<FiniteTimeAction*>{}));
    node->runAction(Sequence::create({nullptr, MoveBy::create(0.1f, {1, 0}), nullptr}));
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Six calls above are given something empty or null, so one message for each is the least
    // expected; a call may log more.
    EXPECT_GE(logCount() - before, 6u);
    // One action object listed twice runs twice, one after the other.
    auto* m = MoveBy::create(0.1f, {10, 0});
    // Both entries share one object, so its second run must start from fresh state for the node to
    // move 20 in total.
    node->runAction(Sequence::create(m, m));
    // Zero repeats do nothing; zero-length actions repeated run all at once.
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 0));
    node->runAction(Repeat::create(CallFunc::create([&] { calls += 10; }), 3));
    step(1.0f / 60);
    // The repeat of zero would add ones and the other adds tens, so 30 means no call from the
    // first and three from the second, all in one step.
    EXPECT_EQ(calls, 30);
    run(0.5);
    EXPECT_EQ(running(), 0u);
    // 1 from the sequence with null steps and 20 from the move listed twice.
    EXPECT_EQ(node->getPositionX(), 21);
}

TEST_F(ActionSequenceTest, ARunningActionCannotBeStartedTwice) {
    auto* m = MoveBy::create(1, {10, 0});
    RefPtr<MoveBy> keep(m);   // the manager lets go of it when it finishes
    node->runAction(m);
    size_t before = logCount();
    node->runAction(m);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(m);
    // One message for the second start on the same node and one for the start on another node;
    // neither may disturb the run in progress.
    EXPECT_EQ(logCount() - before, 2u);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(running(other), 0u);
    // Once finished it may run again.
    startFrame();
    run(1);
    other->runAction(m);
    EXPECT_EQ(running(other), 1u);
}

}  // namespace
