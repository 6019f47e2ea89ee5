/*
 * Runs the scene graph: nodes own their children, cache their local transform, pass lifecycle
 * events down the tree and draw themselves recursively. Setters only mark the transform or the
 * child order as stale; the work is done when nodeToParentTransform() or sortedChildren() next
 * needs it. Adding to a running node enters the child at once, while detaching exits it,
 * optionally cleans it up, unlinks it and leaves the release to the pool. Timers and actions live
 * in the stage's scheduler and action runner under the node's pointer, paused and resumed as the
 * node exits and enters.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace {
// One counter serves all parents, so arrival numbers are unique and later insertions or reorders
// compare higher.
uint64_t g_arrival = 0;
// Draw orders are comparable only between nodes drawn since the same resetDrawCounter() call.
uint32_t g_drawCounter = 0;

Scheduler& scheduler() { return *stage().scheduler; }
ActionRunner& actions() { return *stage().actions; }

// A node going away leaves no timer, action or touch handler behind (with none when nothing ever
// ran the stage).
void forgetEverythingOf(Node* n) {
    Stage& s = stage();
    if (s.scheduler) s.scheduler->unscheduleAll(n);
    if (s.actions) s.actions->removeAllActionsFromTarget(n);
    if (s.touches) s.touches->removeHandlersOf(n);
}
}  // namespace

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children hold no pointer back once we are gone.
    for (Node* c : children_) {
        // A child that someone else still retains outlives this node; with parent_ cleared it can
        // be added elsewhere, since addChild refuses a node that has a parent.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // Timers and actions normally went with cleanup(); a node deleted without one leaves nothing behind.
    forgetEverythingOf(this);
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    dirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    dirty_ = true;
}

// The size feeds the transform because the anchor is a fraction of it: anchor 0.5 on a width of
// 200 pivots at 100.
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    dirty_ = true;
}

// --- children ------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// The shorter forms forward to the longer ones, keeping the child's stored z-order and tag. A null
// child gets placeholder values here and is rejected in the three-argument form.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        logFormat("addChild: null child ignored");
        return;
    }
    if (child->parent_) {
        logFormat("addChild: node already has a parent; ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(child, zOrder);
    // Under a parent that is not running the child waits; the parent's own onEnter() will enter it
    // later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    // This reference is the parent's ownership; detachChild() or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->zOrder_ = z;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    reorderDirty_ = true;
}

void Node::detachChild(Node* child, bool doCleanup) {
    // The exit callbacks and cleanup run while the child is still linked, so they can still reach
    // getParent() and getScene().
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay registered but paused by onExit(), and go on when
    // the node enters again.
    if (doCleanup) child->cleanup();
    child->parent_ = nullptr;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    // Deleting now could pull the node out from under a caller still using it (a callback of its own);
    // the release pool drops the last reference at the end of the frame.
    child->autorelease();
}

void Node::removeChild(Node* child, bool doCleanup) {
    // The parent test makes removing the same child twice harmless and protects children of other
    // nodes.
    if (!child || child->parent_ != this) return;
    detachChild(child, doCleanup);
}

void Node::removeChildByTag(int tag, bool doCleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

// Calls detachChild() directly, so an override of removeChild() is not consulted. Rereading the
// list each round also takes out children added by exit callbacks.
void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.back(), true);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in the list's current order, so with
// duplicate tags the answer can change after a sort.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // With no parent there is nothing to sort; the value is kept for a later addChild(child).
        zOrder_ = z;
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // A reordered child counts as arriving now, so it draws on top of its new equals.
    child->arrival_ = ++g_arrival;
    child->zOrder_ = zOrder;
    reorderDirty_ = true;
}

const std::vector<Node*>& Node::sortedChildren() {
    if (reorderDirty_) {
        // Sorts the member list in place. For example (z 0, arrival 5), (z 0, arrival 3), (z -1,
        // arrival 9) becomes (-1, 9), (0, 3), (0, 5).
        std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
            if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
            return a->arrival_ < b->arrival_;
        });
        reorderDirty_ = false;
    }
    return children_;
}

// --- coordinates ---------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    // The cache members are mutable so that this const getter can refresh them; anything that
    // changes an input below must set dirty_.
    if (!dirty_) return cachedTransform_;
    Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Adding the anchor offset here cancels its subtraction below when unscaled and unrotated:
    // size 200 with anchor 0.5 at position 0 gives x = 100 and tx = 100 - 100 = 0.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    // Clockwise degrees: a positive rotation turns +x toward -y.
    float r = -degToRad(rotation_);
    float cr = std::cos(r), sr = std::sin(r);
    Affine t;
    t.a = cr * scaleX_;
    t.b = sr * scaleX_;
    t.c = -sr * scaleY_;
    t.d = cr * scaleY_;
    // Chosen so that the anchor point lands exactly on (x, y). With x = 100, ap.x = 100 and scale
    // 2, tx is -100: the local span 0..200 maps to -100..300 and its centre stays at 100.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    cachedTransform_ = t;
    dirty_ = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- lifecycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before anything else so that actions and timers started from here on are not added
    // paused, and children added by callbacks enter through addChild().
    running_ = true;
    resume();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    // The references keep removed siblings alive during the loop; the tests skip those that left
    // and those addChild() has already entered.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

// Recurses through the whole subtree, so descendants of a removed node also lose their actions,
// timers and touch handlers.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    stage().touches->removeHandlersOf(this);
    for (Node* c : children_) c->cleanup();
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor need not be a scene; a detached branch yields null here.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Started on a node that is not running, the action is added paused and begins when onEnter()
    // resumes the node.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { if (action) actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

// --- timers --------------------------------------------------------------------------------

void Node::scheduleKeyed(const std::string& key, std::function<void(float)> cb, float interval, unsigned repeat,
                         float delay) {
    scheduler().schedule(this, key, std::move(cb), interval, repeat, delay, !running_);
}

void Node::unscheduleKeyed(const std::string& key) { scheduler().unschedule(this, key); }
bool Node::isScheduledKeyed(const std::string& key) const { return scheduler().isScheduled(this, key); }

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to this node, so it must be gone before the node is; the
    // destructor unschedules it at the latest.
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAll(this); }

// Affects this node alone; children are paused by their own onExit().
void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------------------

void Node::resetDrawCounter() { g_drawCounter = 0; }

void Node::visit(Renderer& renderer, const VisitState& state) {
    if (!visible_) return;
    // Integer product scaled back to 0..255: 128 under a parent opacity of 128 gives 16384 / 255 =
    // 64.
    displayedOpacity_ = uint8_t(unsigned(opacity_) * state.parentOpacity / 255);
    displayedColor_ = {uint8_t(unsigned(color_.r) * state.parentColor.r / 255),
                       uint8_t(unsigned(color_.g) * state.parentColor.g / 255),
                       uint8_t(unsigned(color_.b) * state.parentColor.b / 255)};
    VisitState child;
    child.parentToWorld = state.parentToWorld * nodeToParentTransform();
    // With cascading off the children start again from 255, so a fade higher up the tree stops at
    // this node too.
    child.parentOpacity = cascadeOpacity_ ? displayedOpacity_ : 255;
    child.parentColor = cascadeColor_ ? displayedColor_ : Color3B::white();

    const auto& kids = sortedChildren();
    size_t i = 0;
    // Children with negative z-order go behind the node: for z-orders -1, 0 and 2 the order is -1,
    // the node itself, 0, 2.
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(renderer, child);
    drawOrder_ = ++g_drawCounter;
    draw(renderer, child.parentToWorld);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, child);
}

}  // namespace engine
