// Plain value types of the engine: points, sizes, rectangles, affine transforms and colours.
// Design coordinates have their origin at the bottom left, y up; rotations are degrees, clockwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Small value types with inline arithmetic that share no state. Rect combines a Vec2 origin with a
// Size and works out its edges on demand, and Affine moves points and, through their four corners,
// whole rectangles. Default values are neutral: zero vectors and sizes, the identity transform,
// and white colours that are opaque where they carry alpha.
constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares floats exactly, so two results that differ only by rounding are unequal. Size and
    // Rect compare the same way.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root where lengths are only compared: (3, 4) gives 25, against a length of
    // 5.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // A zero vector stays zero instead of dividing by zero, so callers need no check of their own.
    Vec2 normalized() const { float l = length(); return l > 0 ? Vec2{x / l, y / l} : Vec2{}; }
    // Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    // Edges come from origin plus size, so a negative width would put the maximum left of the
    // minimum; the methods below expect sizes of zero or more.
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // Inclusive on every edge.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the two rectangles overlap (touching edges do not count).
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWith(const Rect& r) const;
    Rect intersection(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// Smallest rectangle around both: (0, 0, 2, 2) with (5, 5, 1, 1) gives (0, 0, 6, 6). An empty
// rectangle still counts as a point, so starting from a default Rect pulls the origin into the
// result.
inline Rect Rect::unionWith(const Rect& r) const {
    float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Takes the larger minimum and the smaller maximum on each axis: (0, 0, 4, 4) with (2, 1, 4, 4)
// gives (2, 1, 2, 3).
inline Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
    // Rectangles that are apart or only touch give a zero size rather than a negative one; the
    // origin then has no meaning as an overlap.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // (a, b) is where the x axis goes and (c, d) where the y axis goes. The order of the fields
    // matters, as the methods below fill them by position.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Affine identity() { return {}; }
    static Affine translation(float x, float y) { Affine t; t.tx = x; t.ty = y; return t; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Result applies `rhs` first, then this.
    Affine operator*(const Affine& r) const {
        // Order matters: a translation by 10 times a scale of 2 takes x = 1 to 12, while the scale
        // times the translation takes it to 22.
        return {a * r.a + c * r.b, b * r.a + d * r.b, a * r.c + c * r.d, b * r.c + d * r.d,
                a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
    }
    Affine inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a scale of 0, has no inverse; the identity
        // is returned, so a caller that must tell the cases apart has to test the determinant
        // itself.
        if (det == 0) return {};
        float id = 1.0f / det;
        // The last two terms undo the translation in the inverted axes. With scale 2 and tx = 10,
        // the inverse has a = 0.5 and tx = -5, which takes 12 back to 1.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // Axis-aligned bounds of a rectangle under this transform.
    Rect applyRect(const Rect& r) const;
};

// All four corners are needed because a rotation can make any of them the outermost. A unit square
// turned by 45 degrees gets bounds about 1.414 wide.
inline Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    // Channels run from 0 to 1 by convention but are not clamped here, so sums and differences may
    // leave that range.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged, so it must be caught
// before.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// t is not clamped: from 10 to 20, 0.5 gives 15 and 1.5 gives 25.
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
