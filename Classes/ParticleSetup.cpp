/*
 * Keeps the kind and place of one burst in fields that the one-shot timer reads when it fires, so
 * the latest ResetParticle call before then decides what plays. The touch handlers only store a
 * point and start nothing.
 */
#include "ParticleSetup.h"

#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::record(const TouchSet& touches) {
    // An empty set leaves the last known point in place.
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->getLocation());
}

void ParticleSetup::ResetParticle(bool phaseComplete, Vec2 p, float delay) {
    isPhaseComplete = phaseComplete;
    burstPoint = p;
    // While a burst waits this changes only what it will be: the timer keeps its one run and time.
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
    auto& audio = AudioEngine::instance();
    if (isPhaseComplete) {
        audio.playEffect("particle 2.mp3");
        auto* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
        // The big burst ignores burstPoint, so callers may pass whatever position is at hand.
        burst->setPosition(512, 384);
        addChild(burst, kBigBurstZ);
    } else {
        audio.playEffect("particle 1.mp3");
        auto* burst = ParticleSystem::create("eventPartical1.plist");
        burst->setPosition(burstPoint);
        addChild(burst, kSmallBurstZ);
    }
}
