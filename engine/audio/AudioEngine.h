// The sound engine: one background music track and any number of sound effects, played by name
// through an AudioBackend. Every call reaches an observer as an AudioEvent (the driver's trace).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One call on the sound engine, as the driver's trace records it.
struct AudioEvent {
    enum class Kind { Sound, Music, Volume };
    Kind kind = Kind::Sound;
    // Sound: "play", "stop", "stopAll", "pauseAll", "resumeAll". Music: "play", "pause", "resume", "stop".
    std::string op;
    std::string file;  // sound and music "play": the name asked for
    std::string path;  // sound "play": the asset that plays (a localised one when found), "" when none
    unsigned id = 0;   // sound "play" and "stop"
    bool loop = false; // sound and music "play"
    std::string of;    // volume: "music" or "effects"
    float value = 0;   // volume: the value after clamping to 0..1
};

class AudioEngine {
public:
    // The process-wide engine the game uses; it starts with a recording backend.
    static AudioEngine& instance();

    // An engine over `backend` (nullptr: a recording backend).
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioEngine();

    // Replaces the backend (whatever played on the old one stops); volumes carry over, and missing
    // files are named once more.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in use (tests reach the recording backend through it).
    AudioBackend& backend() { return *backend_; }

    // Plays `name` (resolved through FileUtils) as the music track, replacing any other.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    // Stops the music track; it is forgotten.
    void stopBackgroundMusic();
    // Holds the music track where it is.
    void pauseBackgroundMusic();
    // Carries on a paused music track.
    void resumeBackgroundMusic();
    // True while the music sounds (not when paused, stopped or ended).
    bool isBackgroundMusicPlaying() const;
    // Music volume, clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    // The music volume last set (1 at first).
    float backgroundMusicVolume() const { return musicVolume_; }

    // Plays `name` once or looping; returns a fresh id (never 0, never reused), even when the
    // file is missing and nothing plays.
    unsigned playEffect(const std::string& name, bool loop = false);
    // Stops one effect; a stale or unknown id does nothing.
    void stopEffect(unsigned id);
    // Stops every effect; their ids go stale.
    void stopAllEffects();
    // Holds every effect sounding now (effects started later play).
    void pauseAllEffects();
    // Carries on every paused effect.
    void resumeAllEffects();
    // Effects volume, clamped to 0..1.
    void setEffectsVolume(float volume);
    // The effects volume last set (1 at first).
    float effectsVolume() const { return effectsVolume_; }
    // Decodes an effect ahead of its first play (no event).
    void preloadEffect(const std::string& name);
    // A folder of localised effects (for example "voices/fr/") tried before the plain name, so a
    // spoken line plays in the listener's language where a version exists; "" for none. Takes
    // effect for the very next effect.
    void setLocalizedFolder(const std::string& folder) { localizedFolder_ = folder; }
    const std::string& localizedFolder() const { return localizedFolder_; }

    // Effects that `ducks` picks (spoken lines) turn the music down to `level` of its volume while
    // they sound, so the words are heard over it; none by default. The volume the music was given
    // is kept and comes back when they end.
    void setDucking(std::function<bool(const std::string&)> ducks, float level);
    // The factor the music is turned down by now (1 when nothing ducks it).
    float musicDucking() const { return duck_; }

    // Moves the backend's time on by one frame's dt (and the music's ducking with it).
    void update(float dt);
    // Bytes of decoded effects kept for later although not sounding (the voice lines of the map).
    static constexpr size_t kDefaultSoundBudget = 16u << 20;
    // Lets go of decoded effects not sounding down to the budget, least recently played first.
    void releaseUnusedSounds();
    void setSoundBudget(size_t bytes) { soundBudget_ = bytes; }
    // Bytes of decoded effects the backend holds.
    size_t soundBytes() const;

    struct PlayingEffect {
        unsigned id;
        std::string file;
    };
    // The effects still sounding, oldest first (for tests and dumps).
    std::vector<PlayingEffect> playingEffects() const;
    // The name of the music track that is playing or paused, or empty.
    std::string currentMusic() const;

    using Observer = std::function<void(const AudioEvent&)>;
    // Receives every call (empty: none).
    void setObserver(Observer observer) { observer_ = std::move(observer); }

private:
    // Full path of `name`, or empty (logging once per name) when no search path holds it.
    std::string resolve(const std::string& name);
    // The asset an effect plays (the localised version when there is one, else the name itself)
    // and its full path, both "" when neither exists.
    struct Located {
        std::string asset, fullPath;
    };
    Located locateEffect(const std::string& name) const;
    void warnOnce(const std::string& name, const char* why);
    void emit(AudioEvent ev) const;
    void prune();

    std::unique_ptr<AudioBackend> backend_;
    Observer observer_;
    unsigned nextId_ = 1;
    std::map<unsigned, std::string> started_;  // ids the backend started, by name
    std::set<std::string> warned_;
    std::string localizedFolder_;
    std::function<bool(const std::string&)> ducks_;
    float duckLevel_ = 1.0f;
    float duck_ = 1.0f;
    std::string musicName_;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    size_t soundBudget_ = kDefaultSoundBudget;
};

}  // namespace engine
