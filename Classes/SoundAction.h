// A timed action that plays one sound effect while it runs and cuts it off when it stops, so a
// line or a tick starts at an exact step of a sequence and lasts at most the action's duration.
#pragma once

#include <string>

#include "engine/action/Action.h"

class SoundAction : public engine::ActionInterval {
public:
    // A new action (release pool) playing `fileName` for at most `duration` seconds; null on failure.
    static SoundAction* create(const std::string& fileName, float duration);

    // Starts the effect once (not looping) and keeps its id.
    void startWithTarget(engine::Node* target) override;
    // Stops the effect it started.
    void stop() override;
    // A fresh action with the same file and duration (a sound has no reverse).
    SoundAction* reverse() const override;
    const std::string& getFileName() const { return fileName; }
    // The id the sound engine gave the effect (0 before the first start).
    unsigned getID() const { return soundId; }
    bool init(const std::string& fileName, float duration);
    SoundAction* clone() const override;
    void update(float t) override {}

private:
    std::string fileName;
    unsigned soundId = 0;
};
