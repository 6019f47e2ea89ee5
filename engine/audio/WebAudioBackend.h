// The backend that sounds in the browser: the page's Web Audio graph (each sound decoded by the
// browser from its MP3, effects and music on their own gains, every sound at 0.8 headroom, a
// limiter on the master) drives the playing; this side keeps the ids. The page starts its audio
// at the first touch, as browsers require; effects asked for before then are not heard.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class WebAudioBackend final : public AudioBackend {
public:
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
};

}  // namespace engine
