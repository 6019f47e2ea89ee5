// Actions that change one property of their node over a duration: move, jump, scale, rotate, fade,
// tint, and the plain delay. Moves and jumps add their own displacement to whatever position the
// node has, so code that moves the node meanwhile is not undone. End states are exact.
#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/math/Math.h"

namespace engine {

// Moves by `delta` over the duration.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Where the path ends, given where it starts.
    virtual Vec2 endFrom(const Vec2& start) const { return start + delta_; }
    // The point of the path at t, before displacement made by others is added.
    virtual Vec2 pathAt(float t) const;

    Vec2 delta_;
    Vec2 start_, end_;
    Vec2 shift_;      // what other code moved the node by while this ran
    Vec2 previous_;   // where this action last put the node
};

// Moves to `position` over the duration (plus any displacement others add meanwhile).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

protected:
    Vec2 endFrom(const Vec2&) const override { return to_; }
    Vec2 to_;
};

// Hops `jumps` times, each `height` high, while moving by `delta`; lands exactly at the end.
class JumpBy : public MoveBy {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 pathAt(float t) const override;
    float height_ = 0;
    int jumps_ = 1;
};

// Hops to `position`.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

protected:
    Vec2 endFrom(const Vec2&) const override { return to_; }
    Vec2 to_;
};

// Scales to absolute factors (uniform or per axis).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float toX_ = 1, toY_ = 1;
    float fromX_ = 1, fromY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    // Null (and one log line) when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

// Turns to an angle (degrees, clockwise) the short way round: the path covers at most 180
// degrees (exactly 180 turns clockwise) and ends on `angle` itself, so the rotation reads the
// requested value at the end; the start is rewritten to the equal angle the path starts from.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float to_ = 0, from_ = 0;
};

// Turns by an angle (degrees, clockwise; no wrapping: 720 is two turns).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float angle_ = 0, from_ = 0;
};

// Fades from the current opacity to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

// Fades from the current opacity to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

// Fades from the current opacity to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

// Tints from the current colour to `color`.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B to_, from_;
};

// Tints by adding channel deltas (each channel stays within 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
};

}  // namespace engine
