/*
 * Drives a ProgressTimer's percentage by linear interpolation between two stored ends. Starting an
 * action settles the beginning: one type writes its given start to the timer, the other reads its
 * start from the timer. Each update then computes the percentage from the progress value alone, so
 * no rounding builds up between steps.
 */
#include "engine/action/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/math/Math.h"

namespace engine {

namespace {

ProgressTimer* asTimer(Node* target) {
    auto* t = dynamic_cast<ProgressTimer*>(target);
    if (!t && target) logFormat("action: progress action on a %s, not a ProgressTimer; it does nothing", target->typeName());
    return t;
}

}  // namespace

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->from_ = fromPercentage;
    a->to_ = toPercentage;
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* t = asTimer(target)) t->setPercentage(from_);
}

void ProgressFromTo::update(float t) {
    // Casts directly instead of through asTimer, which would log on each step for a wrong node.
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(lerpf(from_, to_, t));
}

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = toPercentage;
    a->autorelease();
    return a;
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so inside a sequence it picks up what earlier steps left.
    if (auto* t = asTimer(target)) from_ = t->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(lerpf(from_, to_, t));
}

}  // namespace engine
