/*
 * Combines actions into one that plays them in order, together, repeatedly or at another pace.
 * Sequence, Spawn and Repeat work from the seconds since their own start: ActionInterval::step()
 * adds up the time and calls updateSeconds(), which starts and stops children as that time
 * requires and hands them their local time. Speed instead scales dt and steps its child, which
 * keeps its own clock. In the first three, running flags keep a child from being stopped twice. A
 * child's hooks may stop the parent, so isRunning() is asked again after such calls.
 */
#include "engine/action/ActionComposite.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/action/internal/ActionTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

using action_detail::reached;
using action_detail::snapStart;

namespace {

constexpr float kEndless = std::numeric_limits<float>::infinity();

// The actions of a list, nulls dropped (with a log line); an action listed twice is cloned, since
// one object cannot run twice at the same time or keep two sets of start values.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& list, const char* what) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* a : list) {
        if (!a) {
            logFormat("%s: null action skipped", what);
            continue;
        }
        // The comparison is by pointer: of a, b, a the first a is used as it is and the second
        // becomes a clone.
        bool seen = std::any_of(out.begin(), out.end(), [a](const RefPtr<FiniteTimeAction>& o) { return o.get() == a; });
        out.emplace_back(seen ? a->clone() : a);
    }
    if (out.empty()) logFormat("%s: no actions; it does nothing", what);
    return out;
}

// The list does not own the copies; callers pass it straight to a create(), whose RefPtrs keep
// them.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& list) {
    std::vector<FiniteTimeAction*> out;
    for (auto& a : list) out.push_back(a->clone());
    return out;
}

// The reverse of every action into `out`, in reverse order when `backwards`; false (and one line
// said for `owner`) when one has none.
bool reverses(const std::vector<RefPtr<FiniteTimeAction>>& list, bool backwards, const char* owner,
              std::vector<FiniteTimeAction*>& out) {
    for (auto& a : list) {
        FiniteTimeAction* r = a->reverse();
        if (!r) {
            logFormat("%s: an action has no reverse; no reverse", owner);
            return false;
        }
        out.push_back(r);
    }
    // A sequence undoes its last step first; a spawn's children run side by side, so their order
    // is left as it is.
    if (backwards) std::reverse(out.begin(), out.end());
    return true;
}

// Stops a child whose run is over, once: the flag goes first, as the stop hook may call back in.
void stopChild(FiniteTimeAction* a, bool& running) {
    if (!running) return;
    running = false;
    // A child that was already stopped from elsewhere is left alone, so its stop hook does not run
    // again.
    if (a->isRunning()) a->stop();
}

}  // namespace

// --- Sequence ------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> steps) {
    return create(std::vector<FiniteTimeAction*>(steps));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& steps) {
    auto* s = makeAutoreleased<Sequence>();
    s->steps_ = collect(steps, "Sequence");
    // Steps of 1, 0 and 2 seconds give starts 0, 1 and 1 and a duration of 3.
    double t = 0;
    for (auto& a : s->steps_) {
        if (std::isinf(t)) logFormat("Sequence: a step after an endless one never runs");
        s->starts_.push_back(t);
        t += a->getDuration();
    }
    s->initWithDuration(float(t));
    return s;
}

Sequence* Sequence::clone() const { return create(clones(steps_)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    return reverses(steps_, true, "Sequence", rev) ? create(rev) : nullptr;
}

// No step starts here. With current_ at -1, the first updateSeconds() starts step 0, and a later
// step captures its start values when its turn comes, after the earlier ones have changed the
// node.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    currentRunning_ = false;
}

void Sequence::stop() {
    if (current_ >= 0) stopChild(steps_[size_t(current_)].get(), currentRunning_);
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // An endless duration is infinite, and 0 times infinity is NaN, so progress is ignored then.
    if (!isEndless()) updateSeconds(double(t) * duration_);
}

void Sequence::updateSeconds(double now) {
    const int last = int(steps_.size()) - 1;
    if (last < 0 || !isRunning()) return;
    // The step `now` falls in: the first whose end is not reached yet (zero-length steps at `now`
    // count as reached, so an instant after a delay fires at the delay's end). Progress that dips
    // back (easing that overshoots) never returns to a step already left.
    int k = std::max(current_, 0);
    while (k < last && reached(now, starts_[size_t(k)] + steps_[size_t(k)]->getDuration())) ++k;

    // Steps passed over in one jump still get their start, end state and stop, in order. With
    // steps of 1, 0 and 2 seconds and now going from 0.5 to 1.5, k is 2: step 0 is finished at 1,
    // the zero-length step is started, finished and stopped, and step 2 starts and receives 0.5.
    while (current_ < k) {
        if (currentRunning_) {
            FiniteTimeAction* done = steps_[size_t(current_)].get();
            done->updateSeconds(done->getDuration());   // its exact end state
            // If a callback stopped the sequence, target_ is null by now and must not be handed to
            // the next step.
            if (!isRunning()) return;
            stopChild(done, currentRunning_);
            if (!isRunning()) return;
        }
        ++current_;
        steps_[size_t(current_)]->startWithTarget(target_);
        currentRunning_ = true;
        if (!isRunning()) return;
    }
    if (!currentRunning_) return;
    steps_[size_t(k)]->updateSeconds(snapStart(now - starts_[size_t(k)]));
}

// --- Spawn ---------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = makeAutoreleased<Spawn>();
    s->actions_ = collect(actions, "Spawn");
    float longest = 0;
    // One endless child makes the longest duration infinite, and the whole spawn endless with it.
    for (auto& a : s->actions_) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    return s;
}

Spawn* Spawn::clone() const { return create(clones(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    return reverses(actions_, false, "Spawn", rev) ? create(rev) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Flags are cleared before the first start, so if a child's start stops the spawn, stop()
    // passes over the children not started yet.
    running_.assign(actions_.size(), false);
    for (size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        running_[i] = true;
        if (!isRunning()) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size() && i < running_.size(); ++i) {
        // An element of vector<bool> cannot bind to bool&, so stopChild() gets a local copy and
        // the stored flag is cleared first, by hand.
        bool r = running_[i];
        running_[i] = false;
        stopChild(actions_[i].get(), r);
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!isEndless()) updateSeconds(double(t) * duration_);
}

// With children of 1 and 3 seconds and now at 1.5, the first gets its end state at 1 and is
// stopped, while the second gets 1.5. A child stopped here stays stopped even if easing later
// brings now back below its end.
void Spawn::updateSeconds(double now) {
    for (size_t i = 0; i < actions_.size() && isRunning(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        double d = a->getDuration();
        // The longest ones run until the spawn stops; a shorter one stops at its own end.
        if (d < duration_ && reached(now, d)) {
            a->updateSeconds(d);
            if (!isRunning()) return;
            bool r = true;
            running_[i] = false;
            stopChild(a, r);
        } else {
            a->updateSeconds(now);
        }
    }
}

// --- Repeat / RepeatForever ----------------------------------------------------------------

namespace {
// More runs than this within one step (a huge step over a tiny action) are skipped, not played.
constexpr long long kMaxRunsPerStep = 10000;
}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, long long times) {
    auto* r = makeAutoreleased<Repeat>();
    if (!r->initRepeat(action, times)) return nullptr;
    return r;
}

bool Repeat::initRepeat(FiniteTimeAction* action, long long times) {
    if (!action) {
        logFormat("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    // An endless child makes the repeat endless whatever the count. times_ is then 0 and not
    // consulted, as haveMoreRuns() looks at forever_ first.
    forever_ = action_detail::isEndlessCount(times) || action->isEndless();
    times_ = forever_ ? 0 : times;
    initWithDuration(forever_ ? kEndless : float(double(action->getDuration()) * double(times_)));
    return true;
}

Repeat* Repeat::clone() const { return create(inner_->clone(), forever_ ? -1 : times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    if (!r) return nullptr;
    return create(r, forever_ ? -1 : times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    run_ = 0;
    innerRunning_ = false;
    // The first run starts with the repeat itself; a count of 0 starts nothing.
    if (haveMoreRuns()) startRun();
}

// False means that the child's start stopped this repeat, and the caller must go no further.
bool Repeat::startRun() {
    inner_->startWithTarget(target_);
    innerRunning_ = true;
    return isRunning();
}

void Repeat::finishRun(double runLength) {
    inner_->updateSeconds(runLength);   // the run's exact end state
    if (!isRunning()) return;
    stopChild(inner_.get(), innerRunning_);
    ++run_;
}

void Repeat::stop() {
    if (inner_) stopChild(inner_.get(), innerRunning_);
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!forever_) updateSeconds(double(t) * duration_);
}

// With d = 0.5, three runs and now = 1.2, k is 2: the open run is finished, the second is started
// and finished, and the third starts and receives 0.2.
void Repeat::updateSeconds(double now) {
    if (!isRunning()) return;
    if (inner_->isEndless()) {
        if (innerRunning_) inner_->updateSeconds(now);
        return;
    }
    const double d = inner_->getDuration();
    if (d <= 0) {
        // Zero-length runs: all of them now, or one a step when there is no end.
        while (haveMoreRuns()) {
            if (!innerRunning_ && !startRun()) return;
            finishRun(0);
            if (!isRunning() || forever_) return;
        }
        return;
    }
    // Runs that `now` has covered completely.
    double whole = std::floor(now / d);
    if (reached(now, (whole + 1) * d)) whole += 1;
    // Easing can make now negative, which counts as no run covered. The upper cap comes before the
    // cast because converting a double beyond the range of long long is undefined.
    long long k = whole <= 0 ? 0 : (whole >= 9e18 ? std::numeric_limits<long long>::max() : (long long)whole);
    if (!forever_) k = std::min(k, times_);

    if (k - run_ > kMaxRunsPerStep) {
        if (innerRunning_) finishRun(d);
        if (!isRunning()) return;
        // One run is left for the loop below, so the end state still comes from a run really
        // played. From run_ 0 to k 25000, the open run is finished, run_ jumps to 24999 and one
        // more run follows.
        run_ = std::max(run_, k - 1);
    }
    while (run_ < k) {
        if (!innerRunning_ && !startRun()) return;
        finishRun(d);
        if (!isRunning()) return;
    }
    // After the last run nothing new starts, so the target keeps that run's end state.
    if (!haveMoreRuns()) return;
    if (!innerRunning_ && !startRun()) return;
    inner_->updateSeconds(snapStart(now - double(run_) * d));
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* r = makeAutoreleased<RepeatForever>();
    if (!r->initRepeat(action, -1)) return nullptr;
    return r;
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// --- Speed ---------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) {
        logFormat("Speed: no action to pace");
        return nullptr;
    }
    auto* s = makeAutoreleased<Speed>();
    s->inner_ = action;
    s->setSpeed(speed);
    return s;
}

void Speed::setSpeed(float speed) {
    // Written as a negated test so that NaN fails it too. Infinity is refused because a dt of 0
    // times it would be NaN.
    if (!(speed >= 0) || std::isinf(speed)) {
        logFormat("Speed: invalid speed %g, using 0", double(speed));
        speed = 0;
    }
    speed_ = speed;
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    // The cast gives null both when there is no reverse and when the reverse is not an interval,
    // so one check covers both.
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? create(r, speed_) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    if (inner_->isRunning()) inner_->stop();
    Action::stop();
}

void Speed::step(float dt) {
    if (!isRunning()) return;
    // The scaled time adds to what the child has already counted, so a speed changed in mid-run
    // affects only the time to come and causes no jump.
    inner_->step(dt * speed_);
}

bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace engine
