/*
 * Draws part of a sprite's picture according to a percentage, as a bar or as a radial sweep. Both
 * shapes are first worked out in fractions of the picture, with y upward, and vertexAt() then
 * turns each point into a world position, texture coordinate and colour. The sprite is not a child
 * and is never visited; it only supplies texture, rectangle, flips, tint and blend mode.
 * radialSweepFan() is pure geometry and needs no timer.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new ProgressTimer();
    t->setAnchorPoint({0.5f, 0.5f});
    t->setSprite(sprite);
    t->autorelease();
    return t;
}

ProgressTimer::ProgressTimer() = default;
ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied now; a later resize of the sprite is not followed until setSprite() is
    // called again.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) {
    // NaN and both infinities become 0, so positive infinity shows an empty timer, not a full one.
    percentage_ = std::isfinite(p) ? clampf(p, 0, 100) : 0;
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = {clampf(m.x, 0, 1), clampf(m.y, 0, 1)};
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = {clampf(r.x, 0, 1), clampf(r.y, 0, 1)};
}

Rect ProgressTimer::barFraction() const {
    // Along an axis with change rate 1 the shown length is the percentage; with rate 0 it is whole.
    // The shown span is centred on the midpoint and pushed back inside the picture at the edges.
    float alpha = percentage_ / 100.0f;
    // Half the shown length per axis: at 40 percent with rate (1, 0) this is 0.2 in x and 0.5, the
    // full height, in y.
    float half[2] = {((1 - barChangeRate_.x) + alpha * barChangeRate_.x) * 0.5f,
                     ((1 - barChangeRate_.y) + alpha * barChangeRate_.y) * 0.5f};
    float mid[2] = {midpoint_.x, midpoint_.y};
    float lo[2], hi[2];
    for (int k = 0; k < 2; ++k) {
        lo[k] = mid[k] - half[k];
        hi[k] = mid[k] + half[k];
        // Shifting keeps the length: midpoint 0 with half 0.2 turns -0.2..0.2 into 0..0.4, so the
        // bar grows from the left; midpoint 0.9 turns 0.7..1.1 into 0.6..1.
        if (lo[k] < 0) { hi[k] -= lo[k]; lo[k] = 0; }
        if (hi[k] > 1) { lo[k] -= hi[k] - 1; hi[k] = 1; }
        // At full length, rounding in the two shifts can leave the low end just below 0.
        lo[k] = clampf(lo[k], 0, 1);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

// Needs a sprite with a texture; draw() checks both before any path leads here.
Vertex ProgressTimer::vertexAt(const Affine& world, const Vec2& f) const {
    const Size& s = getContentSize();
    Vertex v;
    Vec2 p = world.apply({f.x * s.width, f.y * s.height});
    v.x = p.x;
    v.y = p.y;
    const auto& tex = sprite_->getTexture();
    const Rect& r = sprite_->getTextureRect();
    float tw = float(tex->width()), th = float(tex->height());
    // Flipping changes only which texels are sampled, so the bar or sweep keeps its place and
    // direction.
    float fx = sprite_->isFlippedX() ? 1 - f.x : f.x;
    float fy = sprite_->isFlippedY() ? 1 - f.y : f.y;
    // The picture's rows run downward; the timer's y runs upward.
    v.u = (r.getMinX() + fx * r.size.width) / tw;
    v.v = (r.getMinY() + (1 - fy) * r.size.height) / th;
    uint8_t a = getDisplayedOpacity();
    Color3B c = getDisplayedColor();
    const Color3B& sc = sprite_->getColor();
    // Timer colour times sprite tint, premultiplied by alpha: 255 with tint 128 and alpha 128
    // gives 128, then 64. The sprite's own opacity plays no part.
    v.r = uint8_t(unsigned(c.r) * sc.r / 255 * a / 255);
    v.g = uint8_t(unsigned(c.g) * sc.g / 255 * a / 255);
    v.b = uint8_t(unsigned(c.b) * sc.b / 255 * a / 255);
    v.a = a;
    return v;
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0) return;
    if (type_ == Type::Bar) drawBar(renderer, world);
    else drawRadial(renderer, world);
}

void ProgressTimer::drawBar(Renderer& renderer, const Affine& world) {
    Rect f = barFraction();
    if (f.size.width <= 0 || f.size.height <= 0) return;
    Quad q;
    q.bl = vertexAt(world, {f.getMinX(), f.getMinY()});
    q.br = vertexAt(world, {f.getMaxX(), f.getMinY()});
    q.tl = vertexAt(world, {f.getMinX(), f.getMaxY()});
    q.tr = vertexAt(world, {f.getMaxX(), f.getMaxY()});
    renderer.drawQuads(sprite_->getTexture().get(), &q, 1, sprite_->getBlendFunc());
}

void ProgressTimer::drawRadial(Renderer& renderer, const Affine& world) {
    // The fan, vertex and index vectors are members so that their storage is reused from one draw
    // to the next.
    radialSweepFan(midpoint_, 0, percentage_ / 100.0f, reverse_, fan_);
    vertices_.clear();
    indices_.clear();
    for (const Vec2& f : fan_) vertices_.push_back(vertexAt(world, f));
    // Every triangle shares the centre at index 0: five vertices give (0,1,2), (0,2,3), (0,3,4).
    // An empty fan adds no indices and draws nothing.
    for (size_t i = 1; i + 1 < vertices_.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(uint16_t(i));
        indices_.push_back(uint16_t(i + 1));
    }
    if (!indices_.empty())
        renderer.drawTriangles(sprite_->getTexture().get(), vertices_.data(), vertices_.size(), indices_.data(),
                               indices_.size(), sprite_->getBlendFunc());
}

void radialSweepFan(const Vec2& centre, float startTurn, float endTurn, bool reverse, std::vector<Vec2>& out) {
    out.clear();
    const float twoPi = 2 * kPi;
    float from = clampf(startTurn, 0, 1) * twoPi, to = clampf(endTurn, 0, 1) * twoPi;
    if (to <= from) return;
    Vec2 m{clampf(centre.x, 0, 1), clampf(centre.y, 0, 1)};
    float sign = reverse ? -1.0f : 1.0f;
    auto boundary = [&](float theta) {
        // Angle 0 points up and a quarter turn points to +x; reversing mirrors x alone.
        Vec2 d(sign * std::sin(theta), std::cos(theta));
        float t = 1e9f;
        // The nearest edge the ray faces wins; components close to zero are skipped to avoid
        // dividing by them. From the centre (0.5, 0.5) straight up, t is 0.5 and the point is
        // (0.5, 1).
        if (d.x > 1e-7f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-7f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
        if (t > 1e8f) t = 0;
        return Vec2(clampf(m.x + d.x * t, 0, 1), clampf(m.y + d.y * t, 0, 1));
    };
    // Between two neighbouring angles of this list the ray stays on one edge, so a triangle is exact.
    float angles[6] = {from, to};
    // Both ends plus at most four corners fill the six slots.
    int n = 2;
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Vec2& c : corners) {
        Vec2 d = c - m;
        // A centre lying on a corner has no direction towards it.
        if (d.lengthSquared() < 1e-12f) continue;
        // The arguments are swapped to measure from straight up, matching boundary(). A sweep of
        // 0.25 from the middle picks up only corner (1, 1) at an eighth of a turn, giving centre,
        // (0.5, 1), (1, 1), (1, 0.5).
        float theta = std::atan2(sign * d.x, d.y);
        if (theta < 0) theta += twoPi;
        // Strict comparison keeps a corner that coincides with an end of the sweep from being
        // listed twice.
        if (theta > from && theta < to) angles[n++] = theta;
    }
    for (int i = 1; i < n; ++i)  // a handful of values: insertion sort
        for (int j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
    out.push_back(m);
    for (int i = 0; i < n; ++i) out.push_back(boundary(angles[i]));
}

}  // namespace engine
