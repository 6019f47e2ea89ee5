/*
 * Plays one music track and many effects through SDL_mixer, with a limiter hooked onto the
 * finished mix. chunk() decodes each effect file once; playEffect puts it on a free channel and
 * ties the caller's id to that channel and its generation. Later calls by id go through
 * sounding(), which rejects an id whose channel has ended or been reused. If the constructor
 * cannot open the device, open_ stays false and plays are silent but reported as successful.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <algorithm>
#include <set>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/Limiter.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
// Growing stops here; past it a play finds no channel and is dropped.
constexpr int kMaxChannels = 128;

// Headroom: every sound at 0.8 of its volume, so a few at once rarely reach the limiter.
constexpr float kMasterGain = 0.8f;
// SDL_mixer volumes run from 0 to 128, so 1.0 becomes lround(1.0 * 0.8 * 128) = lround(102.4) =
// 102.
int mixerVolume(float volume) { return int(std::lround(volume * kMasterGain * MIX_MAX_VOLUME)); }

// The last step of the device's mix: nothing leaves it at full scale.
void limitMix(void* udata, Uint8* stream, int len) {
    auto* limiter = static_cast<Limiter*>(udata);
    // A frame is two 16-bit samples, 4 bytes, so a 4096-byte buffer holds 1024 frames.
    limiter->process(reinterpret_cast<int16_t*>(stream), size_t(len) / 4, 2);
}

}  // namespace

MixerAudioBackend::MixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::logFormat("audio: no audio device (%s); sounds are silent", SDL_GetError());
        return;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) engine::logFormat("audio: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::logFormat("audio: cannot open the audio device (%s); sounds are silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The limiter reads 16-bit stereo, which is what was asked for; any other format goes unlimited.
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS && channels == 2) {
        limiter_ = std::make_unique<Limiter>(0.89f, rate);
        Mix_SetPostMix(limitMix, limiter_.get());
    }
    Mix_VolumeMusic(mixerVolume(1.0f));
    effectsVolume_ = mixerVolume(1.0f);
    // generation_ has to match the count really allocated, because sounding() and playEffect use
    // its size as their bound.
    channels_ = Mix_AllocateChannels(kFirstChannels);
    generation_.assign(size_t(channels_), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    // The hook holds a raw pointer to limiter_, so it is removed before that member is destroyed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!open_) return true;  // silent, but the file itself is not at fault
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    // The old track is already freed here, so a failed load leaves silence and a null music_.
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) return false;
    return Mix_PlayMusic(music_, loop ? -1 : 0) == 0;
}

void MixerAudioBackend::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

// Mix_PlayingMusic also reports a paused track, hence the second test.
bool MixerAudioBackend::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void MixerAudioBackend::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    // A failed load is stored as nullptr too, so a bad file is not tried again on every play.
    if (it == chunks_.end()) it = chunks_.emplace(path, Mix_LoadWAV(path.c_str())).first;
    lastPlayed_[path] = ++useClock_;
    return it->second;
}

size_t MixerAudioBackend::soundBytes() const {
    size_t total = 0;
    for (auto& [path, c] : chunks_)
        if (c) total += c->alen;
    return total;
}

void MixerAudioBackend::releaseUnusedSounds(size_t budgetBytes) {
    if (!open_) return;
    // Chunks on a channel now (playing or paused) stay whatever their age.
    std::set<Mix_Chunk*> sounding;
    // Mix_GetChunk can return a chunk that has finished, so the channel's state is asked first.
    for (int ch = 0; ch < channels_; ++ch)
        if (Mix_Playing(ch) || Mix_Paused(ch))
            if (Mix_Chunk* c = Mix_GetChunk(ch)) sounding.insert(c);
    std::vector<std::pair<uint64_t, std::string>> idle;
    for (auto& [path, c] : chunks_)
        if (c && !sounding.count(c)) idle.push_back({lastPlayed_[path], path});
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t kept = 0;
    // The budget covers idle chunks only, taken newest first. With a budget of 100 and idle sizes
    // 60, 50 and 30, the 60 stays, the 50 would make 110 and is freed, and the 30 still fits at
    // 90.
    for (auto& [use, path] : idle) {
        Mix_Chunk* c = chunks_[path];
        if (kept + c->alen <= budgetBytes) {
            kept += c->alen;
            continue;
        }
        Mix_FreeChunk(c);
        chunks_.erase(path);
        lastPlayed_.erase(path);
    }
}

// An effect started on channel 3 at generation 5 stops matching when the next play there makes it
// 6. A paused channel still counts, since Mix_Playing reports it.
bool MixerAudioBackend::sounding(const Voice& v) const {
    return size_t(v.channel) < generation_.size() && generation_[size_t(v.channel)] == v.generation &&
           Mix_Playing(v.channel);
}

void MixerAudioBackend::forgetEnded() {
    for (auto it = voices_.begin(); it != voices_.end();) it = sounding(it->second) ? std::next(it) : voices_.erase(it);
}

bool MixerAudioBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    if (!open_) return true;
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    // Drops ended voices so voices_ does not grow with each new id.
    forgetEnded();
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 && channels_ < kMaxChannels) {
        // Every channel is busy: double them (new channels take the effects volume too).
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMaxChannels));
        // The old channels keep their counters, so voices already playing stay valid.
        generation_.resize(size_t(channels_), 0);
        Mix_Volume(-1, effectsVolume_);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0 || size_t(channel) >= generation_.size()) return true;  // dropped, as a full mixer does
    voices_[id] = Voice{channel, ++generation_[size_t(channel)]};
    return true;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Halting without this test could cut off another sound that has since taken the channel.
    if (sounding(it->second)) Mix_HaltChannel(it->second.channel);
    voices_.erase(it);
}

void MixerAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
    voices_.clear();
}

void MixerAudioBackend::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    // Remembered because playEffect must apply it again when it adds channels.
    effectsVolume_ = mixerVolume(volume);
    if (open_) Mix_Volume(-1, effectsVolume_);
}

bool MixerAudioBackend::preloadEffect(const std::string& path) { return !open_ || chunk(path) != nullptr; }

std::vector<unsigned> MixerAudioBackend::playingEffects() const {
    std::vector<unsigned> ids;
    for (const auto& [id, v] : voices_)
        if (sounding(v)) ids.push_back(id);
    return ids;
}

}  // namespace engine
