// A backend that plays nothing and remembers what would be sounding (tests, headless runs). Loops
// sound until stopped; one-shots until stopped or their length (from WAV/MP3 headers, if readable) passes.
#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend final : public AudioBackend {
public:
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    bool playEffect(unsigned id, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override { effects_.erase(id); }
    void stopAllEffects() override { effects_.clear(); }
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    bool preloadEffect(const std::string& path) override;
    std::vector<unsigned> playingEffects() const override;
    void update(float dt) override;

    // Whether effect `id` is sounding but paused.
    bool isPaused(unsigned id) const;
    // Whether a music track is held by pause.
    bool musicPaused() const { return musicPaused_; }
    // The volumes last handed down by the front end.
    float musicVolume() const { return musicVolume_; }
    float effectsVolume() const { return effectsVolume_; }

private:
    struct Effect {
        bool loop;
        double remaining;  // seconds left of a one-shot; negative: unknown length, sounds until stopped
        bool paused = false;
    };
    double lengthOf(const std::string& path);

    std::map<unsigned, Effect> effects_;
    std::map<std::string, double> lengths_;  // by path, so each file is measured once
    std::string music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    double musicRemaining_ = -1.0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
