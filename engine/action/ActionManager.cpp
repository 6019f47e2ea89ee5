#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// One node's actions in the order they were started. While the manager updates, removed actions
// leave a null hole so that indices stay valid for the loop; sweep() closes the holes afterwards.
struct ActionManager::Entry {
    Node* target = nullptr;
    std::vector<Action*> actions;   // each retained once by the list
    bool paused = false;
};

namespace {

// Runs the stop hook of an action that left a list (unless it already ran) and drops the list's
// reference. Bookkeeping is finished before this: a stop hook may call back into the manager.
void finishRemoved(Action* a) {
    if (a->isRunning()) a->stop();
    a->release();
}

}  // namespace

ActionManager::~ActionManager() {
    // Dropping the last references may destroy nodes held by callbacks, whose destructors call
    // back in here: empty the tables first so that those calls find nothing. No stop hooks run at
    // this point: the services they might use may already be gone.
    auto entries = std::move(entries_);
    entries_.clear();
    order_.clear();
    for (auto& [target, e] : entries) {
        for (Action* a : e->actions)
            if (a) a->release();
        delete e;
    }
}

ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
    auto it = entries_.find(target);
    return it == entries_.end() ? nullptr : it->second;
}

ActionManager::Entry* ActionManager::makeEntry(Node* target, bool paused) {
    auto* e = new Entry;
    e->target = target;
    e->paused = paused;
    entries_[target] = e;
    order_.push_back(target);
    return e;
}

void ActionManager::eraseEntry(const Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    delete it->second;
    entries_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), target));
}

Action* ActionManager::takeOut(Entry* e, size_t i) {
    Action* a = e->actions[i];
    if (updating_) {
        e->actions[i] = nullptr;
    } else {
        e->actions.erase(e->actions.begin() + ptrdiff_t(i));
        if (e->actions.empty() && !e->paused) eraseEntry(e->target);
    }
    return a;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        logFormat("ActionManager: addAction without %s ignored", action ? "a target" : "an action");
        return;
    }
    if (action->isRunning()) {
        logFormat("ActionManager: action is already running (on a node or inside another action); ignored");
        return;
    }
    Entry* e = entryFor(target);
    if (!e) {
        e = makeEntry(target, paused);
    } else {
        // The target may still be listed with nothing left (removed while updating): same node
        // or a new one at the same address, it takes the caller's target.
        e->target = target;
        if (paused) e->paused = true;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = entryFor(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    finishRemoved(takeOut(e, size_t(it - e->actions.begin())));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = entryFor(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            finishRemoved(takeOut(e, i));
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = entryFor(target);
    if (!e) return;
    std::vector<Action*> removed;
    if (updating_) {
        // Keep the entry (the update loop may be inside it); holes only.
        for (Action*& a : e->actions) {
            if (a) removed.push_back(a);
            a = nullptr;
        }
        e->paused = false;
    } else {
        removed = std::move(e->actions);
        eraseEntry(target);
    }
    for (Action* a : removed) finishRemoved(a);
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    targets.reserve(order_.size());
    for (const Node* t : order_) targets.push_back(const_cast<Node*>(t));
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = entryFor(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = entryFor(target);
    if (!e) return 0;
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* e = entryFor(target);
    return e && e->paused;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    // Remembered even without actions, so an action run later on a paused node waits too.
    Entry* e = entryFor(target);
    if (!e) e = makeEntry(target, true);
    e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Entry* e = entryFor(target);
    if (!e) return;
    e->paused = false;
    if (!updating_ && e->actions.empty()) eraseEntry(target);
}

size_t ActionManager::actionCount() const {
    size_t n = 0;
    for (auto& [target, e] : entries_) n += numberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::update(float dt) {
    if (updating_) {
        logFormat("ActionManager: update called from inside an action; ignored");
        return;
    }
    updating_ = true;
    // Indices, not iterators: targets and actions added during the loop are appended and get
    // their first step this frame; removed ones leave holes.
    for (size_t ti = 0; ti < order_.size(); ++ti) {
        Entry* e = entryFor(order_[ti]);
        if (!e || e->paused) continue;
        bool any = std::any_of(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; });
        // A node destroyed during this update has left only holes: never touch it.
        if (!any) continue;
        // The node stays alive while its actions run, even if one of them drops its last owner.
        RefPtr<Node> keepTarget(e->target);
        for (size_t i = 0; i < e->actions.size() && !e->paused; ++i) {
            Action* a = e->actions[i];
            if (!a) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            if (e->actions[i] == a && a->isDone()) finishRemoved(takeOut(e, i));
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    std::vector<const Node*> empty;
    for (const Node* t : order_) {
        Entry* e = entryFor(t);
        if (!e) continue;
        std::erase(e->actions, nullptr);
        if (e->actions.empty() && !e->paused) empty.push_back(t);
    }
    for (const Node* t : empty) eraseEntry(t);
}

}  // namespace engine
