// Property actions: exact end states, the zero-time first step, moves and jumps that keep what
// other code does to the node meanwhile, rotate-to the short way, zero durations, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "action_fixture.h"

using namespace engine;

namespace {

// Runs property actions on a node through the real frame loop and compares the node with the state
// each action should leave, both at the end and part way. A test sets the node up, hands it an
// action, spends one frame on the zero-time first step, then steps whole frames and reads the node
// back. The tests built on tables call SetUp and TearDown around each row, so a row gets a new
// node with the values set here. Checks use exact equality where the last frame has to write the
// final value itself, and a small tolerance where steps add up.
class ActionMotionTest : public enginetest::ActionFixture {
protected:
    void SetUp() override {
        // Has to come first: the base creates the node that the lines below change.
        ActionFixture::SetUp();
        // Values that do not round nicely, so that "exact" means exact.
        node->setPosition(0.1f, 0.7f);
        node->setRotation(33.3f);
        node->setScale(0.3f, 0.7f);
        node->setOpacity(77);
        // TintBy's expected colour rests on these values: 10 + 300 is cut to 255, 20 - 50 to 0,
        // and 30 + 1 gives 31.
        node->setColor({10, 20, 30});
    }
};

struct EndCase {
    const char* name;
    // Takes the duration as a parameter so that one row can be run at several lengths.
    std::function<FiniteTimeAction*(float d)> make;
    std::function<void(Node*)> check;
};

TEST_F(ActionMotionTest, EveryPropertyActionEndsExactlyOnItsLastFrame) {
    // The relative rows compute the expected value in float from SetUp's start values, such as
    // 0.1f + 10.3f, so that rounding matches and exact equality can hold.
    const EndCase cases[] = {
        {"MoveTo", [](float d) { return MoveTo::create(d, {123.4f, -56.7f}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(123.4f, -56.7f)); }},
        {"MoveBy", [](float d) { return MoveBy::create(d, {10.3f, -5.1f}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f + 10.3f, 0.7f - 5.1f)); }},
        {"JumpTo", [](float d) { return JumpTo::create(d, {300.3f, 20.9f}, 80, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300.3f, 20.9f)); }},
        {"JumpBy", [](float d) { return JumpBy::create(d, {-7.7f, 0}, 200, 1); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f - 7.7f, 0.7f)); }},
        {"ScaleTo", [](float d) { return ScaleTo::create(d, 1.7f, -0.4f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.7f); EXPECT_EQ(n->getScaleY(), -0.4f); }},
        {"ScaleBy", [](float d) { return ScaleBy::create(d, 3); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.3f * 3); EXPECT_EQ(n->getScaleY(), 0.7f * 3); }},
        {"RotateTo", [](float d) { return RotateTo::create(d, -6); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), -6); }},
        {"RotateBy", [](float d) { return RotateBy::create(d, 90.2f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 33.3f + 90.2f); }},
        {"FadeOut", [](float d) { return FadeOut::create(d); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeIn", [](float d) { return FadeIn::create(d); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeTo", [](float d) { return FadeTo::create(d, 41); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 41); }},
        {"TintTo", [](float d) { return TintTo::create(d, {5, 255, 5}); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(5, 255, 5)); }},
        {"TintBy clamps", [](float d) { return TintBy::create(d, 300, -50, 1); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 31)); }},
    };
    // Durations that frame steps of 1/60 s or 0.1 s do not add up to exactly in floating point.
    for (float d : {0.7f, 1.3f}) {
        for (float dt : {1.0f / 60.0f, 0.1f}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << " over " << d << " s in steps of " << dt);
                SetUp();
                node->runAction(c.make(d));
                startFrame();
                // Rounded, not truncated, because the quotient can land just below a whole number:
                // 0.7 s makes 42 frames of 1/60 s or 7 of 0.1 s, 1.3 s makes 78 or 13.
                long frames = std::lround(d / dt);
                // Stops one frame short, so that ending too early and ending too late show up as
                // separate failures.
                for (long i = 0; i < frames - 1; ++i) step(dt);
                EXPECT_EQ(running(), 1u) << "finished a frame early";
                step(dt);
                EXPECT_EQ(running(), 0u) << "not finished when its time was up";
                // Read after the action has left the node, so the final value must have been
                // written by the last step and must stay.
                c.check(node);
                TearDown();
            }
        }
    }
}

TEST_F(ActionMotionTest, FirstStepAfterStartCountsAsNoTime) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {60, 0}));
    step(1.0f / 60);
    EXPECT_EQ(node->getPositionX(), 0);
    step(1.0f / 60);
    // 60 units in 1 s is 1 unit for each frame of 1/60 s; the start frame added none.
    EXPECT_FLOAT_EQ(node->getPositionX(), 1);
    // Started from inside a frame (a call back), the same holds: it moves from the next frame on.
    Node* other = Node::create();
    scene->addChild(other);
    // The move begins while the manager is already stepping this frame, so other must still be at
    // 0 after it, whether or not its move gets a step there.
    node->runAction(CallFunc::create([other] { other->runAction(MoveBy::create(1, {60, 0})); }));
    step(1.0f / 60);
    EXPECT_EQ(other->getPositionX(), 0);
    step(1.0f / 60);
    EXPECT_FLOAT_EQ(other->getPositionX(), 1);
}

struct DragCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    Vec2 end;   // where the action alone would end, from (0, 0)
};

// An action that wrote absolute positions from its start would wipe out the drag on its next step.
// These have to add only their own change since the last step.
TEST_F(ActionMotionTest, MovesAndJumpsKeepWhatOtherCodeDoesToThePosition) {
    const DragCase cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, {100, 0}); }, {100, 0}},
        {"MoveTo", [] { return MoveTo::create(1, {100, 0}); }, {100, 0}},
        {"JumpBy", [] { return JumpBy::create(1, {100, 0}, 40, 2); }, {100, 0}},
        {"JumpTo", [] { return JumpTo::create(1, {100, 0}, 40, 3); }, {100, 0}},
        {"eased MoveTo", [] { return EaseBackInOut::create(MoveTo::create(1, {100, 0})); }, {100, 0}},
        {"MoveTo in a sequence", [] { return Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.8f, {100, 0})); },
         {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        node->setPosition(0, 0);
        node->runAction(c.make());
        startFrame();
        // Half way the rows are in different states: the two-hop jump is at a landing, the
        // three-hop jump is in the middle of its second hop at height 40, and the sequence is 0.3
        // s into its move.
        run(0.5);
        // A finger drags the node up by 50 while it moves; the drag stays.
        node->setPosition(node->getPosition() + Vec2(0, 50));
        run(0.5);
        EXPECT_EQ(running(), 0u);
        EXPECT_NEAR(node->getPositionX(), c.end.x + 0, 1e-4);
        // Only the 50 of the drag may remain; hop height that was in the position when the drag
        // came must be taken out again by the landing.
        EXPECT_NEAR(node->getPositionY(), c.end.y + 50, 1e-4);
        TearDown();
    }
}

TEST_F(ActionMotionTest, TwoMovesAtOnceAddUp) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {100, 0}));
    // Starts from (0, 0), so its own change is (0, 100). It adds that to y and must not pull x
    // back to 0 while the other move runs.
    node->runAction(MoveTo::create(0.5f, {0, 100}));
    startFrame();
    run(1);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-4);
}

TEST_F(ActionMotionTest, JumpsHopToTheirHeightBetweenLandings) {
    node->setPosition(0, 0);
    // Two hops in 1 s last 0.5 s each, so the peaks fall at 0.25 s and 0.75 s and the landings at
    // 0.5 s and 1 s.
    node->runAction(JumpBy::create(1, {0, 0}, 100, 2));
    startFrame();
    const float expectedY[] = {100, 0, 100, 0};   // at 0.25, 0.5, 0.75, 1.0 s
    for (float y : expectedY) {
        run(0.25, 0.05f);
        EXPECT_NEAR(node->getPositionY(), y, 1e-3);
    }
}

struct TurnCase {
    float from, to;
    float mid;   // the rotation half way, modulo 360
};

// Turning from -170 to 170 is 340 degrees one way and 20 the other, so half way is -180, the same
// direction as the 180 in the table.
TEST_F(ActionMotionTest, RotateToTakesTheShortWayAndEndsOnTheAngleAsked) {
    const TurnCase cases[] = {
        {3, -6, -1.5f},
        {350, 10, 0},      // across 0, not back through 180
        {10, 350, 0},
        {0, 180, 90},      // half a turn goes clockwise
        {720, 30, 15},     // whole turns in the start do not count
        {-170, 170, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SetUp();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        startFrame();
        run(0.5, 0.05f);
        // fmod keeps the sign of its first argument, so the difference lies between -360 and 360.
        // The two lines below fold it to within half a turn, which makes 359.9995 count as -0.0005
        // and pass.
        float mid = std::fmod(node->getRotation() - c.mid, 360.0f);
        if (mid > 180) mid -= 360;
        if (mid < -180) mid += 360;
        EXPECT_NEAR(mid, 0, 1e-3);
        run(0.5, 0.05f);
        // The number itself must match, not just the direction: 350 to 10 ends on 10, not 370.
        EXPECT_EQ(node->getRotation(), c.to);
        TearDown();
    }
}

// With no duration there is no fraction of time to compute, so the single zero-time step has to
// both apply the end state and finish the action. In the sequence, both children must do so within
// that one step.
TEST_F(ActionMotionTest, ZeroDurationActionsFinishOnTheirFirstStepWithTheEndState) {
    const EndCase cases[] = {
        {"MoveTo", [](float) { return MoveTo::create(0, {5, 6}); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 6)); }},
        {"JumpBy", [](float) { return JumpBy::create(0, {1, 1}, 50, 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f + 1, 0.7f + 1)); }},
        {"FadeIn", [](float) { return FadeIn::create(0); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"ScaleTo", [](float) { return ScaleTo::create(0, 2); }, [](Node* n) { EXPECT_EQ(n->getScaleY(), 2); }},
        {"RotateBy", [](float) { return RotateBy::create(0, 45); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 33.3f + 45); }},
        {"DelayTime", [](float) { return DelayTime::create(0); }, [](Node*) {}},
        {"Sequence of zeros", [](float) { return Sequence::create(FadeOut::create(0), TintTo::create(0, {1, 2, 3})); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); EXPECT_EQ(n->getColor(), Color3B(1, 2, 3)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        node->runAction(c.make(0));
        step(1.0f / 60);
        EXPECT_EQ(running(), 0u);
        c.check(node);
        TearDown();
    }
}

TEST_F(ActionMotionTest, BadDurationsAndCountsLogOnceAndActAsZero) {
    size_t before = logCount();
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(-1, {9, 9}));
    node->runAction(FadeOut::create(std::nanf("")));
    // Only the hop count is bad here, so the jump keeps its 0.1 s and its distance and just makes
    // no hops.
    node->runAction(JumpBy::create(0.1f, {1, 0}, 10, -3));
    // Counted before any frame is stepped, so the three messages come from creating or starting
    // the actions, not from stepping them.
    EXPECT_EQ(logCount() - before, 3u);
    step(1.0f / 60);
    EXPECT_EQ(node->getOpacity(), 0);
    run(0.1);
    EXPECT_EQ(running(), 0u);
    // The move adds (9, 9) in the first step and the jump adds (1, 0) over the next six frames.
    EXPECT_EQ(node->getPosition(), Vec2(10, 9));
}

TEST_F(ActionMotionTest, ReversesUndoAndClonesRunOnTheirOwn) {
    node->setPosition(0, 0);
    // The steps last 0.9 s, so forward and back take 1.8 s and fit in the 2 s run below. The tint
    // takes red from 10 to exactly 0, so clamping loses nothing and the reverse can restore it.
    auto* there = Sequence::create(MoveBy::create(0.3f, {30, 0}), ScaleBy::create(0.2f, 2), RotateBy::create(0.1f, 45),
                                   TintBy::create(0.1f, -10, -10, -10), JumpBy::create(0.2f, {0, 10}, 5, 1), Hide::create());
    RefPtr<FiniteTimeAction> keep(there);
    Node* twin = Node::create();
    scene->addChild(twin);
    // The twin needs a copy because one action object cannot run on two nodes at once.
    twin->runAction(there->clone());
    node->runAction(Sequence::create(there, there->reverse()));
    startFrame();
    run(2);
    EXPECT_EQ(running(), 0u);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    EXPECT_NEAR(node->getScaleX(), 0.3f, 1e-6);
    EXPECT_NEAR(node->getRotation(), 33.3f, 1e-4);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    // The reverse must turn Hide into Show as well as undo the changes in value.
    EXPECT_TRUE(node->isVisible());
    // The clone ran the forward half only, on its own node.
    EXPECT_EQ(twin->getPosition(), Vec2(30, 10));
    EXPECT_FALSE(twin->isVisible());
}

}  // namespace
