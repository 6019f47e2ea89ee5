// The backend that really sounds: SDL2_mixer, decoded effects cached by path, at least 32 mixing
// channels. Works with SDL_AUDIODRIVER=dummy; when no device opens, it plays nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Limiter;

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the audio device (logging one line when it cannot).
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Whether the device opened.
    bool isOpen() const { return open_; }
    // Mixing channels currently allocated.
    int channels() const { return channels_; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool playEffect(unsigned id, const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    bool preloadEffect(const std::string& path) override;
    std::vector<unsigned> playingEffects() const override;
    void releaseUnusedSounds(size_t budgetBytes) override;
    size_t soundBytes() const override;

private:
    // Where an effect went: a channel, and that channel's generation when it started. A channel
    // that has since started another sound has a newer generation, so a stale id finds nothing.
    struct Voice {
        int channel;
        uint32_t generation;
    };
    Mix_Chunk* chunk(const std::string& path);
    bool sounding(const Voice& v) const;
    void forgetEnded();

    bool open_ = false;
    int channels_ = 0;
    int effectsVolume_ = 128;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: tried and could not decode
    std::map<std::string, uint64_t> lastPlayed_;  // use clock of each chunk's last play or preload
    uint64_t useClock_ = 0;
    std::vector<uint32_t> generation_;           // per channel, bumped by every play on it
    std::map<unsigned, Voice> voices_;
    Mix_Music* music_ = nullptr;
    std::unique_ptr<Limiter> limiter_;  // on the device's final mix
};

}  // namespace engine
