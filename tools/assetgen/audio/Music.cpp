// The background music: a cheerful tune in C major over a root-and-fifth bass, sixteen bars at
// 120 beats a minute (32 s), built note by note with sox and joined end to end. It loops: the
// last bar leads back to the first, and every note fades in and out so no seam clicks.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Recipe.h"
#include "audio/SoundTools.h"

namespace {

constexpr double kBeatSeconds = 0.5;

struct Note {
    int midi;      // MIDI note number; 0 is a rest
    double beats;  // length in beats
};

// Tune: A part (bars 1-8) and B part (bars 9-16), four beats a bar.
const Note kMelody[] = {
    {72, 1}, {76, 1}, {79, 1}, {76, 1},      // C
    {74, 1}, {71, 1}, {67, 2},               // G
    {69, 1}, {72, 1}, {76, 1}, {72, 1},      // Am
    {77, 1.5}, {76, 0.5}, {74, 2},           // F
    {76, 1}, {79, 1}, {84, 1}, {79, 1},      // C
    {81, 1}, {79, 1}, {77, 1}, {81, 1},      // F
    {79, 1}, {77, 1}, {76, 1}, {74, 1},      // G
    {72, 3}, {0, 1},                         // C
    {69, 1}, {72, 1}, {77, 1}, {72, 1},      // F
    {67, 1}, {72, 1}, {76, 1}, {72, 1},      // C
    {71, 1}, {74, 1}, {79, 1}, {77, 1},      // G
    {76, 2}, {72, 2},                        // C
    {77, 1}, {76, 1}, {74, 1}, {72, 1},      // F
    {76, 1}, {74, 1}, {72, 1}, {76, 1},      // C
    {74, 1}, {76, 0.5}, {77, 0.5}, {74, 1}, {71, 1},  // G
    {72, 3}, {0, 1},                         // C
};

// Root of each bar's chord (MIDI, bass octave); the bass plays root, fifth, root, fifth.
const int kBarRoots[] = {48, 43, 45, 41, 48, 41, 43, 48, 41, 48, 43, 48, 41, 48, 43, 48};

double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// One sox command per distinct note; the joins reuse them.
class NoteBank {
public:
    explicit NoteBank(const std::string& outputPath) : base_(outputPath) {}
    ~NoteBank() {
        for (auto& [k, path] : made_) std::remove(path.c_str());
    }

    // Path of the rendered note, or empty when sox failed.
    std::string note(const char* voice, int midi, double beats) {
        std::string key = std::string(voice) + "_" + std::to_string(midi) + "_" + num(beats);
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        std::string path = base_ + ".note_" + key + ".wav";
        double len = beats * kBeatSeconds;
        std::vector<std::string> args{"-n", "-r", "44100", "-c", "1", "-b", "16", path};
        if (midi == 0) {
            for (auto a : {"trim", "0"}) args.push_back(a);
            args.push_back(num(len));
        } else if (std::string(voice) == "lead") {
            // A bright plucked lead that rings out over its note.
            for (auto& a : std::vector<std::string>{"synth", num(len), "pluck", num(frequency(midi)), "fade", "q",
                                                    "0.005", num(len), num(std::min(0.25, len * 0.5)), "gain", "-4"})
                args.push_back(a);
        } else {
            // A round bass: a sine with a little drive for some overtones.
            for (auto& a : std::vector<std::string>{"synth", num(len), "sine", num(frequency(midi)), "overdrive", "6",
                                                    "fade", "q", "0.01", num(len), num(len * 0.4), "gain", "-9"})
                args.push_back(a);
        }
        args.insert(args.begin(), {"sox", "-R"});  // repeatable: the same notes every build
        if (!assetgen::runProgram(args)) {
            std::fprintf(stderr, "assetgen: sox could not make note %s\n", key.c_str());
            return {};
        }
        made_[key] = path;
        return path;
    }

private:
    std::string base_;  // notes are scratch files beside the output
    std::map<std::string, std::string> made_;
};

bool makeMusic(const std::string& out) {
    using namespace assetgen::audio;
    Scratch scratch(out);
    NoteBank bank(out);
    std::vector<std::string> lead{"sox", "-R"}, bass{"sox", "-R"};
    for (const Note& n : kMelody) {
        std::string p = bank.note("lead", n.midi, n.beats);
        if (p.empty()) return false;
        lead.push_back(p);
    }
    for (int root : kBarRoots) {
        for (int step = 0; step < 4; ++step) {
            std::string p = bank.note("bass", step % 2 ? root + 7 : root, 1);
            if (p.empty()) return false;
            bass.push_back(p);
        }
    }
    lead.push_back(scratch.wav(0));
    bass.push_back(scratch.wav(1));
    if (!assetgen::runProgram(lead) || !assetgen::runProgram(bass)) {
        std::fprintf(stderr, "assetgen: sox could not join the notes of %s\n", out.c_str());
        return false;
    }
    if (!sox(words("-m #0 #1 >2 fade q 0.005 32 0.02 gain -n -2"), scratch, out)) return false;
    return encodeMp3(scratch.wav(2), out, 128);
}

void musicRecipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    std::string key = "music 120bpm";
    for (const Note& n : kMelody) {
        key += ' ';
        key += std::to_string(n.midi);
        key += ':';
        key += num(n.beats);
    }
    for (int r : kBarRoots) {
        key += " b";
        key += std::to_string(r);
    }
    out.push_back({"Music 34_BGM.mp3", key, [](const std::string& path) { return makeMusic(path); }});
    assetgen::audio::dependOnSoundTools(out, first);
}

}  // namespace

ASSETGEN_PROVIDER(musicRecipes);
