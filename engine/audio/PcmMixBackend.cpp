/*
 * Turns WAV and MP3 files into 44.1 kHz stereo samples and sums the sounding ones into the host's
 * buffer. A play call first gets the decoded sound from a cache keyed by path, then stores it with
 * a frame position and flags; each render adds the next frames of whatever is not paused, limits
 * the sum and writes 16-bit output. Control calls only change that stored state, so they are heard
 * from the next render on. A playing entry shares ownership of its samples with the cache, so
 * either can let go first. No method holds both locks at once, which rules out a deadlock between
 * them.
 */
#include "engine/audio/PcmMixBackend.h"

#ifndef PENNYFIELD_NO_MPG123
#include <mpg123.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Headroom of the mix before the limiter: several sounds at once rarely reach it.
constexpr float kMasterGain = 0.8f;

// The top byte is widened before its shift because a byte promoted to int would overflow into the
// sign bit from 128 up.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Repeats or drops frames to reach the mixing rate (the game's sounds are made at it already).
std::vector<int16_t> toMixFormat(const int16_t* in, size_t frames, int channels, long rate) {
    std::vector<int16_t> out;
    if (frames == 0 || rate <= 0) return out;
    // The length scales by the ratio of the rates: 100 frames at 22050 Hz become 200, and output
    // frame 3 then reads source frame 1 (1.5 cut down).
    size_t outFrames = size_t(double(frames) * PcmMixBackend::kSampleRate / double(rate));
    out.resize(outFrames * 2);
    for (size_t f = 0; f < outFrames; ++f) {
        // The cap keeps rounding in the division from reaching past the last source frame; the
        // subtraction relies on the empty input having returned above.
        size_t src = std::min(frames - 1, size_t(double(f) * double(rate) / PcmMixBackend::kSampleRate));
        int16_t l = in[src * size_t(channels)];
        int16_t r = channels > 1 ? in[src * size_t(channels) + 1] : l;
        out[2 * f] = l;
        out[2 * f + 1] = r;
    }
    return out;
}

// The rates a sound may be stored at: outside them a file is not one of ours (and a rate of a few
// hertz would make the resampler ask for gigabytes).
constexpr long kLowestRate = 8000, kHighestRate = 192000;
constexpr size_t kMaxSoundFileBytes = size_t(64) << 20;

std::shared_ptr<const PcmSound> decodeWav(const std::string& path, std::string* why) {
    auto fail = [&](const char* w) -> std::shared_ptr<const PcmSound> {
        if (why) *why = w;
        return nullptr;
    };
    // Through the file layer's readers (a host may mount its packaged assets), one byte past the
    // limit so that a file too large is told from one that fits.
    std::optional<std::string> bytes = readFilePrefix(path, kMaxSoundFileBytes + 1);
    if (!bytes) return fail("cannot open the file");
    if (bytes->size() > kMaxSoundFileBytes) return fail("the file is larger than 64 MiB");
    const auto* d = reinterpret_cast<const unsigned char*>(bytes->data());
    const size_t size = bytes->size();
    if (size < 12 || std::memcmp(d, "RIFF", 4) || std::memcmp(d + 8, "WAVE", 4)) return fail("not a RIFF WAVE file");
    int channels = 0, bits = 0;
    long rate = 0;
    // Walks the chunks, each a four-letter id and a length before its body. Unknown chunks are
    // stepped over, and the first data chunk ends the walk.
    for (size_t at = 12; at + 8 <= size;) {
        uint32_t len = le32(d + at + 4);
        size_t body = at + 8;
        // The loop condition ensures body <= size, so this subtraction cannot wrap, whereas adding
        // a huge len to body could on a 32-bit size_t.
        if (len > size - body) return fail("a chunk runs past the end of the file");
        if (!std::memcmp(d + at, "fmt ", 4) && len >= 16) {
            if (le16(d + body) != 1) return fail("only PCM WAV files are read");
            channels = le16(d + body + 2);
            rate = long(le32(d + body + 4));
            bits = le16(d + body + 14);
        } else if (!std::memcmp(d + at, "data", 4)) {
            // Also refuses a data chunk that comes before any usable format chunk, since bits and
            // channels are still 0 then.
            if ((bits != 16 && bits != 8) || channels < 1 || channels > 2)
                return fail("only 8- or 16-bit mono or stereo PCM is read");
            if (rate < kLowestRate || rate > kHighestRate) return fail("the sample rate is not 8 to 192 kHz");
            const size_t frameBytes = size_t(bits / 8) * size_t(channels);
            // A partial last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give
            // 2 frames.
            const size_t frames = len / frameBytes;
            if (frames == 0) return fail("no sound in the file");
            std::vector<int16_t> pcm(frames * size_t(channels));
            if (bits == 16) std::memcpy(pcm.data(), d + body, pcm.size() * 2);
            else
                for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t((int(d[body + i]) - 128) * 256);
            auto s = std::make_shared<PcmSound>();
            s->samples = toMixFormat(pcm.data(), frames, channels, rate);
            return s;
        }
        // Chunk bodies are padded to an even length that len does not count: a 5-byte body at 20
        // puts the next header at 26.
        at = body + len + (len & 1);
    }
    return fail("no sound data in the file");
}

#ifdef PENNYFIELD_NO_MPG123
// The browser decodes MP3s itself (Web Audio); the software mix there reads WAV files only.
std::shared_ptr<const PcmSound> decodeMp3(const std::string&, std::string* why) {
    if (why) *why = "no MP3 decoder in this build";
    return nullptr;
}
#else
// An MP3's bytes as mpg123 reads them (read and seek like a file descriptor).
struct Mp3Bytes {
    std::string bytes;
    off_t at = 0;
};

mpg123_ssize_t readMp3Bytes(void* handle, void* out, size_t n) {
    auto* m = static_cast<Mp3Bytes*>(handle);
    // Cannot wrap, because the position only moves by bytes actually read or by a seek that stayed
    // within the data. At the end it gives 0 bytes, which mpg123 takes as end of file.
    size_t left = m->bytes.size() - size_t(m->at);
    n = std::min(n, left);
    std::memcpy(out, m->bytes.data() + m->at, n);
    m->at += off_t(n);
    return mpg123_ssize_t(n);
}

off_t seekMp3Bytes(void* handle, off_t offset, int whence) {
    auto* m = static_cast<Mp3Bytes*>(handle);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : off_t(m->bytes.size());
    off_t to = base + offset;
    // The end itself is a valid position; a refused seek leaves the old one in place.
    if (to < 0 || to > off_t(m->bytes.size())) return -1;
    return m->at = to;
}

std::shared_ptr<const PcmSound> decodeMp3(const std::string& path, std::string* why) {
    // The decoder keeps a pointer to this local, so it has to outlive the handle, which is deleted
    // before the return.
    Mp3Bytes source;
    if (auto bytes = readWholeFile(path)) {
        source.bytes = std::move(*bytes);
    } else {
        if (why) *why = "cannot open the file";
        return nullptr;
    }
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        if (why) *why = mpg123_plain_strerror(err);
        return nullptr;
    }
    std::shared_ptr<PcmSound> s;
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_replace_reader_handle(mh, readMp3Bytes, seekMp3Bytes, nullptr) == MPG123_OK &&
        mpg123_open_handle(mh, &source) == MPG123_OK && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK) {
        // Clears the accepted output formats and allows just 16-bit at the file's own rate and
        // channel count, so the bytes read below can be taken as int16_t.
        mpg123_format_none(mh);
        mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
        std::vector<int16_t> pcm;
        unsigned char buf[16384];
        for (;;) {
            size_t got = 0;
            int r = mpg123_read(mh, buf, sizeof buf, &got);
            pcm.insert(pcm.end(), reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf + got - got % 2));
            if (r == MPG123_DONE) break;
            // A format notice is not an error and reading goes on. A real error discards what was
            // decoded so far, so a damaged file yields null rather than a cut-off sound.
            if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
                pcm.clear();
                break;
            }
        }
        if (!pcm.empty() && channels >= 1) {
            s = std::make_shared<PcmSound>();
            s->samples = toMixFormat(pcm.data(), pcm.size() / size_t(channels), std::min(channels, 2), rate);
        }
    }
    // The message belongs to the handle, so it is copied before the handle is deleted.
    if (!s && why) *why = mpg123_strerror(mh);
    mpg123_close(mh);
    mpg123_delete(mh);
    return s;
}

#endif

}  // namespace

std::shared_ptr<const PcmSound> decodeSound(const std::string& path, std::string* why) {
    std::string low = path;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Only the ending decides, in any letter case; every name without .wav goes to the MP3
    // decoder.
    auto s = low.ends_with(".wav") ? decodeWav(path, why) : decodeMp3(path, why);
    // Rate conversion can leave nothing: one frame at 48000 Hz scales to 0.92 and is cut to 0.
    // Refusing it here matters because mixInto would read past the end of an empty looping sound.
    if (s && s->frames() == 0) {
        if (why) *why = "no sound in the file";
        return nullptr;
    }
    return s;
}

PcmMixBackend::PcmMixBackend() {
#if !defined(PENNYFIELD_NO_MPG123) && MPG123_API_VERSION < 46
    mpg123_init();  // older libraries need it once; it does nothing on newer ones
#endif
}

std::shared_ptr<const PcmSound> PcmMixBackend::sound(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // A cached null counts as a hit, so a file that failed to decode is not read again.
        if (auto it = cache_.find(path); it != cache_.end()) {
            lastPlayed_[path] = ++useClock_;
            return it->second;
        }
    }
    // Decoding takes a while (tens of milliseconds for a voice line): no lock is held meanwhile,
    // so the host's audio thread goes on mixing.
    auto decoded = decodeSound(path);
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto it = cache_.emplace(path, std::move(decoded)).first;  // a copy decoded meanwhile wins
    lastPlayed_[path] = ++useClock_;
    return it->second;
}

bool PcmMixBackend::mixInto(Playing& p, float* mix, size_t frames, float gain) {
    const PcmSound& s = *p.sound;
    size_t n = s.frames();
    for (size_t f = 0; f < frames; ++f) {
        // The wrap is checked before each read, so a loop shorter than the buffer repeats within
        // it. A one-shot that runs out leaves the rest of the buffer as the other sounds made it.
        if (p.at >= n) {
            if (!p.loop) return false;
            p.at = 0;
        }
        mix[2 * f] += s.samples[2 * p.at] * gain;
        mix[2 * f + 1] += s.samples[2 * p.at + 1] * gain;
        ++p.at;
    }
    // A one-shot ending exactly with the buffer is reported now: at frame 60 of 100, a 40-frame
    // render returns false.
    return p.loop || p.at < n;
}

void PcmMixBackend::render(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Starts from silence, and reuses the buffer's memory unless a larger block is asked for.
    mix_.assign(frames * 2, 0.0f);
    // Maps 16-bit samples to -1..1 with the headroom applied: one full-scale sound at volume 1
    // peaks near 0.8, under the ceiling, while two together reach 1.6 and need the limiter.
    const float scale = kMasterGain / 32768.0f;
    if (musicOn_ && music_.sound && !music_.paused)
        if (!mixInto(music_, mix_.data(), frames, musicVolume_ * scale)) musicOn_ = false;
    for (auto it = effects_.begin(); it != effects_.end();) {
        Playing& p = it->second;
        if (!p.paused && !mixInto(p, mix_.data(), frames, effectsVolume_ * scale)) it = effects_.erase(it);
        else ++it;
    }
    limiter_.process(mix_.data(), frames, kChannels);
    // The clamp bounds the result to -32767..32767, so the narrowing cannot wrap.
    for (size_t i = 0; i < mix_.size(); ++i) out[i] = int16_t(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
}

bool PcmMixBackend::playMusic(const std::string& path, bool loop) {
    // Decoded before the lock is taken, so render() never waits on a file.
    auto s = sound(path);
    std::lock_guard<std::mutex> lock(mutex_);
    // A failed load also ends the track that was playing, as the entry is overwritten either way.
    musicOn_ = s != nullptr;
    music_ = Playing{s, 0, loop, false};
    return musicOn_;
}

void PcmMixBackend::stopMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    musicOn_ = false;
    // Drops this entry's share of the samples, so the cache may release them.
    music_ = Playing{};
}

void PcmMixBackend::pauseMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    music_.paused = true;
}

void PcmMixBackend::resumeMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    music_.paused = false;
}

bool PcmMixBackend::isMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicOn_ && !music_.paused;
}

void PcmMixBackend::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = volume;
}

bool PcmMixBackend::playEffect(unsigned id, const std::string& path, bool loop) {
    auto s = sound(path);
    // On failure nothing in effects_ changes; on success an entry already under this id is
    // replaced and starts from frame 0.
    if (!s) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    effects_[id] = Playing{s, 0, loop, false};
    return true;
}

void PcmMixBackend::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    effects_.erase(id);
}

void PcmMixBackend::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    effects_.clear();
}

void PcmMixBackend::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Marks just the entries present now; an effect added later starts unpaused.
    for (auto& [id, p] : effects_) p.paused = true;
}

void PcmMixBackend::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, p] : effects_) p.paused = false;
}

void PcmMixBackend::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = volume;
}

bool PcmMixBackend::preloadEffect(const std::string& path) { return sound(path) != nullptr; }

std::vector<unsigned> PcmMixBackend::playingEffects() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<unsigned> ids;
    // Ids come out in ascending order, paused effects included. A finished one-shot stays listed
    // until the render that reaches its end removes it.
    for (auto& [id, p] : effects_) ids.push_back(id);
    return ids;
}

void PcmMixBackend::releaseUnusedSounds(size_t budgetBytes) {
    // These pointers are only compared, never followed. A sound that starts after the first lock
    // is released may still be dropped from the cache, but its playing entry keeps the samples
    // alive.
    std::vector<const PcmSound*> playing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Music that ended by itself still holds its sound, so it counts as in use until the next
        // play or stop.
        if (music_.sound) playing.push_back(music_.sound.get());
        for (auto& [id, p] : effects_) playing.push_back(p.sound.get());
    }
    std::lock_guard<std::mutex> lock(cacheMutex_);
    auto inUse = [&](const std::shared_ptr<const PcmSound>& s) {
        return std::find(playing.begin(), playing.end(), s.get()) != playing.end();
    };
    std::vector<std::pair<uint64_t, std::string>> byAge;
    size_t bytes = 0;
    for (auto& [path, s] : cache_) {
        // Failed decodes take no sample memory and stay cached.
        if (!s) continue;
        bytes += s->samples.size() * 2;
        if (!inUse(s)) byAge.emplace_back(lastPlayed_[path], path);
    }
    std::sort(byAge.begin(), byAge.end());
    for (auto& [age, path] : byAge) {
        // The total includes sounds in use, so it can stay over budget. With 14 MB held, a 10 MB
        // budget and idle sounds of 3, 2 and 1 MB from oldest to newest, the first two go and 9 MB
        // remain.
        if (bytes <= budgetBytes) break;
        bytes -= cache_[path]->samples.size() * 2;
        cache_.erase(path);
        lastPlayed_.erase(path);
    }
}

size_t PcmMixBackend::soundBytes() const {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    size_t bytes = 0;
    // Counts what the cache holds, at two bytes a sample; failed decodes are null and add nothing.
    for (auto& [path, s] : cache_)
        if (s) bytes += s->samples.size() * 2;
    return bytes;
}

}  // namespace engine
