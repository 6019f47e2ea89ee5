// Loudness of speech as a listener hears it (EBU R128 / ITU-R BS.1770 integrated loudness), and
// the levelling that gives every voice line the same loudness with its peaks held down.
#pragma once

#include <cstddef>
#include <vector>

namespace assetgen::audio {

// Integrated loudness in LUFS of mono samples (-1..1) at `rate`: K-weighted, in 400 ms blocks
// every 100 ms, gated at -70 LUFS and 10 LU under the ungated mean. A sound shorter than one
// block is measured as one block. -100 for silence.
double integratedLoudness(const std::vector<float>& samples, int rate);

// Largest |sample|, in dBFS (-100 for silence).
double peakDb(const std::vector<float>& samples);

// Seconds after the last sample above `thresholdDb` (all of it when none is).
double trailingSilence(const std::vector<float>& samples, int rate, double thresholdDb);

// The loudness every voice line is brought to, and the ceiling of its peaks before encoding
// (MP3 encoding may raise a peak by a few tenths of a dB; the decoded file stays under -1 dBFS).
inline constexpr double kVoiceLoudness = -17.0;
inline constexpr double kVoiceCeilingDb = -2.0;
inline constexpr double kVoiceLoudnessTolerance = 1.0;  // LU, across every line of every pack
inline constexpr double kVoiceMaxEndSilence = 0.15;     // seconds
inline constexpr double kSilenceDb = -45.0;             // quieter than this counts as silence

// Makes a spoken line ready to encode: the synthesiser's silence trimmed to a short breath before
// (30 ms) and after (100 ms, ending in a 20 ms fade), the whole brought to `loudness`, with a
// smooth look-ahead limiter holding every sample under `ceilingDb`. Deterministic.
void levelVoice(std::vector<float>& samples, int rate, double loudness = kVoiceLoudness,
                double ceilingDb = kVoiceCeilingDb);

}  // namespace assetgen::audio
