// Actions that happen at once, on their first step (or at their moment inside a sequence):
// show, hide, toggle visibility, place, remove the node, and the call backs. Each fires once per run.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/math/Math.h"

namespace engine {

// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Makes the node invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
    void update(float t) override;
};

// Flips the node's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }
    void update(float t) override;
};

// Takes the node out of its parent (with cleanup: its actions and timers stop, this one included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(cleanup_); }
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// Puts the node at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override { return create(position_); }
    void update(float t) override;

private:
    Vec2 position_;
};

// Calls a function. The function may stop or remove anything, its own node and action included.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    // The same call (a reversed sequence still calls back).
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    // Runs the stored function(s) with the target.
    virtual void invoke(Node* target);
    std::function<void()> fn_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

protected:
    void invoke(Node* target) override;
    std::function<void(Node*)> fnN_;
};

}  // namespace engine
