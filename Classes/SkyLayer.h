// The sky the outdoor activities put behind their play field: the sky picture, nine clouds that
// drift from left to right, the smiling sun and a sprinkle of sparkles. Each screen places the
// layer and gives its z-order; the sun can be moved to suit the screen.
#pragma once

#include <array>

#include "XTLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class SkyLayer : public XTLayer {
public:
    static constexpr int kClouds = 9;

    static SkyLayer* create();
    std::string className() const override { return "SkyLayer"; }
    bool init() override;

    // The layer only remembers where the finger is; its back key does nothing.
    void xtTouchesBegan(engine::Vec2 position) override { touchPoint = position; }
    void xtTouchesMoved(engine::Vec2 position) override { touchPoint = position; }
    void xtTouchesEnded(engine::Vec2 position) override { touchPoint = position; }
    void onKeyBack() override {}

    engine::SkeletonAnimation* sunCharacter() const { return sun; }
    engine::Sprite* skySprite() const { return sky; }
    engine::Sprite* cloud(int i) const { return i >= 0 && i < kClouds ? clouds[i] : nullptr; }
    engine::ParticleSystem* sparkles() const { return skyParticle; }

    engine::Vec2 touchPoint;

private:
    engine::SkeletonAnimation* sun = nullptr;
    engine::Sprite* sky = nullptr;
    std::array<engine::Sprite*, kClouds> clouds{};
    engine::ParticleSystem* skyParticle = nullptr;
};
