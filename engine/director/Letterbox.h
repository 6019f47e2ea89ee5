// A picture of a fixed shape shown whole in a window of any shape: centred, with bars at the sides
// (pillarbox) or above and below (letterbox), and window points mapped back onto the picture.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Letterbox {
    int x = 0, y = 0;           // the picture's top left in the window, pixels
    int width = 0, height = 0;  // the picture's size in the window, pixels
};

// The largest picture of shape `aspect` (width / height) that fits a window of w × h pixels.
inline Letterbox fitPicture(int w, int h, float aspect) {
    Letterbox lb{0, 0, w, h};
    if (w <= 0 || h <= 0 || !(aspect > 0)) return lb;
    if (float(w) > float(h) * aspect) {
        lb.width = int(float(h) * aspect + 0.5f);
        lb.x = (w - lb.width) / 2;
    } else {
        lb.height = int(float(w) / aspect + 0.5f);
        lb.y = (h - lb.height) / 2;
    }
    return lb;
}

// A window point (pixels, y down) as a point of the picture (pixels, y down); a point on a bar
// falls outside 0..width × 0..height.
inline Vec2 toPicture(const Letterbox& lb, Vec2 window) { return {window.x - float(lb.x), window.y - float(lb.y)}; }

// The picture's origin for the renderer: pixels from the window's bottom left.
inline Vec2 pictureOriginFromBottom(const Letterbox& lb, int windowHeight) {
    return {float(lb.x), float(windowHeight - lb.y - lb.height)};
}

}  // namespace engine
