/*
 * Simulates playback as bookkeeping: the play calls note what started and how long its file lasts,
 * and update(dt) counts that time down and ends what has run out. Without calls to update(),
 * one-shots stay listed until stopped.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/SoundLength.h"

namespace engine {

// Failures are cached too, as negative lengths, which the play calls refuse.
double RecordingAudioBackend::lengthOf(const std::string& path) {
    auto it = lengths_.find(path);
    if (it == lengths_.end()) it = lengths_.emplace(path, soundLengthOfFile(path)).first;
    return it->second;
}

// A file whose headers give no length would not decode on a device either: it is refused the same
// way, so headless runs report it too.
bool RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    if (lengthOf(path) < 0) return false;
    music_ = path;
    musicLoop_ = loop;
    musicPaused_ = false;
    // A loop gets -1, which update() does not count down.
    musicRemaining_ = loop ? -1.0 : lengthOf(path);
    return true;
}

void RecordingAudioBackend::stopMusic() {
    music_.clear();
    musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    // Without a track the flag stays off, so musicPaused() does not report a pause of nothing.
    if (!music_.empty()) musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() { musicPaused_ = false; }

bool RecordingAudioBackend::isMusicPlaying() const { return !music_.empty() && !musicPaused_; }

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    if (lengthOf(path) < 0) return false;
    effects_[id] = Effect{loop, loop ? -1.0 : lengthOf(path)};
    return true;
}

// As with SDL2_mixer, pausing holds the effects sounding now; an effect started later plays.
void RecordingAudioBackend::pauseAllEffects() {
    for (auto& [id, e] : effects_) e.paused = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    for (auto& [id, e] : effects_) e.paused = false;
}

bool RecordingAudioBackend::isPaused(unsigned id) const {
    auto it = effects_.find(id);
    return it != effects_.end() && it->second.paused;
}

bool RecordingAudioBackend::preloadEffect(const std::string& path) { return lengthOf(path) >= 0; }

std::vector<unsigned> RecordingAudioBackend::playingEffects() const {
    std::vector<unsigned> ids;
    ids.reserve(effects_.size());
    for (const auto& [id, effect] : effects_) ids.push_back(id);
    return ids;
}

void RecordingAudioBackend::update(float dt) {
    // Written this way so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    for (auto it = effects_.begin(); it != effects_.end();) {
        Effect& e = it->second;
        // The subtraction comes last so that only running one-shots lose time: 0.25 s with steps
        // of 0.1 leaves 0.15, 0.05, then -0.05, and the effect is removed.
        if (!e.paused && !e.loop && e.remaining >= 0.0 && (e.remaining -= dt) <= 0.0) it = effects_.erase(it);
        else ++it;
    }
    if (!music_.empty() && !musicPaused_ && musicRemaining_ >= 0.0 && (musicRemaining_ -= dt) <= 0.0) music_.clear();
}

}  // namespace engine
