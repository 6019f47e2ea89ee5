#include "engine/action/Action.h"

#include <cmath>

#include "engine/action/internal/ActionTime.h"
#include "engine/base/Log.h"

namespace engine {

using action_detail::reached;

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
    started_ = true;
    stopped_ = false;
}

void Action::stop() {
    stopped_ = true;
    // A stopped action never touches its node again, even if something keeps stepping it.
    target_ = nullptr;
}

// --- FiniteTimeAction ----------------------------------------------------------------------

bool FiniteTimeAction::isEndless() const { return std::isinf(duration_); }

void FiniteTimeAction::updateSeconds(double seconds) {
    if (isEndless()) {
        // Only composites know how to spend endless time; a plain action holds its start state.
        update(0);
        return;
    }
    if (duration_ <= 0 || reached(seconds, duration_)) {
        update(1);
        return;
    }
    update(float(seconds / duration_));
}

// --- ActionInterval ------------------------------------------------------------------------

void ActionInterval::initWithDuration(float d) {
    if (!(d >= 0)) {
        logFormat("action: invalid duration %g, using 0", double(d));
        d = 0;
    }
    duration_ = d;
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (!isRunning()) return;
    if (firstTick_) {
        // The step right after the start counts as no time: an action started in the middle of a
        // frame begins moving on the next one.
        firstTick_ = false;
        elapsed_ = 0;
    } else if (dt > 0 && std::isfinite(dt)) {
        elapsed_ += dt;
    }
    updateSeconds(elapsed_);
}

bool ActionInterval::isDone() const {
    return started_ && !firstTick_ && !isEndless() && reached(elapsed_, duration_);
}

// --- ActionInstant -------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (!isRunning()) return;
    if (!done_) update(1);
    done_ = true;
}

}  // namespace engine
