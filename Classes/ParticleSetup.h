// The reward bursts: a transparent layer a screen puts over its content. ResetParticle arms one
// burst (a small sparkle where the child did well, or the big one in the middle when a phase is
// done); it plays once after the delay. A second arming while one waits only changes its values.
#pragma once

#include "ScreenTemplate.h"
#include "engine/math/Math.h"
#include "engine/scene/Layer.h"

class ParticleSetup : public GameScreen<ParticleSetup> {
public:
    static constexpr int kSmallBurstZ = 10000;
    static constexpr int kBigBurstZ = 100000;

    std::string className() const override { return "ParticleSetup"; }
    bool init() override;

    // Arms a burst: the big one at the screen centre when phaseComplete, else a small one at p
    // (in this layer's space), delay seconds from now (0: the next frame).
    void ResetParticle(bool phaseComplete, engine::Vec2 p, float delay);
    // Plays the armed burst (scheduled by ResetParticle).
    void ResetTimer(float dt = 0);

    // The handlers only remember where the finger is; the touches go on to the screen.
    void onTouchesBegan(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesMoved(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesEnded(const engine::TouchSet& touches) override { record(touches); }

    engine::Vec2 touchPoint;
    bool isPhaseComplete = false;
    engine::Vec2 burstPoint;

private:
    void record(const engine::TouchSet& touches);
};
