// The sound effects: taps, sparkles, tools, animals and the farm's background sounds, each made
// by a few short sox commands.
//
// A recipe is a list of steps separated by " | ". A step is a sox command line, where ">N" writes
// scratch wave N, "#N" reads it back and ">out" is the finished wave; a step that starts with
// "say" speaks a word with espeak-ng into a scratch wave ("say >N VOICE PITCH SPEED WORD").
// The finished wave is normalised to the effect's peak level and encoded to MP3.
//
// Sounds that the game loops fade in and out over a few milliseconds, so the seam of the loop
// passes through silence and never clicks.
#include <cstdio>
#include <string>
#include <vector>

#include "Recipe.h"
#include "audio/SoundTools.h"

namespace {

// One row of the effects table. The steps run in order, so a step may read only waves that an
// earlier step has written. The last step has to be the one that writes ">out", because the
// normalising gain is added to that step alone and the encoder reads that wave.
struct Effect {
    // Becomes the recipe's output path, relative to the assets folder, and also names the effect
    // in error messages.
    const char* file;
    // Adjacent literals join into one string with nothing between them, so a continued line has to
    // carry the whole " | " itself. Lose one of its spaces and two steps run together as a single
    // command.
    const char* steps;
    // Zero is full scale and each 20 dB down is a factor of ten: -3 leaves a peak near 0.71, -14
    // one near 0.2. Five copies at -14 that peak together add up to about 1.0, just within full
    // scale.
    double peakDb;  // loudest sample after normalising (dBFS)
};

// Inputs listed one after another are joined in time, while "-m" mixes them to sound together:
// "Other button.mp3" joins 0.07 s and 0.11 s into 0.18 s. "-n ... trim 0 0.05" makes a 0.05 s
// silence used as a gap, and "pad 0.35" delays a voice. A "gain" inside a step only balances one
// layer against the others, since the final peak is set afterwards. Use scratch numbers 0 to 8
// only; 9 holds the finished wave.
const Effect kEffects[] = {
    // Buttons and taps.
    {"Tap button.mp3", "-n >out synth 0.09 sine 1500-700 fade q 0.002 0.09 0.07", -3},
    {"Other button.mp3",
     "-n >0 synth 0.07 sine 660 fade q 0.003 0.07 0.03 | -n >1 synth 0.11 sine 990 fade q 0.003 0.11 0.07"
     " | #0 #1 >out", -3},
    // Started five times at once when a card turns: quiet on its own.
    {"hat tap button.mp3", "-n >out synth 0.12 triangle 1200-1800 fade q 0.002 0.12 0.09", -14},
    {"wrong tap.mp3", "-n >out synth 0.35 square 200-120 lowpass 1500 fade q 0.005 0.35 0.1", -6},
    {"wheat seeds tap.mp3", "-n >out synth 0.25 whitenoise highpass 3000 tremolo 35 90 fade q 0.002 0.25 0.15", -5},
    {"fruit tap.mp3", "-n >out synth 0.12 sine 300-1100 fade q 0.002 0.12 0.08", -3},

    // Growing, collecting and rewards.
    {"fruit grow.mp3", "-n >out synth 0.35 sine 400-1400 tremolo 18 40 fade q 0.01 0.35 0.15", -3},
    {"plant grow.mp3", "-n >out synth 0.65 triangle 220-880 tremolo 10 50 fade q 0.02 0.65 0.2", -3},
    {"heart collect.mp3",
     "-n >0 synth 0.08 sine 1046.5 fade q 0.002 0.08 0.02 | -n >1 synth 0.08 sine 1318.5 fade q 0.002 0.08 0.02"
     " | -n >2 synth 0.08 sine 1568 fade q 0.002 0.08 0.02 | -n >3 synth 0.3 sine 2093 fade q 0.002 0.3 0.25"
     " | #0 #1 #2 #3 >out", -3},
    {"star collect.mp3",
     "-n >out synth 0.45 sine 1760-2637 tremolo 16 70 fade q 0.005 0.45 0.35 echo 0.8 0.7 60 0.4", -4},
    {"particle 1.mp3",
     "-n >out synth 0.6 sine 2600-3400 tremolo 24 80 fade q 0.005 0.6 0.5 echo 0.8 0.6 80 0.4 120 0.25", -4},
    {"particle 2.mp3",
     "-n >0 synth 1.6 pinknoise highpass 1500 fade q 0.01 1.6 1.5 gain -10"
     " | -n >1 synth 1.6 sine 523.25-2093 tremolo 20 60 fade q 0.01 1.6 1.0"
     " | -m #0 #1 >out echo 0.8 0.5 90 0.4", -3},
    {"dress up sparkle.mp3",
     "-n >out synth 0.8 sine 3000-3500 tremolo 30 90 fade q 0.01 0.8 0.6 echo 0.8 0.6 50 0.5", -5},
    {"kids cheer.mp3",
     "-n >0 synth 2.6 pinknoise bandpass 1800 1.5q tremolo 11 50 fade h 0.15 2.6 1.4 gain -9"
     " | say >1 en-us+f3 95 150 yaaay | say >2 en-us+f4 80 170 hooray | say >3 en-us+m3 99 140 yeah"
     " | say >4 en-us+f2 90 160 yippee"
     " | #1 >5 pad 0.05 | #2 >6 pad 0.35 | #3 >7 pad 0.2 | #4 >8 pad 0.8"
     " | -m #0 #5 #6 #7 #8 >out fade q 0.01 2.6 0.8", -2},
    {"Page turn.mp3", "-n >out synth 0.35 whitenoise highpass 1500 lowpass 7000 tremolo 40 30 fade t 0.12 0.35 0.2", -7},

    // Tools.
    {"trimmer.mp3", "-n >out synth 2 sawtooth 150 tremolo 25 20 lowpass 2500 fade q 0.02 2 0.02", -7},
    {"blower.mp3",
     "-n >0 synth 2 pinknoise highpass 300 lowpass 4000 | -n >1 synth 2 sawtooth 180 lowpass 800 gain -14"
     " | -m #0 #1 >out fade q 0.03 2 0.03", -7},
    {"shower.mp3", "-n >out synth 2 whitenoise highpass 1200 lowpass 9000 tremolo 13 15 fade q 0.03 2 0.03", -9},
    {"water can water pour_1.mp3",
     "-n >0 synth 2 pinknoise bandpass 1800 1q tremolo 7 40 | -n >1 synth 2 sine 300-500 tremolo 9 90 gain -18"
     " | -m #0 #1 >out fade q 0.03 2 0.03", -7},
    {"soap rub.mp3", "-n >out synth 0.3 pinknoise bandpass 900 2q tremolo 18 80 fade h 0.05 0.3 0.1", -5},
    {"comb.mp3", "-n >out synth 0.3 whitenoise highpass 2500 tremolo 45 90 fade h 0.03 0.3 0.1", -6},
    {"Scissor.mp3",
     "-n >0 synth 0.03 whitenoise highpass 3000 fade q 0.001 0.03 0.025"
     " | -n >1 synth 0.05 sine 4200 fade q 0.001 0.05 0.045 gain -8 | -m #0 #1 >2 | -n >3 trim 0 0.06"
     " | #2 #3 #2 >out", -4},
    {"cutting.mp3", "-n >out synth 0.45 whitenoise highpass 1500 lowpass 8000 fade t 0.2 0.45 0.22", -4},
    {"Roller belt.mp3",
     "-n >0 synth 2 brownnoise lowpass 400 tremolo 6 50 | -n >1 synth 2 square 8 lowpass 3000 gain -18"
     " | -m #0 #1 >out fade q 0.05 2 0.3", -4},
    {"Tractor sound.mp3",
     "-n >0 synth 1 sawtooth 55 lowpass 500 tremolo 12 60 | -n >1 synth 1 brownnoise lowpass 300 gain -6"
     " | -m #0 #1 >out fade q 0.02 1 0.02", -5},
    {"Accident.mp3",
     "-n >0 synth 0.6 brownnoise fade q 0.001 0.6 0.55 | -n >1 synth 0.3 sine 120-40 fade q 0.001 0.3 0.25"
     " | -m #0 #1 >out overdrive 10", -2},

    // Animals.
    {"sheep.mp3", "-n >out synth 1.0 sawtooth 320 bend 0.1,120,0.15 tremolo 7 45 bandpass 900 1.2q fade q 0.04 1.0 0.4", -3},
    {"Cow.mp3",
     "-n >out synth 1.6 sawtooth 110 bend 0,250,0.3 0.6,-350,0.6 lowpass 700 lowpass 900 tremolo 5 20"
     " fade q 0.1 1.6 0.5", -3},
    {"horse.mp3",
     "-n >out synth 1.3 sawtooth 600 bend 0,500,0.2 0,-200,0.3 0,-700,0.7 tremolo 16 70 bandpass 1300 1q"
     " fade q 0.03 1.3 0.4", -3},
    // "cock-a-doodle-doo": four calls, the last one long and falling.
    {"Rooster.mp3",
     "-n >0 synth 0.15 sawtooth 600-700 | -n >1 synth 0.12 sawtooth 620-660 | -n >2 synth 0.25 sawtooth 700-900"
     " | -n >3 synth 0.8 sawtooth 950-600 | -n >4 trim 0 0.05"
     " | #0 #4 #1 #4 #2 #3 >out tremolo 25 35 bandpass 1400 1.5q fade q 0.01 1.52 0.3", -3},
    // The hen's clucks, one pattern per reaction.
    {"rooster 1.mp3",
     "-n >0 synth 0.09 sawtooth 480-380 bandpass 1100 2q fade q 0.005 0.09 0.04 | -n >1 trim 0 0.08"
     " | #0 #1 #0 >out", -3},
    {"rooster 2.mp3",
     "-n >0 synth 0.08 sawtooth 540-420 bandpass 1200 2q fade q 0.005 0.08 0.04 | -n >1 trim 0 0.06"
     " | #0 #1 #0 #1 #0 >out", -3},
    {"rooster 3.mp3",
     "-n >out synth 0.35 sawtooth 400 bend 0,500,0.1 0,-700,0.25 bandpass 1100 1.5q tremolo 20 40"
     " fade q 0.01 0.35 0.1", -3},
    {"rooster 4.mp3",
     "-n >0 synth 0.07 sawtooth 580-460 bandpass 1300 2q fade q 0.005 0.07 0.03 | -n >1 trim 0 0.05"
     " | #0 #1 #0 #1 #0 #1 #0 >out", -3},
    {"rooster 5.mp3",
     "-n >0 synth 0.09 sawtooth 480-380 bandpass 1100 2q fade q 0.005 0.09 0.04 | -n >1 trim 0 0.08"
     " | -n >2 synth 0.35 sawtooth 420 bend 0,600,0.1 0,-800,0.25 bandpass 1100 1.5q fade q 0.01 0.35 0.1"
     " | #0 #1 #2 >out", -3},
    {"Bird.mp3",
     "-n >0 synth 0.08 sine 2500-4200 fade q 0.005 0.08 0.03 | -n >1 trim 0 0.06 | #0 #1 #0 #1 #0 >out", -4},
    {"Bird sound when fly.mp3",
     "-n >0 synth 1.5 pinknoise lowpass 1200 tremolo 11 95 fade q 0.05 1.5 0.4 gain -4"
     " | -n >1 synth 0.1 sine 3000-4500 fade q 0.005 0.1 0.04 | -n >2 trim 0 0.25"
     " | #2 #1 #2 #1 #2 #1 #2 >3 | -m #0 #3 >out", -4},

    // The farm map's background: looped for as long as the map shows.
    {"Fountain.mp3", "-n >out synth 4 pinknoise highpass 600 lowpass 6000 tremolo 3 20 fade q 0.1 4 0.1", -11},
    {"Morning ambiance.mp3",
     "-n >0 synth 8 brownnoise lowpass 500 tremolo 0.25 40 gain -12"
     " | -n >1 synth 0.07 sine 3200-4400 fade q 0.005 0.07 0.03 | -n >2 synth 0.12 sine 2600-2000 fade q 0.01 0.12 0.05"
     " | -n >3 trim 0 0.08 | -n >4 trim 0 1.7 | #4 #1 #3 #1 #3 #2 #4 #4 #2 #3 #1 #4 >5"
     " | -m #0 #5 >out fade q 0.3 8 0.3", -10},
};

// Cuts at each exact " | ", so "a | b" gives "a" and "b". The result has at least one element:
// text without a separator comes back whole, and empty text gives one empty step.
std::vector<std::string> splitSteps(const std::string& text) {
    std::vector<std::string> steps;
    size_t start = 0;
    while (true) {
        size_t bar = text.find(" | ", start);
        // The last step has no separator after it, so npos is passed on as the length to take the
        // rest of the text.
        steps.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        // Skips the separator's three characters. If the text ends right there, start equals its
        // length, which find and substr both accept, and the last step is empty.
        start = bar + 3;
    }
    return steps;
}

// Runs the steps in order and stops with false at the first one that fails, so nothing is encoded
// from a half-built wave.
bool makeEffect(const Effect& e, const std::string& out) {
    using namespace assetgen::audio;
    Scratch scratch(out);
    // The finished wave shares the numbered scratch files, taking slot 9. A step that wrote ">9"
    // would use the same file.
    const std::string& finished = scratch.wav(9);
    auto steps = splitSteps(e.steps);
    for (size_t i = 0; i < steps.size(); ++i) {
        auto args = words(steps[i]);
        // Speech comes from another program, so these steps are handled here and skip the sox call
        // below.
        if (!args.empty() && args[0] == "say") {
            // Six words exactly, so the spoken text is a single word; a second word would make
            // seven and be refused. The target has to be two characters, which limits it to one
            // digit.
            if (args.size() != 6 || args[1].size() != 2 || args[1][0] != '>') {
                std::fprintf(stderr, "assetgen: %s: bad say step \"%s\"\n", e.file, steps[i].c_str());
                return false;
            }
            // The digit character becomes the scratch index: in "say >3 en-us+m3 99 140 yeah", '3'
            // - '0' is 3, the voice is en-us+m3, the pitch 99 and the speed 140. A later step
            // reads that wave back as "#3".
            if (!assetgen::runProgram({"espeak-ng", "-v", args[2], "-p", args[3], "-s", args[4], "-w",
                                       scratch.wav(size_t(args[1][1] - '0')), args[5]}))
                return false;
            // This also passes over the gain below, so a "say" step cannot be the last one: it
            // would leave the finished wave unwritten.
            continue;
        }
        // Normalising goes at the end of the last command, after its echoes, fades and mixing,
        // because those change the peak. A last step for -3 ends in "gain -n -3.000000". Applied
        // earlier, the level would shift again with the next effect.
        if (i + 1 == steps.size()) {
            args.push_back("gain");
            args.push_back("-n");
            args.push_back(std::to_string(e.peakDb));
        }
        // The finished path goes along with each step, though in this table only the last one
        // names ">out".
        if (!sox(args, scratch, finished)) return false;
    }
    return encodeMp3(finished, out, 96);
}

// Adds one recipe per table row. The key holds the steps and the peak, so changing either remakes
// that sound. Width and height stay 0, which marks the file as not a picture.
void effectRecipes(std::vector<assetgen::Recipe>& out) {
    // Taken before anything is added: the list may already hold other providers' recipes, and only
    // those from this index on should depend on the sound tools.
    const size_t first = out.size();
    // The loop variable must stay a reference. Each stored function captures it by reference and
    // runs after this loop has ended; it then still points into kEffects, which lasts for the
    // whole run, whereas a copy made per iteration would be gone.
    for (const Effect& e : kEffects)
        out.push_back({e.file, std::string(e.steps) + " peak " + std::to_string(e.peakDb),
                       [&e](const std::string& path) { return makeEffect(e, path); }});
    assetgen::audio::dependOnSoundTools(out, first);
}

}  // namespace

// Registers during static initialisation, as a side effect of setting a constant. The table needs
// no code to run for its own initialisation, so it is ready whatever order the source files start
// up in.
ASSETGEN_PROVIDER(effectRecipes);
