// Easing: curves that reshape an action's progress (back, bounce, elastic, sine, and power curves
// with a rate), as plain functions and as wrappers around an interval action. Every curve maps
// 0 to 0 and 1 to 1 exactly; back and elastic overshoot in between.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace engine {

namespace easing {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// `period` is the length of one wobble as a share of the whole (0.3 by default).
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
// t to the power `rate`; out and in-out are its mirror and its two halves.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
}  // namespace easing

// Runs an interval action with its progress passed through a curve.
class ActionEase : public ActionInterval {
public:
    enum class Curve {
        In, Out, InOut,   // power curves with a rate
        SineIn, SineOut, SineInOut,
        BackIn, BackOut, BackInOut,
        BounceIn, BounceOut, BounceInOut,
        ElasticIn, ElasticOut, ElasticInOut,   // with a period
    };
    // Null (and a log line) without an action. A rate or period that is not positive logs one
    // line and takes its default (rate 1, period 0.3).
    static ActionEase* create(Curve curve, ActionInterval* action, float param = 0);
    ActionEase* clone() const override;
    // The mirrored curve (in <-> out) around the reversed action; null when it has none.
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateSeconds(double seconds) override;
    // The curve's value at t.
    float ease(float t) const;
    Curve getCurve() const { return curve_; }
    float getParam() const { return param_; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initEase(Curve curve, ActionInterval* action, float param);

    RefPtr<ActionInterval> inner_;
    Curve curve_ = Curve::SineOut;
    float param_ = 0;
    bool innerRunning_ = false;
};

// The named wrappers: EaseSineOut::create(action), EaseIn::create(action, rate),
// EaseElasticIn::create(action) or (action, period), ...
template <ActionEase::Curve C>
class EaseOf : public ActionEase {
public:
    static constexpr bool kTakesRate = C == Curve::In || C == Curve::Out || C == Curve::InOut;
    static constexpr bool kTakesPeriod = C == Curve::ElasticIn || C == Curve::ElasticOut || C == Curve::ElasticInOut;

    static EaseOf* create(ActionInterval* action)
        requires(!kTakesRate)
    {
        return make(action, kTakesPeriod ? 0.3f : 0.0f);
    }
    static EaseOf* create(ActionInterval* action, float param)
        requires(kTakesRate || kTakesPeriod)
    {
        return make(action, param);
    }
    EaseOf* clone() const override { return inner_ ? make(inner_->clone(), param_) : nullptr; }

private:
    static EaseOf* make(ActionInterval* action, float param) {
        auto* e = makeAutoreleased<EaseOf>();
        if (!e->initEase(C, action, param)) return nullptr;
        return e;
    }
};

using EaseIn = EaseOf<ActionEase::Curve::In>;
using EaseOut = EaseOf<ActionEase::Curve::Out>;
using EaseInOut = EaseOf<ActionEase::Curve::InOut>;
using EaseSineIn = EaseOf<ActionEase::Curve::SineIn>;
using EaseSineOut = EaseOf<ActionEase::Curve::SineOut>;
using EaseSineInOut = EaseOf<ActionEase::Curve::SineInOut>;
using EaseBackIn = EaseOf<ActionEase::Curve::BackIn>;
using EaseBackOut = EaseOf<ActionEase::Curve::BackOut>;
using EaseBackInOut = EaseOf<ActionEase::Curve::BackInOut>;
using EaseBounceIn = EaseOf<ActionEase::Curve::BounceIn>;
using EaseBounceOut = EaseOf<ActionEase::Curve::BounceOut>;
using EaseBounceInOut = EaseOf<ActionEase::Curve::BounceInOut>;
using EaseElasticIn = EaseOf<ActionEase::Curve::ElasticIn>;
using EaseElasticOut = EaseOf<ActionEase::Curve::ElasticOut>;
using EaseElasticInOut = EaseOf<ActionEase::Curve::ElasticInOut>;

}  // namespace engine
