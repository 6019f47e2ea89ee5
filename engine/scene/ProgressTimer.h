// A progress display over a sprite's picture: a bar that grows from a midpoint along the axes of
// its change rate, or a radial sweep; its percentage runs 0..100. ProgressFromTo (action/ProgressActions.h)
// animates it.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Types.h"
#include "engine/scene/Sprite.h"

namespace engine {

// The fan of a radial sweep over the unit square: `out` gets the centre and then the points where
// rays from it meet the square's edges, from `startTurn` to `endTurn` (turns, 0 = twelve o'clock,
// growing clockwise, or counter-clockwise when `reverse`), corners included.
void radialSweepFan(const Vec2& centre, float startTurn, float endTurn, bool reverse, std::vector<Vec2>& out);

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // A timer showing `sprite`'s picture (retained); never null. A null sprite draws nothing.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    ~ProgressTimer() override;
    const char* typeName() const override { return "ProgressTimer"; }

    void setType(Type t) { type_ = t; }
    Type getType() const { return type_; }
    // 0..100; values outside are clamped.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    // Bar: the point (0..1 of the picture) the bar grows from. Radial: the centre of the sweep.
    void setMidpoint(const Vec2& m);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar: how much each axis follows the percentage (1, 0) = grows in x only, full height always.
    void setBarChangeRate(const Vec2& r);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Radial: sweep counter-clockwise instead of clockwise.
    void setReverseDirection(bool r) { reverse_ = r; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    // Bar: the shown part of the picture as fractions (0..1) of its width and height.
    Rect barFraction() const;

    void draw(Renderer& renderer, const Affine& world) override;

private:
    void drawBar(Renderer& renderer, const Affine& world);
    void drawRadial(Renderer& renderer, const Affine& world);
    Vertex vertexAt(const Affine& world, const Vec2& frac) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<Vec2> fan_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace engine
