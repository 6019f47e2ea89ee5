#include "XTLayer.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/director/Director.h"
#include "engine/time/Clock.h"

uint32_t XTLayer::millisecondNow() {
    // The time of day in ms no longer fits 32 bits (it did not for decades); only differences are
    // used, so the low 32 bits are enough as long as differences are taken in unsigned arithmetic.
    return static_cast<uint32_t>(engine::nowMs() & 0xffffffffull);
}

std::vector<engine::Touch*> XTLayer::xtAllTouchextromSet(const engine::TouchSet& touches) {
    return std::vector<engine::Touch*>(touches.begin(), touches.end());
}

engine::Vec2 XTLayer::touchToPoint(const engine::Touch* touch) const {
    // The touch already carries its world (design) location, y up; the layer's own position and
    // scale are taken into account by the conversion.
    return convertToNodeSpace(touch->getLocation());
}

void XTLayer::onTouchesBegan(const engine::TouchSet& touches) {
    auto all = xtAllTouchextromSet(touches);
    if (all.empty()) return;
    touchMoved = false;
    touchStartTime = millisecondNow();
    touchStartPoint = touchToPoint(all[0]);
    touchBeganPoint = touchStartPoint;
    xtTouchesBegan(touchStartPoint);
    xtTouchesBegan(touches);
}

void XTLayer::onTouchesMoved(const engine::TouchSet& touches) {
    auto all = xtAllTouchextromSet(touches);
    if (all.empty()) return;
    touchMoved = true;
    touchCurrentPoint = touchToPoint(all[0]);
    xtTouchesMoved(touchCurrentPoint);
    xtTouchesMoved(touches);
}

void XTLayer::onTouchesEnded(const engine::TouchSet& touches) {
    auto all = xtAllTouchextromSet(touches);
    if (all.empty()) return;
    uint32_t elapsed = elapsedMs(touchStartTime, millisecondNow());
    touchEndPoint = touchToPoint(all[0]);

    float dx = touchStartPoint.x - touchEndPoint.x;
    float dy = touchStartPoint.y - touchEndPoint.y;
    float adx = std::fabs(dx), ady = std::fabs(dy);
    engine::Size win = engine::Director::instance().getWinSize();
    bool quick = float(elapsed) < swipeMaxTime;
    auto speedOf = [elapsed](float distance) {
        // A swipe that ends in the millisecond it began is infinitely fast.
        if (elapsed == 0) return std::numeric_limits<float>::infinity();
        return float(double(distance) / double(elapsed));
    };

    if (adx > ady && win.width > 0 && adx / win.width * 100 > swipeMinPercent && quick) {
        swipeDirection = dx < 0 ? XTTouchDirectionRight : XTTouchDirectionLeft;
        xtSwipeGesture(swipeDirection, adx, speedOf(adx));
    } else if (adx < ady && win.height > 0 && ady / win.height * 100 > swipeMinPercent && quick) {
        swipeDirection = dy < 0 ? XTTouchDirectionUp : XTTouchDirectionDown;
        xtSwipeGesture(swipeDirection, ady, speedOf(ady));
    } else if (float(elapsed) >= longTapMinTime) {
        xtLongTapGesture(touchEndPoint);
    } else {
        if (tapCount == 0) {
            touchStartTime = millisecondNow();
            scheduleOnce(&XTLayer::tapHandler, doubleTapWindow / 1000.0f);
        }
        ++tapCount;
    }

    xtTouchesEnded(touchEndPoint);
    xtTouchesEnded(touches);
}

void XTLayer::tapHandler(float) {
    unschedule(&XTLayer::tapHandler);
    int taps = tapCount;
    tapCount = 0;
    if (taps == 1) {
        if (!touchMoved) xtTapGesture(touchEndPoint);
    } else if (taps == 2) {
        xtDoubleTapGesture(touchEndPoint);
    }
    // Three or more taps in the window mean nothing.
}
