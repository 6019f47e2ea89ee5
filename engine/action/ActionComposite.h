// Actions built from other actions: a sequence runs its steps one after another, a spawn runs
// them together, a repeat runs one again and again (a count, or without end), a speed changes
// the pace of one. Time left over when a step ends flows into the next one, so nothing drifts.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Ref.h"

namespace engine {

// Runs its steps one after another. Each step is stopped (its stop hook runs) as the sequence
// moves on; an instant step fires at the moment the steps before it end. A step without end
// (an endless repeat) holds the sequence there for good. Null steps are skipped with a log line;
// an empty sequence is a no-op that finishes on its first step.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> steps);
    static Sequence* create(const std::vector<FiniteTimeAction*>& steps);
    template <class... A>
    static Sequence* create(A*... steps) {
        return create({static_cast<FiniteTimeAction*>(steps)...});
    }
    Sequence* clone() const override;
    // The reversed steps in reverse order; null when a step has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateSeconds(double seconds) override;
    size_t size() const { return steps_.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    std::vector<double> starts_;   // start time of each step, from the sum of those before
    int current_ = -1;             // the step started last
    bool currentRunning_ = false;  // ... and not stopped yet
};

// Runs its actions together; it lasts as long as the longest. A shorter one is stopped when it
// ends. Null actions are skipped with a log line.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(A*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateSeconds(double seconds) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> running_;
};

// Runs an action `times` times; each run is started afresh and stopped when it ends, and the
// whole ends exactly in the end state of the last run. A negative count (-1) or kRepeatForever
// means without end. Repeating an instant (zero-length) action without end runs it once a step.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, long long times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateSeconds(double seconds) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    bool isForever() const { return forever_; }
    long long getTimes() const { return times_; }

protected:
    bool initRepeat(FiniteTimeAction* action, long long times);
    bool haveMoreRuns() const { return forever_ || run_ < times_; }
    void finishRun(double runLength);
    bool startRun();

    RefPtr<FiniteTimeAction> inner_;
    long long times_ = 1;
    bool forever_ = false;
    long long run_ = 0;        // runs finished so far
    bool innerRunning_ = false;
};

// Runs an action again and again until it is stopped (a Repeat without end).
class RepeatForever : public Repeat {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
};

// Runs an action at a different pace: `speed` 2 is twice as fast, 0 holds it. It cannot sit
// inside a sequence (it has no duration of its own); run it on a node directly.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    Speed* clone() const override;
    Speed* reverse() const;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return speed_; }
    // A negative or NaN speed logs one line and becomes 0.
    void setSpeed(float speed);
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace engine
