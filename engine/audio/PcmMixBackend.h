// A backend that mixes in software into a caller's buffer: the host pulls the mix (a phone's
// audio thread), or the driver renders a whole run offline to a file. Decoding is libmpg123's
// (MP3) and a small reader of 8- and 16-bit PCM WAV files; everything is mixed at 44.1 kHz stereo,
// through the master limiter. Volumes, pause and resume, loops and stop by id behave as the
// SDL2_mixer backend's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Limiter.h"

namespace engine {

// A decoded sound: interleaved stereo 16-bit samples at the mixing rate.
struct PcmSound {
    std::vector<int16_t> samples;
    size_t frames() const { return samples.size() / 2; }
};
// Decodes an MP3 or a PCM WAV file to the mixing format; null (with the reason) on failure.
std::shared_ptr<const PcmSound> decodeSound(const std::string& path, std::string* why = nullptr);

class PcmMixBackend final : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    PcmMixBackend();

    // Mixes the next `frames` stereo frames into `out` (interleaved), moving every sound on. Safe to
    // call from another thread than the game's.
    void render(int16_t* out, size_t frames);
    // The highest level the limiter let through (full scale 1.0).
    static constexpr float kCeiling = 0.89f;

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
    struct Playing {
        std::shared_ptr<const PcmSound> sound;
        size_t at = 0;  // next frame
        bool loop = false;
        bool paused = false;
    };
    // The decoded sound of a file (decoded on first use, outside every lock).
    std::shared_ptr<const PcmSound> sound(const std::string& path);
    // Adds one sound's next frames into the float mix; false once a one-shot has ended.
    static bool mixInto(Playing& p, float* mix, size_t frames, float gain);

    // Two locks: `mutex_` guards what render() reads (the host's audio thread waits on it, so it
    // is only ever held for a moment), `cacheMutex_` the decoded sounds; no decode holds either.
    mutable std::mutex mutex_;
    mutable std::mutex cacheMutex_;
    std::map<std::string, std::shared_ptr<const PcmSound>> cache_;  // null: tried and could not decode
    std::map<std::string, uint64_t> lastPlayed_;
    uint64_t useClock_ = 0;
    std::map<unsigned, Playing> effects_;
    Playing music_;
    bool musicOn_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    Limiter limiter_{kCeiling, kSampleRate};
    std::vector<float> mix_;
};

}  // namespace engine
