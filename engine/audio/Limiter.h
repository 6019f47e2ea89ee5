// The master mix's last step: a peak limiter that keeps every sample below full scale. Loud
// moments (a voice over the music over three effects) are turned down at once and come back
// within about a tenth of a second, so nothing clips and quiet passages are left alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Limiter {
public:
    // `ceiling` is the highest level let through (full scale 1.0); `sampleRate` sets the release.
    explicit Limiter(float ceiling = 0.89f, int sampleRate = 44100);
    // Limits interleaved samples of `channels` channels in place (-1..1 floats).
    void process(float* samples, size_t frames, int channels);
    // The same for 16-bit samples.
    void process(int16_t* samples, size_t frames, int channels);
    // The gain applied last (1 when nothing was loud).
    float gain() const { return gain_; }

private:
    float ceiling_;
    float release_;  // per frame, towards 1
    float gain_ = 1.0f;
    std::vector<float> scratch_;  // the 16-bit samples as floats; kept, so the audio thread does not allocate
};

}  // namespace engine
