/*
 * Turns sound requests by name into calls on a replaceable backend and reports them to an observer
 * as events. Playing resolves the name to a path, logs a missing or undecodable file once, and
 * remembers what started: one music name and a map from effect id to name. The backend alone knows
 * when an effect has ended, so that map is checked against its list of live ids. update() moves
 * the backend on and dips the music while a chosen effect sounds; the volume sent is the set
 * volume times that dip.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

float clampVolume(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0

AudioEvent soundEvent(const char* op, unsigned id = 0) {
    AudioEvent ev;
    ev.kind = AudioEvent::Kind::Sound;
    ev.op = op;
    ev.id = id;
    return ev;
}

AudioEvent musicEvent(const char* op) {
    AudioEvent ev;
    ev.kind = AudioEvent::Kind::Music;
    ev.op = op;
    return ev;
}

AudioEvent volumeEvent(const char* of, float value) {
    AudioEvent ev;
    ev.kind = AudioEvent::Kind::Volume;
    ev.of = of;
    ev.value = value;
    return ev;
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine shared;
    return shared;
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) { setBackend(std::move(backend)); }

AudioEngine::~AudioEngine() = default;

// A null backend becomes the recording one. The volumes are sent again because a new backend does
// not know them, while the names and the pause flag belonged to the old one. nextId_ runs on, so
// ids do not start over with the new backend.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    backend_->setMusicVolume(musicVolume_ * duck_);
    backend_->setEffectsVolume(effectsVolume_);
    warned_.clear();  // a fresh backend (a new session) names its missing files again
    started_.clear();
    musicName_.clear();
    musicPaused_ = false;
}

// The set is keyed by name alone: a name logged as missing is not logged again as undecodable
// until the backend is replaced.
void AudioEngine::warnOnce(const std::string& name, const char* why) {
    if (warned_.insert(name).second) engine::logFormat("audio: %s '%s'; it plays nothing", why, name.c_str());
}

std::string AudioEngine::resolve(const std::string& name) {
    std::string path = FileUtils::instance().fullPath(name);
    if (path.empty()) warnOnce(name, "missing sound");
    return path;
}

// Returns the asset name that matched beside its full path; both are empty when neither file
// exists. It logs nothing, since playEffect and preloadEffect may still fall back to the plain
// file.
AudioEngine::Located AudioEngine::locateEffect(const std::string& name) const {
    auto& files = FileUtils::instance();
    if (!localizedFolder_.empty()) {
        std::string localized = localizedFolder_ + name;
        if (std::string full = files.fullPath(localized); !full.empty()) return {localized, full};
    }
    std::string full = files.fullPath(name);
    return {full.empty() ? std::string() : name, full};
}

void AudioEngine::emit(AudioEvent ev) const {
    if (observer_) observer_(ev);
}

// The event goes out before the lookup, so the observer hears of requests for missing files too.
// The old track stops in any case: a failed request leaves silence and no current name.
void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    AudioEvent ev = musicEvent("play");
    ev.file = name;
    ev.loop = loop;
    emit(ev);
    backend_->stopMusic();
    musicName_.clear();
    musicPaused_ = false;
    std::string path = resolve(name);
    if (path.empty()) return;
    if (!backend_->playMusic(path, loop)) {
        warnOnce(name, "cannot decode");
        return;
    }
    musicName_ = name;
}

void AudioEngine::stopBackgroundMusic() {
    emit(musicEvent("stop"));
    backend_->stopMusic();
    musicName_.clear();
    musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    emit(musicEvent("pause"));
    // Asked before the backend pauses, since a paused track counts as not playing. With nothing
    // sounding, the flag is not raised, so a finished track does not turn into a paused one.
    if (backend_->isMusicPlaying()) musicPaused_ = true;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    emit(musicEvent("resume"));
    musicPaused_ = false;
    backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

std::string AudioEngine::currentMusic() const {
    // A track that ended by itself leaves musicName_ set, so the name counts only while playing or
    // paused.
    return musicPaused_ || backend_->isMusicPlaying() ? musicName_ : std::string();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    emit(volumeEvent("music", musicVolume_));
    backend_->setMusicVolume(musicVolume_ * duck_);
}

// Returns a fresh id even when nothing plays; stopEffect then finds no entry for it and leaves the
// backend alone.
unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 stays "no sound" even after four billion plays
    prune();
    Located found = locateEffect(name);
    bool playing = !found.fullPath.empty() && backend_->playEffect(id, found.fullPath, loop);
    // Copied because found may be replaced below. With folder "fr/" and name "hi.ogg", an
    // undecodable "fr/hi.ogg" makes the event's path "hi.ogg" if that plays, or "fr/hi.ogg" if
    // nothing does.
    const std::string tried = found.asset;
    if (!playing && found.asset != name && !found.asset.empty()) {
        // A localised line that is there but does not decode: the plain line stands in, as it
        // does for one that is not there.
        found = {name, FileUtils::instance().fullPath(name)};
        if (found.fullPath.empty()) found.asset.clear();
        playing = !found.fullPath.empty() && backend_->playEffect(id, found.fullPath, loop);
    }
    AudioEvent ev = soundEvent("play", id);
    ev.file = name;
    ev.path = playing ? found.asset : tried;
    ev.loop = loop;
    emit(ev);
    if (tried != name && !tried.empty() && found.asset == name && warned_.insert(tried).second)
        engine::logFormat("audio: cannot decode '%s'; '%s' plays instead", tried.c_str(), name.c_str());
    if (found.fullPath.empty()) {
        warnOnce(name, "missing sound");
        return id;
    }
    if (!playing) {
        warnOnce(name, "cannot decode");
        return id;
    }
    started_[id] = name;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    emit(soundEvent("stop", id));
    if (started_.erase(id)) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    emit(soundEvent("stopAll"));
    backend_->stopAllEffects();
    started_.clear();
}

void AudioEngine::pauseAllEffects() {
    emit(soundEvent("pauseAll"));
    backend_->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    emit(soundEvent("resumeAll"));
    backend_->resumeAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    emit(volumeEvent("effects", effectsVolume_));
    backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadEffect(const std::string& name) {
    const Located found = locateEffect(name);
    if (found.fullPath.empty()) warnOnce(name, "missing sound");
    else if (backend_->preloadEffect(found.fullPath)) return;
    else if (found.asset != name) {
        // The plain line stands in for a localised one that does not decode (playEffect says so).
        const std::string plain = FileUtils::instance().fullPath(name);
        if (plain.empty()) warnOnce(name, "missing sound");
        else if (!backend_->preloadEffect(plain)) warnOnce(name, "cannot decode");
    } else warnOnce(name, "cannot decode");
}

void AudioEngine::setDucking(std::function<bool(const std::string&)> ducks, float level) {
    ducks_ = std::move(ducks);
    duckLevel_ = clampVolume(level);
    // Without a predicate the music returns to full volume at once, not through the ramp in
    // update().
    if (!ducks_ && duck_ != 1.0f) {
        duck_ = 1.0f;
        backend_->setMusicVolume(musicVolume_);
    }
}

void AudioEngine::update(float dt) {
    backend_->update(dt);
    if (!ducks_ && duck_ == 1.0f) return;
    bool speaking = false;
    if (ducks_) {
        prune();
        for (auto& [id, name] : started_)
            if (ducks_(name)) speaking = true;
    }
    // Down quickly (a tenth of a second), back up gently (half a second).
    float target = speaking ? duckLevel_ : 1.0f;
    // Scaled by the depth of the dip, so the full way takes the stated time at whatever level. At
    // level 0.4 and dt 0.02 a step down is 0.02 / 0.1 * 0.6 = 0.12, five updates; a step up is
    // 0.024, twenty-five.
    float step = dt / (speaking ? 0.1f : 0.5f) * (1.0f - duckLevel_);
    float was = duck_;
    duck_ = target < duck_ ? std::max(target, duck_ - step) : std::min(target, duck_ + step);
    if (duck_ != was) backend_->setMusicVolume(musicVolume_ * duck_);
}

// The ids are sorted for the binary search. Paused effects are in the backend's list, so they keep
// their entries and still hold the music down.
void AudioEngine::prune() {
    std::vector<unsigned> live = backend_->playingEffects();
    std::sort(live.begin(), live.end());
    for (auto it = started_.begin(); it != started_.end();)
        it = std::binary_search(live.begin(), live.end(), it->first) ? std::next(it) : started_.erase(it);
}

std::vector<AudioEngine::PlayingEffect> AudioEngine::playingEffects() const {
    std::vector<PlayingEffect> out;
    // This method is const and cannot prune, so it walks the backend's live ids and skips those
    // without a name in started_.
    for (unsigned id : backend_->playingEffects()) {
        auto it = started_.find(id);
        if (it != started_.end()) out.push_back({id, it->second});
    }
    return out;
}

void AudioEngine::releaseUnusedSounds() {
    if (backend_) backend_->releaseUnusedSounds(soundBudget_);
}

size_t AudioEngine::soundBytes() const { return backend_ ? backend_->soundBytes() : 0; }

}  // namespace engine
