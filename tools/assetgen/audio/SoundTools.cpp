// Shared steps of the sound recipes (see SoundTools.h).
#include "audio/SoundTools.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Recipe.h"

namespace assetgen::audio {
namespace fs = std::filesystem;

namespace {
// Every program the generator runs, espeak-ng above all, runs with the sound server out of reach.
// espeak-ng opens the sound system as it starts even when it only writes a file, and a PulseAudio
// client that sets itself up for the first time (a fresh machine or home folder: no ~/.config/pulse
// yet) draws from the process's random numbers, the very ones espeak-ng breathes its voices with:
// the first lines spoken on a fresh machine came out different from every later run. Set before
// main() starts any thread; every child inherits it.
[[maybe_unused]] const bool kSoundServerOutOfReach = ::setenv("PULSE_SERVER", "unix:/dev/null/no-sound-server", 1) == 0;
}  // namespace

Scratch::~Scratch() {
    // The overload with an error code is used because a destructor must not throw; a path whose
    // file was never made is passed over.
    std::error_code ec;
    for (auto& p : paths_) fs::remove(p, ec);
}

// Fills in the lower numbers too: a first wav(1) adds ".part0.wav" and ".part1.wav". It only makes
// names, and the reference holds until a higher number grows the list.
const std::string& Scratch::wav(size_t i) {
    while (paths_.size() <= i) paths_.push_back(base_ + ".part" + std::to_string(paths_.size()) + ".wav");
    return paths_[i];
}

// There is no quoting, so a path with blanks would be split; recipe lines write ">out", ">N" and
// "#N" instead.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool sox(const std::vector<std::string>& args, Scratch& scratch, const std::string& out) {
    // -R: repeatable dither and noise, so the same recipe gives the same bytes every time.
    std::vector<std::string> argv{"sox", "-V1", "-R"};
    for (auto& a : args) {
        bool scratchName = a.size() == 2 && (a[0] == '#' || a[0] == '>') && a[1] >= '0' && a[1] <= '9';
        if (a == ">out" || (scratchName && a[0] == '>')) {
            // sox applies format options to the file named next, so they must come straight before
            // the output path.
            for (const char* o : {"-r", "44100", "-c", "1", "-b", "16"}) argv.push_back(o);
            argv.push_back(a == ">out" ? out : scratch.wav(size_t(a[1] - '0')));
        } else if (scratchName) {
            argv.push_back(scratch.wav(size_t(a[1] - '0')));
        } else {
            argv.push_back(a);
        }
    }
    if (runProgram(argv)) return true;
    std::string cmd;
    // The quotes are for the message only; runProgram was given the bare arguments.
    for (auto& a : argv) {
        if (!cmd.empty()) cmd += ' ';
        cmd += '\'';
        cmd += a;
        cmd += '\'';
    }
    std::fprintf(stderr, "assetgen: sox failed: %s\n", cmd.c_str());
    return false;
}

bool encodeMp3(const std::string& wav, const std::string& mp3, int kbps) {
    std::string tmp = mp3 + ".encoding";
    if (!runProgram({"lame", "--quiet", "--noreplaygain", "-b", std::to_string(kbps), wav, tmp})) {
        std::fprintf(stderr, "assetgen: lame could not encode %s\n", mp3.c_str());
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    // Both names are in the same folder, so the rename puts a complete file in place.
    fs::rename(tmp, mp3, ec);
    if (ec) std::fprintf(stderr, "assetgen: cannot rename %s: %s\n", tmp.c_str(), ec.message().c_str());
    return !ec;
}

void dependOnSoundTools(std::vector<assetgen::Recipe>& out, size_t from) {
    assetgen::dependOn(out, from, {"tools/assetgen/audio/SoundTools.h", "tools/assetgen/audio/SoundTools.cpp"});
}

}  // namespace assetgen::audio
