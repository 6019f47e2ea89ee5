/*
 * Keeps a record for each finger that is down and carries its events to handlers and layers. An
 * event updates the records first, then goes to the claiming handlers, and touches that no handler
 * swallowed go on to the layers. Handlers that claim a touch when it begins are the ones told of
 * its later phases. Callbacks may remove handlers or reset the dispatcher, so the code looks
 * records up again by id and retains what it still needs. Records are dropped once an end or
 * cancel has been delivered.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace engine {

// A beginning touch has start, previous and current at the same point, so its first delta is zero.
// Later calls shift current into previous and leave the start alone.
void Touch::setTouchInfo(int id, const Vec2& view, const Vec2& world, bool begin) {
    id_ = id;
    if (begin) {
        viewStart_ = viewPrevious_ = viewLocation_ = view;
        start_ = previous_ = location_ = world;
    } else {
        viewPrevious_ = viewLocation_;
        previous_ = location_;
        viewLocation_ = view;
        location_ = world;
    }
}

int TouchDispatcher::addClaimingHandler(ClaimingHandler handler) {
    // Numbers only count up here, so an id left in a touch's list of claimers does not come to
    // mean a newer handler.
    int id = nextId_++;
    handlers_[id] = std::move(handler);
    return id;
}

void TouchDispatcher::removeClaimingHandler(int id) { handlers_.erase(id); }

void TouchDispatcher::removeHandlersOf(Node* node) {
    for (auto it = handlers_.begin(); it != handlers_.end();) {
        if (it->second.node == node) it = handlers_.erase(it);
        else ++it;
    }
}

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// Drops each record without telling handlers or layers; cancelAll() is the call that tells them.
void TouchDispatcher::reset() {
    for (auto& [id, a] : touches_) a.touch->release();
    touches_.clear();
    firstFinger_.reset();
}

// Touches that some handler claimed stay, so their claimers still hear them end. The others go
// silently, and the single-touch slot is freed if its finger was among them.
void TouchDispatcher::forgetUnclaimed() {
    std::vector<int> ids;
    for (auto& [id, a] : touches_)
        if (a.claimers.empty()) ids.push_back(id);
    forgetTouches(ids);
    if (firstFinger_ && !touches_.count(*firstFinger_)) firstFinger_.reset();
}

void TouchDispatcher::cancelAll(Node* scene) {
    // The ids are copied because handlers run while the touches are being cancelled, and the
    // records are erased at the end.
    std::vector<int> ids;
    for (auto& [id, a] : touches_) ids.push_back(id);
    cancelTouches(ids, scene);
}

// With a null scene nobody is told, but the records still go. Claimers hear the cancel even while
// the dispatcher is disabled; layers hear it only when it is enabled.
void TouchDispatcher::cancelTouches(const std::vector<int>& ids, Node* scene) {
    if (ids.empty()) return;
    // Where each finger last was: its record is not moved.
    if (scene) {
        // Holds the scene, since a callback may drop the last other reference to it while its
        // nodes are still being walked.
        RefPtr<Node> keepScene(scene);
        std::vector<Node*> order;
        drawingOrder(scene, order);
        TouchSet forLayers = offerToClaimingHandlers(TouchPhase::Cancelled, ids, order);
        if (enabled_ && !forLayers.empty()) deliverToLayers(TouchPhase::Cancelled, forLayers, order);
    }
    forgetTouches(ids);
    if (firstFinger_ && !touches_.count(*firstFinger_)) firstFinger_.reset();
}

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Point>& event,
                               const std::function<Vec2(Vec2)>& toWorld, Node* scene) {
    // One point per finger: a finger named twice in one event is where it was named last.
    std::vector<Point> points;
    for (const Point& p : event) {
        auto same = std::find_if(points.begin(), points.end(), [&](const Point& q) { return q.id == p.id; });
        // The later point takes the earlier one's place, so the order of fingers stays that of
        // first mention.
        if (same != points.end()) *same = p;
        else points.push_back(p);
    }
    if (phase == TouchPhase::Began) {
        // A finger that goes down again without having ended: whoever has its old touch hears
        // that it was cancelled before the new one begins.
        std::vector<int> again;
        for (const Point& p : points)
            if (touches_.count(p.id)) again.push_back(p.id);
        // Must come before fingersToDeliver(): it also frees the single-touch slot, which lets the
        // same finger be picked again.
        cancelTouches(again, scene);
    }
    std::vector<int> ids = updateTouchRecords(phase, fingersToDeliver(phase, points), toWorld);
    if (scene && !ids.empty()) {
        RefPtr<Node> keepScene(scene);
        std::vector<Node*> order;
        drawingOrder(scene, order);
        TouchSet forLayers = offerToClaimingHandlers(phase, ids, order);
        if (enabled_ && !forLayers.empty()) deliverToLayers(phase, forLayers, order);
    }
    // Records go only after delivery, because the handlers and layers are given the Touch objects
    // they own.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) forgetTouches(ids);
}

// In single-touch mode, if finger 5 is down and finger 8 follows, 8 is dropped. When 5 lifts the
// slot empties, but 8 stays ignored until it goes down anew with no touch recorded.
std::vector<TouchDispatcher::Point> TouchDispatcher::fingersToDeliver(TouchPhase phase, const std::vector<Point>& points) {
    if (multiTouch_) return points;
    // Single touch: only the finger that went down first while none was down counts.
    std::vector<Point> pts;
    for (const Point& p : points) {
        if (phase == TouchPhase::Began && !firstFinger_ && touches_.empty()) firstFinger_ = p.id;
        if (firstFinger_ && p.id == *firstFinger_) pts.push_back(p);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        if (!pts.empty()) firstFinger_.reset();
    return pts;
}

std::vector<int> TouchDispatcher::updateTouchRecords(TouchPhase phase, const std::vector<Point>& pts,
                                                     const std::function<Vec2(Vec2)>& toWorld) {
    // Records are updated before any handler runs, so handlers see current positions.
    std::vector<int> ids;
    // Returns the ids that handlers should hear about. A move or end for a finger with no record
    // is left out.
    for (const Point& p : pts) {
        Vec2 world = p.world ? *p.world : toWorld(p.view);
        auto it = touches_.find(p.id);
        if (!finite(p.view) || !finite(world)) {
            // A point that is not finite: no finger goes down or moves there; a finger that lifts
            // there still ends, where it last was.
            bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
            if (ends && it != touches_.end()) ids.push_back(p.id);
            continue;
        }
        if (phase == TouchPhase::Began) {
            if (it != touches_.end()) {  // cancelled in dispatch(); a record left all the same starts over
                it->second.touch->release();
                touches_.erase(it);
            }
            // The record owns this reference, which forgetTouches() or reset() releases.
            auto* t = new Touch();
            t->setTouchInfo(p.id, p.view, world, true);
            touches_[p.id] = Active{t, {}, false};
            ids.push_back(p.id);
        } else if (it != touches_.end()) {
            it->second.touch->setTouchInfo(p.id, p.view, world, false);
            ids.push_back(p.id);
        }
    }
    return ids;
}

std::vector<int> TouchDispatcher::claimingHandlersInOrder(const std::vector<Node*>& order) {
    // Handlers of running nodes in this scene: priority first, then the front-most node first.
    std::unordered_map<const Node*, size_t> rank;
    // A later place in the drawing order means further to the front, hence the greater rank
    // winning below.
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<int> active;
    for (auto& [hid, h] : handlers_)
        if (h.node && h.node->isRunning() && rank.count(h.node)) active.push_back(hid);
    // Lower numbers go first: priority 0 comes before 1 wherever the nodes lie, and at equal
    // priority rank 9 comes before rank 4. Two handlers of one node with equal priority have no
    // fixed order, as std::sort is not stable.
    std::sort(active.begin(), active.end(), [&](int a, int b) {
        const auto& ha = handlers_[a];
        const auto& hb = handlers_[b];
        if (ha.priority != hb.priority) return ha.priority < hb.priority;
        return rank[ha.node] > rank[hb.node];
    });
    return active;
}

// Returns the touches the layers may still have. A new touch is offered to the handlers in order;
// any other phase goes only to those that claimed it. Swallowing is remembered in the record, so
// layers miss the later phases too.
TouchSet TouchDispatcher::offerToClaimingHandlers(TouchPhase phase, const std::vector<int>& ids,
                                                 const std::vector<Node*>& order) {
    std::vector<int> active = claimingHandlersInOrder(order);
    TouchSet forLayers;
    for (int id : ids) {
        auto it = touches_.find(id);
        if (it == touches_.end()) continue;
        // Keeps the touch alive through the callbacks even if one of them resets the dispatcher
        // and releases the record's reference.
        RefPtr<Touch> touch(it->second.touch);
        if (phase == TouchPhase::Began) letHandlersClaim(id, touch.get(), active);
        else tellClaimers(phase, it->second.claimers, touch.get());
        auto again = touches_.find(id);  // a handler may have reset the dispatcher
        if (again != touches_.end() && !again->second.swallowed) forLayers.push_back(again->second.touch);
    }
    return forLayers;
}

// A touch can gather several claimers until one that swallows ends the search. A swallowing
// handler at priority 0 that claims therefore hides the touch from a scroll view at priority 1,
// while one that does not swallow shares it.
void TouchDispatcher::letHandlersClaim(int id, Touch* touch, const std::vector<int>& active) {
    for (int hid : active) {
        // Looked up by id each time, as an earlier handler may have removed this one.
        auto h = handlers_.find(hid);
        if (h == handlers_.end() || !h->second.began) continue;
        if (!enabled_ && !h->second.duringTransitions) continue;
        // Read before the call, because h may be invalid once the handler has run.
        bool swallows = h->second.swallows;
        auto began = h->second.began;  // copy: the handler may remove itself
        if (!began(touch)) continue;
        // The callback may have dropped the touch, and then there is no record to add a claim to.
        auto a = touches_.find(id);
        if (a == touches_.end()) return;
        a->second.claimers.push_back(hid);
        if (swallows) {
            a->second.swallowed = true;
            return;
        }
    }
}

// The list is taken by value because a callback may erase the record that holds it. enabled_ is
// not checked, so a handler that claimed a touch still hears it end while the dispatcher is
// disabled.
void TouchDispatcher::tellClaimers(TouchPhase phase, std::vector<int> claimers, Touch* touch) {
    for (int hid : claimers) {
        auto h = handlers_.find(hid);
        if (h == handlers_.end()) continue;
        std::function<void(Touch*)> fn = phase == TouchPhase::Moved   ? h->second.moved
                                         : phase == TouchPhase::Ended ? h->second.ended
                                                                      : h->second.cancelled;
        if (fn) fn(touch);
    }
}

void TouchDispatcher::deliverToLayers(TouchPhase phase, const TouchSet& forLayers, const std::vector<Node*>& order) {
    // Retains the touches for the whole round, since one layer's callback may cause their records
    // to be released before the next layer is called.
    std::vector<RefPtr<Touch>> hold(forLayers.begin(), forLayers.end());
    // Front-most layer first; a layer switched off or removed by an earlier one is skipped.
    std::vector<RefPtr<Layer>> layers;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* layer = dynamic_cast<Layer*>(*it);
        if (layer && layer->isTouchEnabled() && layer->isRunning()) layers.emplace_back(layer);
    }
    // Each layer gets the full set of touches; a layer has no way to keep them from those behind
    // it.
    for (auto& layer : layers) {
        if (!layer->isTouchEnabled() || !layer->isRunning()) continue;
        switch (phase) {
            case TouchPhase::Began: layer->onTouchesBegan(forLayers); break;
            case TouchPhase::Moved: layer->onTouchesMoved(forLayers); break;
            case TouchPhase::Ended: layer->onTouchesEnded(forLayers); break;
            case TouchPhase::Cancelled: layer->onTouchesCancelled(forLayers); break;
        }
    }
}

void TouchDispatcher::forgetTouches(const std::vector<int>& ids) {
    for (int id : ids) {
        auto it = touches_.find(id);
        // An id may already be gone if a callback reset the dispatcher, so it is skipped rather
        // than released twice.
        if (it == touches_.end()) continue;
        it->second.touch->release();
        touches_.erase(it);
    }
}

void TouchDispatcher::dispatchBack(Node* scene) {
    if (!enabled_ || !scene) return;
    RefPtr<Node> keep(scene);
    std::vector<Node*> order;
    drawingOrder(scene, order);
    // Gathered and retained before any callback, then checked again before each call, because one
    // layer's onKeyBack() may remove or switch off another. Every layer that still qualifies hears
    // the key, front-most first.
    std::vector<RefPtr<Layer>> layers;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* layer = dynamic_cast<Layer*>(*it);
        if (layer && layer->isKeypadEnabled() && layer->isRunning()) layers.emplace_back(layer);
    }
    for (auto& layer : layers)
        if (layer->isKeypadEnabled() && layer->isRunning()) layer->onKeyBack();
}

}  // namespace engine
