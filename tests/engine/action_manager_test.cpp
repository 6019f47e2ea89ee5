// The action manager: insertion order, removal and stopping from inside call backs, nodes that
// are removed or destroyed while their actions run, paused targets, tags.
#include <gtest/gtest.h>

#include <string>

#include "action_fixture.h"

using namespace engine;

namespace {

class ActionManagerTest : public enginetest::ActionFixture {
protected:
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionManagerTest, ActionsRunInTheOrderTheyWereStarted) {
    std::string order;
    Node* second = addNode();
    auto say = [&](char c) { return CallFunc::create([&order, c] { order += c; }); };
    second->runAction(say('c'));
    node->runAction(say('a'));
    second->runAction(say('d'));
    node->runAction(say('b'));
    step(1.0f / 60);
    // Nodes in the order of their first action, each node's actions in the order started.
    EXPECT_EQ(order, "cdab");
}

TEST_F(ActionManagerTest, ARemovedNodesActionsStopAndNeverTouchItAgain) {
    std::vector<std::string> events;
    RefPtr<Node> keep(node);
    node->setPosition(0, 0);
    int late = 0;
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(Sequence::create(enginetest::HookRecorder::create(1, "rec", &events),
                                     CallFunc::create([&] { ++late; })));
    node->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), CallFunc::create([&] { ++late; })));
    startFrame();
    run(0.5);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(running(), 0u);
    Vec2 at = node->getPosition();
    EXPECT_NEAR(at.x, 50, 1e-3);
    run(2);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_EQ(late, 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].substr(0, 8), "rec:stop");
    // Back in the scene the node starts afresh: the old actions are gone for good.
    scene->addChild(node);
    run(1);
    EXPECT_EQ(node->getPosition(), at);
}

TEST_F(ActionManagerTest, AnActionStoppedFromAnotherActionsCallBackIsSafe) {
    node->setPosition(0, 0);
    auto* earlier = MoveBy::create(1, {100, 0});
    auto* later = MoveBy::create(1, {0, 100});
    Action* self = nullptr;
    node->runAction(earlier);
    self = node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
        node->stopAction(earlier);   // already stepped this frame
        node->stopAction(later);     // not yet stepped this frame
        node->stopAction(self);      // the one calling back
    }), MoveBy::create(1, {-1000, -1000})));
    node->runAction(later);
    startFrame();
    run(0.5);
    EXPECT_EQ(running(), 0u);
    Vec2 at = node->getPosition();
    EXPECT_NEAR(at.x, 50, 1e-3);
    EXPECT_NEAR(at.y, 100.0f * (29.0f / 60) / 1, 1e-3) << "the later move must not step in the frame it was stopped";
    run(1);
    EXPECT_EQ(node->getPosition(), at);
}

TEST_F(ActionManagerTest, StoppingAllActionsFromACallBackIsSafeAndNewOnesStillRun) {
    node->setPosition(0, 0);
    Node* other = addNode();
    int calls = 0;
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
        ++calls;
        node->stopAllActions();
        other->stopAllActions();
        node->runAction(MoveBy::create(0.5f, {0, 30}));   // started inside the frame
    }), CallFunc::create([&] { calls += 100; })));
    node->runAction(RotateBy::create(1, 90));
    other->runAction(FadeOut::create(1));
    startFrame();
    run(0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(running(), 1u);
    EXPECT_EQ(running(other), 0u);
    EXPECT_EQ(node->getPositionY(), 0) << "a new action's first step counts as no time";
    run(0.5);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionManagerTest, ANodeDestroyedWhileItsActionsRunIsLetGo) {
    // A node outside any scene, running because it was resumed by hand, owned only here; its own
    // call back drops the last reference, and another node's action destroys a second one.
    Node* loner = Node::create();
    loner->retain();
    ReleasePool::instance().drain();   // now only our reference is left
    Node* victim = Node::create();
    victim->retain();
    ReleasePool::instance().drain();
    int after = 0;
    loner->runAction(Sequence::create(CallFunc::create([&] { loner->release(); }), MoveBy::create(1, {1, 1}),
                                      CallFunc::create([&] { ++after; })));
    node->runAction(CallFunc::create([&] { victim->release(); }));
    victim->runAction(Repeat::create(MoveBy::create(0.1f, {1, 0}), 100));
    victim->runAction(CallFunc::create([&] { ++after; }));
    loner->resume();
    victim->resume();
    step(1.0f / 60);
    run(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Director::instance().getActionManager().actionCount(), 0u);
}

TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheRunningSceneWaitUntilItEnters) {
    Node* later = Node::create();
    RefPtr<Node> keep(later);   // not in any scene yet: only this holds it
    later->runAction(MoveBy::create(1, {60, 0}));
    EXPECT_EQ(later->getNumberOfRunningActions(), 1u);
    run(1);
    EXPECT_EQ(later->getPositionX(), 0);
    scene->addChild(later);
    startFrame();
    run(0.5);
    EXPECT_NEAR(later->getPositionX(), 30, 1e-3);
    // Paused by hand in the running scene: it holds, then carries on where it was.
    later->pause();
    run(1);
    EXPECT_NEAR(later->getPositionX(), 30, 1e-3);
    later->runAction(FadeOut::create(0));   // started while paused: waits too
    run(0.1);
    EXPECT_EQ(later->getOpacity(), 255);
    later->resume();
    step(1.0f / 60);
    EXPECT_EQ(later->getOpacity(), 0);
    run(0.5);
    EXPECT_EQ(later->getPositionX(), 60);
    EXPECT_EQ(later->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    auto* a = MoveBy::create(1, {1, 0});
    auto* b = FadeOut::create(1);
    a->setTag(7);
    b->setTag(7);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);   // the first with the tag
    EXPECT_EQ(node->getActionByTag(7), b);
    EXPECT_EQ(running(), 1u);
    EXPECT_FALSE(a->isRunning());
    node->stopActionByTag(7);
    node->stopActionByTag(7);   // nothing left: no effect
    EXPECT_EQ(running(), 0u);
}

}  // namespace
