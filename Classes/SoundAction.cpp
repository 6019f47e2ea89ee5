/*
 * Ties a sound effect to the life of an interval action: starting it plays the file and keeps the
 * id, which stop hands back to the audio engine to end that one sound.
 */
#include "SoundAction.h"

#include "engine/audio/AudioEngine.h"

SoundAction* SoundAction::create(const std::string& fileName, float duration) {
    auto* action = new SoundAction();
    if (!action->init(fileName, duration)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool SoundAction::init(const std::string& name, float duration) {
    initWithDuration(duration);
    fileName = name;
    return true;
}

void SoundAction::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    soundId = engine::AudioEngine::instance().playEffect(fileName, false);
}

void SoundAction::stop() {
    engine::ActionInterval::stop();
    engine::AudioEngine::instance().stopEffect(soundId);
}

// The copy takes only file and duration, so it keeps its own sound id.
SoundAction* SoundAction::clone() const { return create(fileName, getDuration()); }

SoundAction* SoundAction::reverse() const { return create(fileName, getDuration()); }
