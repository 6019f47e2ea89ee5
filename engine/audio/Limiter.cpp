/*
 * Holds samples to a ceiling with one gain per frame, which drops at once, recovers slowly and
 * carries over between calls.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// At 48000 Hz release_ is about 1/3840, which closes some 63% of the gap to full gain in 0.08 s.
Limiter::Limiter(float ceiling, int sampleRate)
    : ceiling_(ceiling), release_(1.0f - std::exp(-1.0f / (0.08f * float(std::max(1, sampleRate))))) {}

void Limiter::process(float* samples, size_t frames, int channels) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        // Attack at once: this frame never goes above the ceiling; release smoothly.
        float wanted = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // With a ceiling of 0.9, a peak of 1.8 cuts the gain to 0.5; all channels share it, which
        // keeps their balance.
        if (wanted < gain_) gain_ = wanted;
        else gain_ += (wanted - gain_) * release_;
        for (int c = 0; c < channels; ++c) frame[c] *= gain_;
    }
}

void Limiter::process(int16_t* samples, size_t frames, int channels) {
    std::vector<float>& f = scratch_;
    f.resize(frames * size_t(channels));
    for (size_t i = 0; i < f.size(); ++i) f[i] = samples[i] / 32768.0f;
    process(f.data(), frames, channels);
    for (size_t i = 0; i < f.size(); ++i) samples[i] = int16_t(std::lround(std::clamp(f[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace engine
