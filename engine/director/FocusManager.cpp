#include "engine/director/FocusManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/director/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/director/FocusRing.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"

namespace engine {

namespace {

// A press waits at least this long, and at most the longer one, for what it started to settle.
constexpr float kSettleMin = 0.25f;
constexpr float kSettleMax = 6.0f;

Vec2 centreOf(const Node* n) {
    Rect b = n->getWorldBoundingBox();
    return {b.getMidX(), b.getMidY()};
}

bool inWindow(Vec2 c) {
    Size win = Director::instance().getWinSize();
    return c.x >= 0 && c.x <= win.width && c.y >= 0 && c.y <= win.height;
}

// The nearest scroll view around `n` that clips what it holds.
ScrollView* clippingView(const Node* n) {
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(const_cast<Node*>(p)); sv && sv->isClippingToBounds()) return sv;
    return nullptr;
}

bool inView(const ScrollView* sv, Vec2 world) {
    Vec2 local = sv->convertToNodeSpace(world);
    Size size = sv->getViewSize();
    return local.x >= 0 && local.x <= size.width && local.y >= 0 && local.y <= size.height;
}

// Shown in the window now: its centre inside it and inside every scroll view's window around it.
bool onScreen(const Node* n) {
    Vec2 c = centreOf(n);
    if (!inWindow(c)) return false;
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (auto* sv = dynamic_cast<const ScrollView*>(p); sv && sv->isClippingToBounds() && !inView(sv, c)) return false;
    return true;
}

// Off screen only because a scroll view (itself shown) has it scrolled away: scrolling brings it in.
bool scrolledAway(const Node* n) {
    ScrollView* sv = clippingView(n);
    return sv && onScreen(sv);
}

// Slides the content of the scroll view around `n` so that `n` comes to the middle of its window
// (at once when `now`).
void scrollIntoView(Node* n, bool now = false) {
    ScrollView* sv = clippingView(n);
    if (!sv) return;
    Vec2 local = sv->convertToNodeSpace(centreOf(n));
    Size size = sv->getViewSize();
    Vec2 shift(size.width / 2 - local.x, size.height / 2 - local.y);
    if (sv->getDirection() == ScrollView::Direction::Vertical) shift.x = 0;
    if (sv->getDirection() == ScrollView::Direction::Horizontal) shift.y = 0;
    sv->setContentOffset(sv->getContentOffset() + shift, !now);
}

bool hasArea(const Node* n) {
    Rect b = n->getWorldBoundingBox();
    return b.size.width > 0.5f && b.size.height > 0.5f && std::isfinite(b.origin.x) && std::isfinite(b.origin.y);
}


bool inside(const Node* n, const Node* container) {
    for (const Node* p = n; p; p = p->getParent())
        if (p == container) return true;
    return false;
}

// A menu item a finger could press now: enabled in an enabled menu, shown.
bool pressableItem(Node* n) {
    auto* item = dynamic_cast<MenuItem*>(n);
    if (!item || !item->isEnabled() || item->getOpacity() == 0) return false;
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    return menu && menu->isEnabled();
}

// Shown now: a hit area (an invisible sprite over a picture) by its parents alone.
bool shownNow(const Node* n, bool hitArea) {
    return hitArea ? !n->getParent() || n->getParent()->isVisibleInTree() : n->isVisibleInTree();
}

// Rows top to bottom, each left to right.
void readingOrder(std::vector<Node*>& v) {
    std::stable_sort(v.begin(), v.end(), [](Node* a, Node* b) { return centreOf(a).y > centreOf(b).y; });
    std::vector<Node*> out;
    for (size_t i = 0; i < v.size();) {
        Rect first = v[i]->getWorldBoundingBox();
        size_t j = i + 1;
        while (j < v.size()) {
            Rect r = v[j]->getWorldBoundingBox();
            float tolerance = std::clamp(0.5f * std::min(first.size.height, r.size.height), 16.0f, 120.0f);
            if (first.getMidY() - r.getMidY() > tolerance) break;
            ++j;
        }
        std::stable_sort(v.begin() + long(i), v.begin() + long(j),
                         [](Node* a, Node* b) { return centreOf(a).x < centreOf(b).x; });
        i = j;
    }
}

}  // namespace

FocusManager& focus() { return Director::instance().getFocus(); }

void FocusManager::setMode(AccessMode mode) {
    mode_ = mode;
    current_ = nullptr;
    targets_.clear();
    tellFocus();
}

void FocusManager::setScanSeconds(float s) {
    if (!std::isfinite(s)) s = kScanSecondsDefault;
    scanSeconds_ = std::clamp(s, kScanSecondsMin, kScanSecondsMax);
}

void FocusManager::add(Node* node, FocusTarget options) {
    if (!node) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return !e.node || e.node.get() == node; }),
                   entries_.end());
    entries_.push_back({WeakRef<Node>(node), std::move(options)});
}

void FocusManager::remove(Node* node) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return !e.node || e.node.get() == node; }),
                   entries_.end());
}

const FocusManager::Entry* FocusManager::entryOf(const Node* n) const {
    for (const Entry& e : entries_)
        if (e.node.get() == n) return &e;
    return nullptr;
}

std::vector<Node*> FocusManager::targets() const {
    std::vector<Node*> v;
    for (const auto& t : targets_)
        if (t) v.push_back(t.get());
    return v;
}

std::vector<Node*> FocusManager::gather(Node* scene) {
    std::vector<Node*> out;
    if (!scene) return out;
    std::vector<Node*> order;
    drawingOrder(scene, order);
    std::unordered_set<const Node*> registered;
    const Node* modal = nullptr;
    for (Node* n : order) {
        const Entry* e = entryOf(n);
        if (!e) continue;
        registered.insert(n);
        if (e->options.modal && n->isRunning() && n->isVisibleInTree() && onScreen(n)) modal = n;  // front-most wins
    }
    std::vector<std::pair<int, Node*>> found;
    for (Node* n : order) {
        if (!n->isRunning() || !hasArea(n)) continue;
        if (modal && (n == modal || !inside(n, modal))) continue;
        const Entry* e = registered.count(n) ? entryOf(n) : nullptr;
        if (!shownNow(n, e && e->options.hitArea)) continue;
        if (e) {
            if (e->options.modal) continue;
            if (e->options.available && !e->options.available()) continue;
            if (!onScreen(n) && !e->options.reveal && !scrolledAway(n)) continue;
            if (e->options.alone && mode_ == AccessMode::Switch1) return {n};
            found.push_back({e->options.group, n});
        } else if (pressableItem(n) && (onScreen(n) || scrolledAway(n))) {
            found.push_back({0, n});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < found.size();) {
        size_t j = i;
        std::vector<Node*> group;
        while (j < found.size() && found[j].first == found[i].first) group.push_back(found[j++].second);
        readingOrder(group);
        out.insert(out.end(), group.begin(), group.end());
        i = j;
    }
    return out;
}

void FocusManager::refresh(Node* scene) {
    std::vector<Node*> now;
    if (carrying_ && carryOptions_.drops) {
        for (Node* d : carryOptions_.drops())
            if (d && d->isRunning() && d->isVisibleInTree() && hasArea(d)) now.push_back(d);
    } else if (!carrying_) {
        now = gather(scene);
    }
    targets_.assign(now.begin(), now.end());
    Node* cur = current_.get();
    if (carrying_ && !carryOptions_.drops) {
        current_ = carrying_.get();  // the ring stays on the tool while it travels
        return;
    }
    if (cur && std::find(now.begin(), now.end(), cur) != now.end()) return;
    if (now.empty()) {
        current_ = nullptr;
        return;
    }
    // The focused target went: keyboard play goes on from the nearest one, scanning from the first.
    size_t pick = 0;
    if (mode_ == AccessMode::Keyboard && cur) {
        float best = INFINITY;
        for (size_t i = 0; i < now.size(); ++i) {
            float d = centreOf(now[i]).distance(lastCentre_);
            if (d < best) best = d, pick = i;
        }
    }
    focusIndex(pick);
}

void FocusManager::focusIndex(size_t i) {
    if (i >= targets_.size() || !targets_[i]) return;
    Node* n = targets_[i].get();
    current_ = n;
    lastCentre_ = centreOf(n);
    if (!onScreen(n)) {
        if (const Entry* e = entryOf(n); e && e->options.reveal) e->options.reveal(n);
        else scrollIntoView(n);
    }
}

void FocusManager::moveBy(int step) {
    if (targets_.empty()) return;
    const long count = long(targets_.size());
    long at = -1;
    for (long i = 0; i < count; ++i)
        if (targets_[size_t(i)].get() == current_.get()) at = i;
    long next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    focusIndex(size_t(next));
}

void FocusManager::moveToward(Vec2 dir) {
    Node* cur = current_.get();
    if (!cur) {
        moveBy(1);
        return;
    }
    const Vec2 from = centreOf(cur);
    const Vec2 side(-dir.y, dir.x);
    float best = INFINITY;
    long pick = -1;
    for (size_t i = 0; i < targets_.size(); ++i) {
        Node* n = targets_[i].get();
        if (!n || n == cur) continue;
        Vec2 d = centreOf(n) - from;
        float along = d.x * dir.x + d.y * dir.y;
        float across = std::fabs(d.x * side.x + d.y * side.y);
        if (along <= 1 || across > along * 2.5f) continue;  // within a wide cone that way
        float score = along + 2 * across;
        if (score < best) best = score, pick = long(i);
    }
    if (pick >= 0) focusIndex(size_t(pick));
}

void FocusManager::key(Key k, bool down, Node* scene) {
    (void)scene;
    if (!isActive() || isBackKey(k)) return;
    if (isPressKey(k)) {
        press(down);
        return;
    }
    if (!down) return;
    if (carrying_ && !carryOptions_.drops) return;  // the tool is on its way: only a press puts it down
    scanClock_ = 0;
    const bool steps = mode_ == AccessMode::Switch2;
    switch (k) {
        case Key::Tab: moveBy(1); break;
        case Key::ShiftTab: moveBy(-1); break;
        case Key::Right: steps ? moveBy(1) : moveToward({1, 0}); break;
        case Key::Left: steps ? moveBy(-1) : moveToward({-1, 0}); break;
        case Key::Up: moveToward({0, 1}); break;
        case Key::Down: moveToward({0, -1}); break;
        default: break;
    }
}

void FocusManager::press(bool down) {
    if (!down) {
        if (!pressHeld_) return;
        pressHeld_ = false;
        if (tapDown_) {
            tapDown_ = false;
            fingerUp(finger_);
        }
        return;
    }
    if (pressHeld_) return;  // a key held down repeats: one press is one press
    pressHeld_ = true;
    if (carrying_) {
        finishCarry(bool(carryOptions_.drops));
        return;
    }
    if (fingerIsDown_) return;  // a gesture is still playing
    Node* n = current_.get();
    if (!n) return;
    // Pressed while its scroll view still slides it in: the finger must meet it in view.
    if (!onScreen(n) && scrolledAway(n)) scrollIntoView(n, true);
    const Entry* e = entryOf(n);
    pressed_ = n;
    busy_ = true;
    busyTime_ = 0;
    scanClock_ = 0;
    if (e && e->options.carry) {
        carrying_ = n;
        carryOptions_ = e->options;
        path_.clear();
        liftAtEnd_ = false;
        fingerDown(centreOf(n));
        // A first small move, so the screen takes the tool into the hand before the route is read.
        path_ = {centreOf(n) + Vec2(2, 0)};
        if (carryOptions_.drops) {
            // Choosing where the tool goes is the next choice: scanning goes on over the drops.
            current_ = nullptr;
            busy_ = false;
        }
        return;
    }
    if (e && e->options.gesture) {
        std::vector<Vec2> pts = e->options.gesture();
        if (pts.empty()) return;
        gestureSpeed_ = e->options.gestureSpeed;
        fingerDown(pts.front());
        path_.assign(pts.begin() + 1, pts.end());
        liftAtEnd_ = true;
        if (path_.empty()) fingerUp(finger_);
        return;
    }
    fingerDown(centreOf(n));
    tapDown_ = true;
}

void FocusManager::finishCarry(bool toDrop) {
    Node* drop = toDrop ? current_.get() : nullptr;
    if (drop && fingerIsDown_) {
        path_ = {centreOf(drop)};  // a short flight there, then the finger lifts
        liftAtEnd_ = true;
        pressed_ = drop;
    } else {
        if (fingerIsDown_) fingerUp(finger_);
        carrying_ = nullptr;
        path_.clear();
    }
    busy_ = true;
    busyTime_ = 0;
}

void FocusManager::fingerDown(Vec2 p) {
    finger_ = p;
    fingerIsDown_ = true;
    Director::instance().queueDesignTouches(TouchPhase::Began, {{kFinger, p.x, p.y}});
}

void FocusManager::fingerMove(Vec2 p) {
    finger_ = p;
    Director::instance().queueDesignTouches(TouchPhase::Moved, {{kFinger, p.x, p.y}});
}

void FocusManager::fingerUp(Vec2 p) {
    fingerIsDown_ = false;
    Director::instance().queueDesignTouches(TouchPhase::Ended, {{kFinger, p.x, p.y}});
}

void FocusManager::stepFinger(float dt) {
    if (!fingerIsDown_ || tapDown_) return;
    const bool travelling = carrying_ && !liftAtEnd_;
    if (path_.empty() && travelling) {
        if (carryOptions_.drops && !carryOptions_.route) return;  // waiting for the child to choose where it goes
        if (carryOptions_.route) path_ = carryOptions_.route();
        if (path_.empty() && !carryOptions_.drops) {
            // Nothing left to do with the tool: it is put down where it is.
            fingerUp(finger_);
            carrying_ = nullptr;
            busy_ = true;
            busyTime_ = 0;
            return;
        }
        if (path_.empty()) return;  // waiting for the child to choose where it goes
    }
    float budget = (travelling || carrying_ ? carryOptions_.speed : gestureSpeed_) * dt;
    Vec2 p = finger_;
    while (!path_.empty() && budget > 0) {
        Vec2 d = path_.front() - p;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= budget) {
            p = path_.front();
            path_.erase(path_.begin());
            budget -= len;
            if (travelling) {
                path_.clear();  // a fresh look at what is left at every point
                break;
            }
        } else {
            p = p + d * (budget / len);
            budget = 0;
        }
    }
    if (p != finger_) fingerMove(p);
    if (path_.empty() && liftAtEnd_) {
        fingerUp(p);
        liftAtEnd_ = false;
        carrying_ = nullptr;
    }
}

bool FocusManager::settled() const {
    if (fingerIsDown_ || pressHeld_ || carrying_) return false;
    if (Director::instance().isInTransition()) return false;
    Node* n = pressed_.get();
    if (const Entry* e = n ? entryOf(n) : nullptr; e && e->options.keepsMoving) return true;
    return !n || n->getNumberOfRunningActions() == 0;
}

void FocusManager::tellFocus() {
    Node* now = isActive() ? current_.get() : nullptr;
    Node* before = told_.get();
    if (now == before) return;
    told_ = now;
    // Copies: a callback may register targets again.
    if (const Entry* e = before ? entryOf(before) : nullptr; e && e->options.onFocus) {
        auto cb = e->options.onFocus;
        cb(false);
    }
    if (const Entry* e = now ? entryOf(now) : nullptr; e && e->options.onFocus) {
        auto cb = e->options.onFocus;
        cb(true);
    }
}

void FocusManager::update(float dt, Node* scene, bool inTransition) {
    ringClock_ += dt;
    if (!isActive()) return;
    step(dt, scene, inTransition);
    tellFocus();
}

void FocusManager::step(float dt, Node* scene, bool inTransition) {
    if (scene_.get() != scene) {
        // A new screen: whatever was pressed or carried belonged to the old one.
        scene_ = scene;
        current_ = nullptr;
        carrying_ = nullptr;
        pressed_ = nullptr;
        fingerIsDown_ = tapDown_ = liftAtEnd_ = false;
        path_.clear();
        busy_ = false;
        scanClock_ = 0;
    }
    if (inTransition || !scene) {
        targets_.clear();
        current_ = nullptr;
        return;
    }
    stepFinger(dt);
    refresh(scene);
    if (busy_) {
        busyTime_ += dt;
        if ((busyTime_ >= kSettleMin && settled()) || (busyTime_ >= kSettleMax && !carrying_ && !fingerIsDown_)) {
            busy_ = false;
            pressed_ = nullptr;
            scanClock_ = 0;
            // After a choice scanning starts again from the first target.
            if (mode_ == AccessMode::Switch1 || mode_ == AccessMode::Switch2) {
                refresh(scene);
                focusIndex(0);
            }
        }
        return;
    }
    if (mode_ == AccessMode::Switch1 && !pressHeld_ && !(carrying_ && !carryOptions_.drops)) {
        scanClock_ += dt;
        if (scanClock_ >= scanSeconds_) {
            scanClock_ -= scanSeconds_;
            moveBy(1);
        }
    }
    if (Node* c = current_.get()) lastCentre_ = centreOf(c);
}

void FocusManager::draw(Renderer& renderer) {
    if (!isActive()) return;
    Node* n = current_.get();
    if (!n || !n->isRunning()) return;
    const Entry* e = entryOf(n);
    if (!shownNow(n, e && e->options.hitArea)) return;
    drawFocusRing(renderer, fitFocusBox(n->getWorldBoundingBox(), Director::instance().getWinSize()), ringClock_);
}

}  // namespace engine
