// What sounds are played through: the SDL2_mixer backend in the window, the recording backend
// headless. Backends only execute; AudioEngine checks names, hands out ids and reports events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `path` (a full path) as the one music track; false when it cannot be decoded.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music sounds (a paused or finished track is not playing).
    virtual bool isMusicPlaying() const = 0;
    // Volume 0..1 (already clamped).
    virtual void setMusicVolume(float volume) = 0;

    // Starts effect `id` from `path`; false when it cannot be decoded.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop) = 0;
    // Stops effect `id`; an id that has ended or was never started does nothing.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Volume 0..1 (already clamped) for every effect, playing or to come.
    virtual void setEffectsVolume(float volume) = 0;
    // Decodes `path` ahead of its first play; false when it cannot be decoded.
    virtual bool preloadEffect(const std::string& path) = 0;
    // Ids of the effects still sounding (paused ones included).
    virtual std::vector<unsigned> playingEffects() const = 0;

    // Moves the backend's own time on (the recording backend ends one-shots by it).
    virtual void update(float dt) {}
    // Frees decoded effects that are not sounding, least recently played first, until those kept
    // take at most `budgetBytes` (after a scene change). Backends that keep nothing do nothing.
    virtual void releaseUnusedSounds(size_t budgetBytes) {}
    // Bytes of decoded effects held.
    virtual size_t soundBytes() const { return 0; }
};

}  // namespace engine
