// Vertex, quad and blend-function types shared by the renderer backends and the nodes that draw.
// Blend factors are the GL enum values, so files (particle plists) and game code can name them directly.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

namespace gl {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace gl

// Source and destination blend factors. Textures hold premultiplied alpha, so the default is ONE / ONE_MINUS_SRC_ALPHA.
struct BlendFunc {
    uint32_t src = gl::ONE;
    uint32_t dst = gl::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static constexpr BlendFunc premultiplied() { return {gl::ONE, gl::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc straightAlpha() { return {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {gl::SRC_ALPHA, gl::ONE}; }
    static constexpr BlendFunc disabled() { return {gl::ONE, gl::ZERO}; }
};

// One vertex: position in the current target's design space, texture coordinate, premultiplied colour.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Four vertices of a textured quad: bottom-left, bottom-right, top-left, top-right.
// Drawn as the triangles (bl, br, tl) and (br, tr, tl).
struct Quad {
    Vertex bl, br, tl, tr;
};

// A quad of one colour at opacity `a` (premultiplied), corners bottom-left, bottom-right, top-left, top-right.
inline Quad solidQuad(const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr, const Color3B& c, uint8_t a) {
    Quad q;
    auto set = [&](Vertex& v, const Vec2& p) {
        v.x = p.x;
        v.y = p.y;
        v.r = uint8_t(unsigned(c.r) * a / 255);
        v.g = uint8_t(unsigned(c.g) * a / 255);
        v.b = uint8_t(unsigned(c.b) * a / 255);
        v.a = a;
    };
    set(q.bl, bl);
    set(q.br, br);
    set(q.tl, tl);
    set(q.tr, tr);
    return q;
}

}  // namespace engine
