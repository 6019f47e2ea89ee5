// The touch helpers every fixture shares: touches in design points (origin bottom left), queued
// straight at those points and delivered by the fixture's next frame. A fixture mixes this in and
// provides `void stepFrame()`, one frame of its own kind (with its clock, its session, ...).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace testsupport {

using DesignPoint = engine::Director::DesignTouch;

template <class Fixture>
class DesignTouches {
public:
    // One touch event with any number of fingers, delivered in the next frame.
    void touch(engine::TouchPhase phase, const std::vector<DesignPoint>& pts) {
        engine::Director::instance().queueDesignTouches(phase, pts);
        self().stepFrame();
    }
    void down(float x, float y, int id = 1) { touch(engine::TouchPhase::Began, {{id, x, y}}); }
    void move(float x, float y, int id = 1) { touch(engine::TouchPhase::Moved, {{id, x, y}}); }
    void up(float x, float y, int id = 1) { touch(engine::TouchPhase::Ended, {{id, x, y}}); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    // Down at the start, a move every frame for `seconds`, up at the end.
    void drag(float x1, float y1, float x2, float y2, double seconds) {
        down(x1, y1);
        int n = std::max(1, int(seconds * 60 + 0.5));
        for (int i = 1; i <= n; ++i) move(x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n);
        up(x2, y2);
    }
    void back() {
        engine::Director::instance().queueBackKey();
        self().stepFrame();
    }

private:
    Fixture& self() { return static_cast<Fixture&>(*this); }
};

}  // namespace testsupport
