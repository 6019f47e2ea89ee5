// Runs the actions of every node: steps them each frame, removes finished ones (calling their
// stop hook once), pauses and resumes them with their node.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/scene/Stage.h"

namespace engine {

class Action;
class Node;

class ActionManager : public ActionRunner {
public:
    ~ActionManager() override;
    // Starts `action` on `target` (retained until it finishes or is removed).
    void addAction(Action* action, Node* target, bool paused) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsFromTarget(Node* target) override;
    // Stops and drops every action of every target (a director reset).
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const override;
    size_t numberOfRunningActionsInTarget(const Node* target) const override;
    bool isTargetPaused(const Node* target) const;
    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    // Steps every running action by dt.
    void update(float dt);
    size_t actionCount() const;

private:
    struct Entry;
    Entry* entryFor(const Node* target) const;
    Entry* makeEntry(Node* target, bool paused);
    void eraseEntry(const Node* target);
    // Takes action i out of an entry's list (a hole while updating) without running its stop hook.
    Action* takeOut(Entry* e, size_t i);
    // Drops finished and removed actions and entries left empty (after an update).
    void sweep();
    std::unordered_map<const Node*, Entry*> entries_;
    std::vector<const Node*> order_;   // targets in the order they first ran an action
    bool updating_ = false;
};

}  // namespace engine
