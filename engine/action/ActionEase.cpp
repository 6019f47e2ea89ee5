/*
 * Reshapes the progress of an interval action along a curve, so that it speeds up, slows down,
 * overshoots or bounces. The easing functions are pure maps of t that return exactly 0 at 0 and 1
 * at 1. ActionEase keeps the clock: its inherited step() leads through updateSeconds() to
 * update(), which passes t through ease() and gives the result to the inner action's update(). The
 * inner action is started and stopped along with it but never stepped, so its own elapsed time
 * plays no part. The kCurves table supplies log names, the curve for a reversed action and the
 * kind of parameter to check.
 */
#include "engine/action/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/math/Math.h"

namespace engine {

namespace easing {

namespace {
constexpr float kBack = 1.70158f;            // about a 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot over each half

// As k is 2.75 squared, the first parabola reaches 1 at t = 1/2.75. The later ones are centred on
// their dips and meet at 1 as well: half a unit from the second centre, k * (0.5/2.75)^2 is 0.25,
// plus 0.75 makes 1.
float bounceOutRaw(float t) {
    // Four parabolas of falling height, as a ball that lands and bounces ever lower.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// std::pow of a negative base with a fractional exponent is NaN. An outer ease that overshoots can
// pass t below 0, so the sign is taken off and put back.
float signedPow(float t, float rate) { return t < 0 ? -std::pow(-t, rate) : std::pow(t, rate); }
}  // namespace

// Each curve is pinned at its ends: the formulas land on 0 and 1 only up to rounding.
#define PF_PIN_ENDS(t)      \
    if ((t) == 0) return 0; \
    if ((t) == 1) return 1

float sineIn(float t) {
    PF_PIN_ENDS(t);
    return 1 - std::cos(t * kPi / 2);
}

float sineOut(float t) {
    PF_PIN_ENDS(t);
    return std::sin(t * kPi / 2);
}

float sineInOut(float t) {
    PF_PIN_ENDS(t);
    return -0.5f * (std::cos(kPi * t) - 1);
}

// Dips below 0 until t is about 0.63, where (kBack + 1) * t equals kBack; at t = 0.5 it gives
// about -0.088. The inner action must therefore accept progress outside 0 to 1.
float backIn(float t) {
    PF_PIN_ENDS(t);
    return t * t * ((kBack + 1) * t - kBack);
}

// The same as 1 - backIn(1 - t), so t = 0.5 gives about 1.088.
float backOut(float t) {
    PF_PIN_ENDS(t);
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}

float backInOut(float t) {
    PF_PIN_ENDS(t);
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((kBackInOut + 1) * t - kBackInOut));
    t -= 2;
    return 0.5f * (t * t * ((kBackInOut + 1) * t + kBackInOut) + 2);
}

float bounceOut(float t) {
    PF_PIN_ENDS(t);
    return bounceOutRaw(t);
}

float bounceIn(float t) {
    PF_PIN_ENDS(t);
    return 1 - bounceOutRaw(1 - t);
}

float bounceInOut(float t) {
    PF_PIN_ENDS(t);
    // Each half holds a whole bounce at half height: t = 0.25 gives 0.5 * (1 - bounceOutRaw(0.5)),
    // about 0.117.
    if (t < 0.5f) return 0.5f * (1 - bounceOutRaw(1 - 2 * t));
    return 0.5f * bounceOutRaw(2 * t - 1) + 0.5f;
}

// A sine whose swing grows as 2^(10(t - 1)). The shift by a quarter period puts the sine at -1
// when t is 1, which makes the result 1. At t = 0 the swing is still about 0.001 wide, so the pin
// supplies the exact 0. A period of 0 would divide by zero; initEase() replaces it beforehand.
float elasticIn(float t, float period) {
    PF_PIN_ENDS(t);
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    PF_PIN_ENDS(t);
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float elasticInOut(float t, float period) {
    PF_PIN_ENDS(t);
    float s = period / 4;
    // Maps t to -1..1 so that both halves share one formula; at 0 the sine is -1 and either side
    // gives 0.5.
    t = 2 * t - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return 0.5f * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

float powerIn(float t, float rate) {
    PF_PIN_ENDS(t);
    return signedPow(t, rate);
}

float powerOut(float t, float rate) {
    PF_PIN_ENDS(t);
    // The inverse of powerIn rather than its mirror image: with rate 2, powerIn takes 0.5 to 0.25
    // and this takes 0.25 back to 0.5.
    return signedPow(t, 1 / rate);
}

float powerInOut(float t, float rate) {
    PF_PIN_ENDS(t);
    t *= 2;
    if (t < 1) return 0.5f * signedPow(t, rate);
    // The second half is the first turned about the midpoint: with rate 2, t = 0.25 gives 0.125
    // and t = 0.75 gives 0.875.
    return 1 - 0.5f * signedPow(2 - t, rate);
}

#undef PF_PIN_ENDS

}  // namespace easing

// --- ActionEase ----------------------------------------------------------------------------

namespace {

using Curve = ActionEase::Curve;

// The rows are found by enum value, so a new Curve needs a row at its own position as well as a
// case in ease().
struct CurveInfo {
    const char* name;
    Curve mirror;   // the curve of the reversed action
    enum { None, Rate, Period } param;
};

// Indexed by Curve.
constexpr CurveInfo kCurves[] = {
    {"EaseIn", Curve::Out, CurveInfo::Rate},
    {"EaseOut", Curve::In, CurveInfo::Rate},
    {"EaseInOut", Curve::InOut, CurveInfo::Rate},
    {"EaseSineIn", Curve::SineOut, CurveInfo::None},
    {"EaseSineOut", Curve::SineIn, CurveInfo::None},
    {"EaseSineInOut", Curve::SineInOut, CurveInfo::None},
    {"EaseBackIn", Curve::BackOut, CurveInfo::None},
    {"EaseBackOut", Curve::BackIn, CurveInfo::None},
    {"EaseBackInOut", Curve::BackInOut, CurveInfo::None},
    {"EaseBounceIn", Curve::BounceOut, CurveInfo::None},
    {"EaseBounceOut", Curve::BounceIn, CurveInfo::None},
    {"EaseBounceInOut", Curve::BounceInOut, CurveInfo::None},
    {"EaseElasticIn", Curve::ElasticOut, CurveInfo::Period},
    {"EaseElasticOut", Curve::ElasticIn, CurveInfo::Period},
    {"EaseElasticInOut", Curve::ElasticInOut, CurveInfo::Period},
};

const CurveInfo& info(Curve c) { return kCurves[size_t(c)]; }

}  // namespace

ActionEase* ActionEase::create(Curve curve, ActionInterval* action, float param) {
    auto* e = makeAutoreleased<ActionEase>();
    if (!e->initEase(curve, action, param)) return nullptr;
    return e;
}

bool ActionEase::initEase(Curve curve, ActionInterval* action, float param) {
    const CurveInfo& ci = info(curve);
    if (!action) {
        logFormat("%s: no action to ease", ci.name);
        return false;
    }
    // A bad parameter is replaced rather than refused, and NaN fails this test too. The corrected
    // value is what gets stored, so clones do not log again.
    if (ci.param == CurveInfo::Rate && !(param > 0 && std::isfinite(param))) {
        logFormat("%s: rate must be positive (got %g), using 1", ci.name, double(param));
        param = 1;
    }
    if (ci.param == CurveInfo::Period && !(param > 0 && std::isfinite(param))) {
        logFormat("%s: period must be positive (got %g), using 0.3", ci.name, double(param));
        param = 0.3f;
    }
    curve_ = curve;
    param_ = param;
    inner_ = action;
    initWithDuration(action->getDuration());
    return true;
}

ActionEase* ActionEase::clone() const { return create(curve_, inner_->clone(), param_); }

ActionEase* ActionEase::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    if (!r) return nullptr;
    // A motion that starts slowly must end slowly when played backwards, hence the mirror curve:
    // SineIn becomes SineOut.
    return create(info(curve_).mirror, r, param_);
}

float ActionEase::ease(float t) const {
    switch (curve_) {
        case Curve::In: return easing::powerIn(t, param_);
        case Curve::Out: return easing::powerOut(t, param_);
        case Curve::InOut: return easing::powerInOut(t, param_);
        case Curve::SineIn: return easing::sineIn(t);
        case Curve::SineOut: return easing::sineOut(t);
        case Curve::SineInOut: return easing::sineInOut(t);
        case Curve::BackIn: return easing::backIn(t);
        case Curve::BackOut: return easing::backOut(t);
        case Curve::BackInOut: return easing::backInOut(t);
        case Curve::BounceIn: return easing::bounceIn(t);
        case Curve::BounceOut: return easing::bounceOut(t);
        case Curve::BounceInOut: return easing::bounceInOut(t);
        case Curve::ElasticIn: return easing::elasticIn(t, param_);
        case Curve::ElasticOut: return easing::elasticOut(t, param_);
        case Curve::ElasticInOut: return easing::elasticInOut(t, param_);
    }
    return t;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void ActionEase::stop() {
    if (innerRunning_) {
        // The flag goes first, so a stop hook that calls back in cannot stop the inner action
        // twice.
        innerRunning_ = false;
        if (inner_->isRunning()) inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // After a stop, a late update no longer reaches the inner action.
    if (innerRunning_ && isRunning()) inner_->update(ease(t));
}

void ActionEase::updateSeconds(double seconds) {
    // Endless time has no progress to reshape: it passes straight through.
    if (inner_->isEndless()) {
        if (innerRunning_ && isRunning()) inner_->updateSeconds(seconds);
        return;
    }
    // The base turns seconds into progress and calls update(): 0.5 seconds into a 2 second EaseIn
    // of rate 2, t is 0.25 and the inner action receives 0.0625.
    FiniteTimeAction::updateSeconds(seconds);
}

}  // namespace engine
