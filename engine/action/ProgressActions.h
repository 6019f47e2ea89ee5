// The actions that run a ProgressTimer's percentage: from one value to another, or from where it
// is to a value.
#pragma once

#include "engine/action/Action.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

// Runs a ProgressTimer's percentage from one value to another over a duration.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, to_ = 100;
};

// Runs a ProgressTimer's percentage from where it is to a value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float toPercentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, to_ = 100;
};

}  // namespace engine
