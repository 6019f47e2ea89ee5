/*
 * Runs delayed, repeating and per-frame callbacks, driven by one update call per frame. Two
 * ordered lists own the timers and hooks, while a hash index maps target and key to a pending
 * timer. A pause is recorded per target, so it holds back that target's hooks and timers alike.
 * Cancelling marks an entry dead; it is erased at once outside an update, or at the end of a
 * running one, because the update loops hold list positions and pointers.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Sums of frame steps drift below exact delays (60 × 1/60 < 1); this much slack keeps them on time.
constexpr double kSlack = 1e-6;
}  // namespace

bool Scheduler::schedule(const void* target, const std::string& key, Callback cb, float interval, unsigned repeat,
                         float delay, bool paused) {
    Key k{target, key};
    auto it = index_.find(k);
    if (it != index_.end() && !it->second->dead) return false;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->cb = std::move(cb);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    // With delay 2 and interval 0.5 the runs fall due at 2, 2.5 and 3 seconds of counted time;
    // with delay 0 the first wait is the interval.
    t->useDelay = delay > 0;
    // The index borrows the pointer, so it must be taken before the move; the heap object stays
    // put when the list grows.
    index_[k] = t.get();
    timers_.push_back(std::move(t));
    if (paused && !paused_.count(target)) paused_[target] = true;
    return true;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    auto it = index_.find(Key{target, key});
    if (it == index_.end()) return;
    it->second->dead = true;
    index_.erase(it);
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(const void* target) {
    for (auto& t : timers_) {
        if (t->target == target && !t->dead) {
            t->dead = true;
            index_.erase(Key{target, t->key});
        }
    }
    for (auto& h : hooks_)
        if (h->target == target) h->dead = true;
    // Dropping the pause too means that later timers on this target start running unless they ask
    // to be paused.
    paused_.erase(target);
    needsCompact_ = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    auto it = index_.find(Key{target, key});
    return it != index_.end() && !it->second->dead;
}

void Scheduler::scheduleUpdate(const void* target, Callback cb, bool paused) {
    for (auto& h : hooks_)
        if (h->target == target && !h->dead) return;
    auto h = std::make_unique<Hook>();
    h->target = target;
    h->cb = std::move(cb);
    hooks_.push_back(std::move(h));
    if (paused && !paused_.count(target)) paused_[target] = true;
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& h : hooks_)
        if (h->target == target) h->dead = true;
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) { paused_[target] = true; }

void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

void Scheduler::update(float dtf) {
    double dt = dtf;
    updating_ = true;
    // Hooks and timers added during this update start with the next frame: iterate by index over
    // the entries that existed at the start.
    for (size_t i = 0, n = hooks_.size(); i < n; ++i) {
        Hook* h = hooks_[i].get();
        if (h->dead) continue;
        // Tested before the pause, so an entry added to a paused target uses up its skipped pass
        // while still paused.
        if (h->fresh) { h->fresh = false; continue; }
        if (isTargetPaused(h->target)) continue;
        h->cb(dtf);
    }
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead) continue;
        if (t->fresh) { t->fresh = false; continue; }
        if (isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        double due = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + kSlack < due) continue;
        float fired = float(t->elapsed);
        // The overshoot carries over, at most one run per update: with interval 0.5 and 1.2 s
        // elapsed it fires once and keeps 0.7, so the next unpaused update fires again. The clamp
        // covers a run let through early by the slack.
        t->elapsed = due > 0 ? std::max(0.0, t->elapsed - due) : 0.0;
        t->useDelay = false;
        ++t->runs;
        // Runs is already incremented: with repeat 2, the third run gives 3 > 2 and is the last.
        bool last = t->repeat != kRepeatForever && t->runs > t->repeat;
        if (last) {
            // Gone before the callback runs, so the callback may schedule the same key afresh.
            t->dead = true;
            index_.erase(Key{t->target, t->key});
            needsCompact_ = true;
        }
        // Copy: the callback may cancel this timer (destroying the captured state) or add timers.
        Callback cb = t->cb;
        cb(fired);
    }
    updating_ = false;
    if (needsCompact_) compact();
}

// Dead timers have already left the index, so erasing them here leaves no dangling pointer in it.
void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }), timers_.end());
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const auto& h) { return h->dead; }), hooks_.end());
    needsCompact_ = false;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& t : timers_)
        if (!t->dead) ++n;
    return n;
}

}  // namespace engine
