// Time arithmetic shared by the action types: when an amount of time counts as reached, and
// interpolation that lands exactly on its end points.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Math.h"

namespace engine::action_detail {

// Frame steps are floats and progress values pass through easing as floats, so a sum of steps
// can fall a hair short of a time it is meant to reach (0.7f + 0.3f). This slack, a millionth of
// the time in question and far below one frame, absorbs that rounding.
inline double timeSlack(double end) { return 1e-6 * std::max(1.0, std::fabs(end)); }
inline bool reached(double now, double end) { return now >= end - timeSlack(end); }
// A local time a hair below 0 (the rounding above) counts as 0; real negatives pass (overshoot).
inline double snapStart(double local) { return (local < 0 && local > -timeSlack(0)) ? 0 : local; }

// a at t = 0 and b at t = 1, exactly.
inline float mix(float a, float b, float t) { return a * (1 - t) + b * t; }
inline Vec2 mix(const Vec2& a, const Vec2& b, float t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t)}; }

// An 8-bit channel at progress t, rounded and kept in range (easing may overshoot).
inline uint8_t mixChannel(int a, int b, float t) {
    float v = mix(float(a), float(b), t);
    return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// A repeat count that means "without end": negative (-1, all bits set in a signed int) or the
// scheduler's kRepeatForever and above.
inline bool isEndlessCount(long long times) { return times < 0 || times >= 0xfffffffeLL; }

}  // namespace engine::action_detail
