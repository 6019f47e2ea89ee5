// The action base types: an action changes its target over time, stepped with the frame's dt.
// FiniteTimeAction has a duration; ActionInterval maps elapsed time to update(t), t in [0, 1].
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    ~Action() override = default;
    // A fresh copy with the same parameters, not started.
    virtual Action* clone() const = 0;
    // Binds the action to its target and captures start values. Called once per run.
    virtual void startWithTarget(Node* target);
    // The stop hook: called exactly once per start, when the action finishes, is stopped, or is
    // left behind by a sequence. Subclasses extend it and call the base.
    virtual void stop();
    // Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    // Applies progress t (0..1 for interval actions).
    virtual void update(float t) {}
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isRunning() const { return started_ && !stopped_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
    bool started_ = false;
    bool stopped_ = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one, where one exists (null otherwise).
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    // Applies the state `seconds` after the start: update(seconds / duration), 1 at or past the end.
    // Sequences, spawns and repeats drive their children through it so leftover time passes on
    // exactly, and an action without end (an endless repeat) can still sit inside a sequence.
    virtual void updateSeconds(double seconds);
    // True for actions that never finish on their own (their duration is infinite).
    bool isEndless() const;

protected:
    float duration_ = 0;
};

// Runs over `duration` seconds. The first step after start counts as zero time, so an action
// started during a frame begins moving on the next one; leftover time passes on in sequences.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return float(elapsed_); }
    ActionInterval* clone() const override = 0;

protected:
    // Call from subclass initialisers. A negative or NaN duration logs one line and becomes 0.
    void initWithDuration(float d);
    // Seconds since start, summed in double so many small frame steps add up to the duration exactly.
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Happens at once: update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
