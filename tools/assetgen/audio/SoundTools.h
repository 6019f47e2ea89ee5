// Shared steps of the sound recipes: running sox on scratch files beside the output, and
// encoding the finished wave to MP3 with lame.
#pragma once

#include <string>
#include <vector>

#include "Recipe.h"

namespace assetgen::audio {

// Every scratch wave is written in this format, so any of them can be mixed or joined.
inline constexpr int kSampleRate = 44100;

// Scratch files that live next to an output file and are removed when the object goes.
class Scratch {
public:
    explicit Scratch(std::string outputPath) : base_(std::move(outputPath)) {}
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Path of scratch wave number i (made on first use).
    const std::string& wav(size_t i);

private:
    std::string base_;
    std::vector<std::string> paths_;
};

// Runs sox with the given arguments. ">out" writes a 44.1 kHz mono 16-bit wave to `out` and ">N"
// (N = 0..9) writes scratch wave N in that format; "#N" reads scratch wave N.
// Reports the failing command on stderr.
bool sox(const std::vector<std::string>& args, Scratch& scratch, const std::string& out);

// Splits a recipe line on blanks ("-n >out synth 0.1 sine 440" -> its words).
std::vector<std::string> words(const std::string& line);

// Makes recipes out[from..] depend on these shared steps too, so a change here remakes every sound.
void dependOnSoundTools(std::vector<assetgen::Recipe>& out, size_t from = 0);

// Encodes a wave to MP3 (constant bit rate in kbit/s); writes through a temporary file so a
// failed encode never leaves a half-written asset behind.
bool encodeMp3(const std::string& wav, const std::string& mp3, int kbps);

}  // namespace assetgen::audio
