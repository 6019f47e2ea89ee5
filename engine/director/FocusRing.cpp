#include "engine/director/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Types.h"

namespace engine {

namespace {

constexpr float kGap = 6;         // between the target and the ring
constexpr float kDark = 5;        // the dark outer and inner edges
constexpr float kBrightMin = 9;   // the bright band breathes between these
constexpr float kBrightMax = 14;
constexpr float kPeriod = 1.2f;   // seconds of one breath

float breath(float t) { return 0.5f + 0.5f * std::sin(t * 6.2831853f / kPeriod); }

// Four bands of width `w` around `r` (outside it).
void frame(Renderer& renderer, const Rect& r, float w, const Color3B& c) {
    const float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    const Rect bands[4] = {{x0 - w, y1, r.size.width + 2 * w, w},
                           {x0 - w, y0 - w, r.size.width + 2 * w, w},
                           {x0 - w, y0, w, r.size.height},
                           {x1, y0, w, r.size.height}};
    Quad q[4];
    for (int i = 0; i < 4; ++i) {
        const Rect& b = bands[i];
        q[i] = solidQuad({b.getMinX(), b.getMinY()}, {b.getMaxX(), b.getMinY()}, {b.getMinX(), b.getMaxY()},
                         {b.getMaxX(), b.getMaxY()}, c, 255);
    }
    renderer.drawQuads(nullptr, q, 4, BlendFunc::premultiplied());
}

Rect grow(const Rect& r, float by) {
    return {r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

}  // namespace

Rect focusRingBounds(const Rect& box, float t) {
    const float bright = kBrightMin + (kBrightMax - kBrightMin) * breath(t);
    return grow(box, kGap + 2 * kDark + bright);
}

Rect fitFocusBox(const Rect& box, const Size& window) {
    const float m = kGap + 2 * kDark + kBrightMax;
    auto fit = [](float lo, float hi, float min, float max) {
        if (max < min) min = max = (min + max) / 2;  // a window too small for a ring: its middle
        float a = std::clamp(lo, min, max), b = std::clamp(hi, min, max);
        return std::pair{a, b};
    };
    auto [x0, x1] = fit(box.getMinX(), box.getMaxX(), m, window.width - m);
    auto [y0, y1] = fit(box.getMinY(), box.getMaxY(), m, window.height - m);
    return {x0, y0, x1 - x0, y1 - y0};
}

void drawFocusRing(Renderer& renderer, const Rect& box, float t) {
    const float b = breath(t);
    const float bright = kBrightMin + (kBrightMax - kBrightMin) * b;
    // Yellow that warms to orange and back: bright on dark pictures, framed in near-black on light ones.
    const Color3B band(255, uint8_t(200 + 40 * b), uint8_t(20 * (1 - b)));
    const Color3B edge(20, 20, 40);
    Rect inner = grow(box, kGap);
    frame(renderer, inner, kDark, edge);
    inner = grow(inner, kDark);
    frame(renderer, inner, bright, band);
    inner = grow(inner, bright);
    frame(renderer, inner, kDark, edge);
}

}  // namespace engine
