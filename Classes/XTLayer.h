// A layer that follows one finger and tells taps, double taps, long taps and swipes apart,
// handing each to a virtual hook that screens override (the raw touch sets go to hooks too).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Math.h"
#include "engine/scene/Layer.h"

// Which way the finger went, in the layer's own space (x to the right, y up).
enum XTTouchDirection {
    XTTouchDirectionRight = 0,
    XTTouchDirectionLeft = 1,
    XTTouchDirectionDown = 2,
    XTTouchDirectionUp = 3,
};

class XTLayer : public engine::Layer {
public:
    XTLayer() = default;
    const char* typeName() const override { return "XTLayer"; }
    // Subclasses build here; they switch touch delivery on themselves.
    bool init() override { return engine::Layer::init(); }

    // Time of day in whole milliseconds, kept to its low 32 bits: only differences of two stamps
    // mean anything, and elapsedMs() takes them so that they stay right across the wrap.
    static uint32_t millisecondNow();
    // Milliseconds from stamp `from` to stamp `to`, correct across the 32-bit wrap.
    static uint32_t elapsedMs(uint32_t from, uint32_t to) { return to - from; }
    // Every touch of the set, in the set's order (the layer follows the one at index 0).
    static std::vector<engine::Touch*> xtAllTouchextromSet(const engine::TouchSet& touches);
    // Settles the taps counted in the double-tap window (runs once, after the window).
    void tapHandler(float dt = 0);

    // The engine's touch callbacks, reduced to the first finger of each set.
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    // A cancelled touch gives no gesture and no end hook.
    void onTouchesCancelled(const engine::TouchSet& touches) override {}

    // Hooks for subclasses; every default does nothing. Set hooks come after the point hooks.
    virtual void xtTouchesBegan(const engine::TouchSet& touches) {}
    virtual void xtTouchesMoved(const engine::TouchSet& touches) {}
    virtual void xtTouchesEnded(const engine::TouchSet& touches) {}
    virtual void xtTouchesBegan(engine::Vec2 position) {}
    virtual void xtTouchesMoved(engine::Vec2 position) {}
    virtual void xtTouchesEnded(engine::Vec2 position) {}
    virtual void xtTapGesture(engine::Vec2 position) {}
    virtual void xtDoubleTapGesture(engine::Vec2 position) {}
    virtual void xtLongTapGesture(engine::Vec2 position) {}
    // distance in the layer's points, speed in points per millisecond (infinite for 0 ms).
    virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed) {}

protected:
    // A touch's location in this layer's space.
    engine::Vec2 touchToPoint(const engine::Touch* touch) const;

    XTTouchDirection swipeDirection = XTTouchDirectionRight;
    float swipeMinPercent = 30.0f;   // a swipe is longer than this share of the window's side
    float swipeMaxTime = 500.0f;     // and takes less than this many ms
    float longTapMinTime = 2000.0f;  // a touch held this long is a long tap
    float doubleTapWindow = 250.0f;  // after a first tap, further taps are counted this long
    engine::Vec2 touchStartPoint;
    engine::Vec2 touchCurrentPoint;
    engine::Vec2 touchBeganPoint;
    engine::Vec2 touchEndPoint;
    bool touchMoved = false;
    uint32_t touchStartTime = 0;
    int tapCount = 0;
};
