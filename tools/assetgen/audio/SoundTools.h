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

// Speaks `text` with espeak-ng into a wave (espeak-ng's own rate, read back with "#N").
// espeak-ng opens the sound system as it starts, even when it only writes a file, and a PulseAudio
// client that sets itself up for the first time (a fresh machine or home folder: no ~/.config/pulse
// yet) draws from the process's random numbers, the very ones espeak-ng breathes its voices with.
// The first lines spoken on a fresh machine came out different from every later run, so espeak-ng
// runs with the sound server pointed at a socket that cannot exist.
bool espeak(const std::string& voice, const std::string& pitch, const std::string& wordsPerMinute,
            const std::string& text, const std::string& wav);

// Splits a recipe line on blanks ("-n >out synth 0.1 sine 440" -> its words).
std::vector<std::string> words(const std::string& line);

// Makes recipes out[from..] depend on these shared steps too, so a change here remakes every sound.
void dependOnSoundTools(std::vector<assetgen::Recipe>& out, size_t from = 0);

// Encodes a wave to MP3 (constant bit rate in kbit/s); writes through a temporary file so a
// failed encode never leaves a half-written asset behind.
bool encodeMp3(const std::string& wav, const std::string& mp3, int kbps);

}  // namespace assetgen::audio
