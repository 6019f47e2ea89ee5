// The spoken lines: each file says its own name (without ".mp3", trimmed, lower case so that
// capitals are not spelled out), spoken by espeak-ng in a bright, friendly voice.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "Recipe.h"
#include "audio/SoundTools.h"
#include "audio/VoicePacks.h"

namespace {

// The exact file names the game plays; spaces inside the names matter.
const char* const kVoiceLines[] = {
    "A  AAA THAT'S WRONG .mp3",
    "A AA TRY AGAIN.mp3",
    "A AAW BE CAREFUL .mp3",
    "AHA IT MATCHES SO WELL .mp3",
    "AHA YOU GOING GREAT .mp3",
    "AW LOOK THE HORSE IS SO DIRTY.mp3",
    "AW SO MANY TOMATOES .mp3",
    "AW THE HORSE IS LOVING THE SHOWER.mp3",
    "AWESOME .mp3",
    "BEAUTIFUL.mp3",
    "BETTER LUCK NEXT TIME .mp3",
    "DO IT CAREFULLY .mp3",
    "GENIUS .mp3",
    "GOOD JOB .mp3",
    "GREAT STYLE .mp3",
    "GREAT WORK .mp3",
    "Good Job.mp3",
    "HEY I AM READY O GO TO THE FARM NOW .mp3",
    "HEY I LIKE THIS 1 .mp3",
    "HEY IT FITS ME SO WELL .mp3",
    "HEY THAT'S AWESOME .mp3",
    "HEY THAY GROWING SO WELL .mp3",
    "HEY YOU NEED TO HARVEST THE CROPS .mp3",
    "HMM THAT'S WONDERFUL .mp3",
    "I AM LOVING IT .mp3",
    "I LOVE THAT COLOR .mp3",
    "IT'S SO LOVELY .mp3",
    "KEEP IT UP .mp3",
    "LET'S CLEAN THE HORSE .mp3",
    "LET'S CUT THE WOOL FROM ANOTHER SHEEP .mp3",
    "LET'S FEED THE HEN .mp3",
    "LET'S PLAY A MEMORY GAME.mp3",
    "LET'S PUT THE SAPLINGS PROPERLY .mp3",
    "LEVEL COMPLETED .mp3",
    "LOOK THE HORSE LOOKS BEAUTIFUL.mp3",
    "LOVELY .mp3",
    "NO THAT'S INCORRECT .mp3",
    "SO SMART .mp3",
    "SUPERB.mp3",
    "THAT'S GREAT .mp3",
    "THAT'S PERFECT .mp3",
    "THAT'S PRETTY.mp3",
    "TIME TO DRESS UP NOW.mp3",
    "TIME TO GROW SOME TOMATOES.mp3",
    "TIME TO HARVEST THE CROPS.mp3",
    "TIME TO PLUCK THE TOMATOES .mp3",
    "TIME TO WATER THE SAPLINGS .mp3",
    "TRY AGAIN .mp3",
    "VERY GOOD .mp3",
    "WELL DONE.mp3",
    "WONDERFUL .mp3",
    "WOW ALL THE CROPS ARE HARVESTED .mp3",
    "WOW THAT'S PERFECT .mp3",
    "YOU ARE CLEVER .mp3",
    "YOU ARE WRONG Y DEAR .mp3",
    "YOU COLLECTED SO MANY FRESH TOMATOES .mp3",
    "YOU GOING GOOD .mp3",
    "YOU GOING WONDERFUL .mp3",
    "YOU NEED TO MOVE THE TRACTOR TO COLLECT THE THINGS.mp3",
    "YOU NEED TO TAKE OUT THE WOOL .mp3",
    "YOU PLAYED VERY WELL .mp3",
    "pennyfield .mp3",
};

// These are strings, not numbers, since they go straight into the espeak-ng arguments and the
// recipe key. speak() takes them as defaults for the English lines, while the packs bring their
// own from kPackLanguages.
const char* const kVoice = "en-us+f3";
const char* const kWordsPerMinute = "140";
const char* const kPitch = "60";

// "HEY I LIKE THIS 1 .mp3" -> "hey i like this 1"
std::string spokenText(const std::string& file) {
    // Cuts the last four characters without looking at them, so each name must end in an extension
    // of that length, as ".mp3" does.
    std::string stem = file.substr(0, file.size() - 4);
    std::string text;
    for (char c : stem) {
        // Drops leading blanks and all but the first of a run: "A  AAA THAT'S WRONG " becomes "a
        // aaa that's wrong " here, and the loop below takes off the last blank.
        if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
        // tolower is undefined for negative values, which a plain char can hold, hence the cast.
        text += char(std::tolower((unsigned char)c));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// espeak-ng writes scratch wave 0, sox turns it into wave 1, and lame encodes that into `out`. A
// step that fails returns false at once. The Scratch object clears both waves on every return, and
// on success only after the encode has finished.
bool speak(const std::string& text, const std::string& out, const std::string& voice = kVoice,
           const std::string& wordsPerMinute = kWordsPerMinute, const std::string& pitch = kPitch) {
    using namespace assetgen::audio;
    Scratch scratch(out);
    if (!assetgen::runProgram({"espeak-ng", "-v", voice, "-s", wordsPerMinute, "-p", pitch, "-w", scratch.wav(0), text})) {
        std::fprintf(stderr, "assetgen: espeak-ng could not say \"%s\"\n", text.c_str());
        return false;
    }
    // A little air before and after the line, and every line at the same loudness.
    if (!sox(words("#0 >out norm -1 pad 0.03 0.12"), scratch, scratch.wav(1))) return false;
    return encodeMp3(scratch.wav(1), out, 64);
}

void voiceRecipes(std::vector<assetgen::Recipe>& out) {
    // The list may already hold recipes, so its length is kept to let dependOnSoundTools change
    // just the ones added here.
    const size_t first = out.size();
    for (const char* file : kVoiceLines) {
        std::string text = spokenText(file);
        // The key spells out voice, pace, pitch and text, so a change to one of them changes it.
        // "GOOD JOB .mp3" and "Good Job.mp3" are both spoken as "good job" but stay two recipes,
        // each with its own file.
        out.push_back({file, std::string("voice ") + kVoice + " " + kWordsPerMinute + " " + kPitch + " " + text,
                       [text](const std::string& path) { return speak(text, path); }});
    }
    // The packs: "voices/<code>/<the same file name>", one per chooser language.
    using namespace assetgen::voices;
    for (const TranslatedLine& line : translatedLines()) {
        for (size_t i = 0; i < kPackCount; ++i) {
            // Language and text are paired by position alone, so a new language needs its text at
            // the same index in every line.
            const PackLanguage& lang = kPackLanguages[i];
            std::string text = line.text[i];
            std::string wpm = std::to_string(lang.wordsPerMinute), pitch = std::to_string(lang.pitch);
            std::string voice = lang.voice;
            // The lambda holds its own copies of the strings, because the locals are gone after
            // this turn of the loop.
            out.push_back({std::string("voices/") + lang.code + "/" + line.file,
                           "voice " + voice + " " + wpm + " " + pitch + " " + text,
                           [=](const std::string& path) { return speak(text, path, voice, wpm, pitch); }});
        }
    }
    assetgen::audio::dependOnSoundTools(out, first);
}

}  // namespace

ASSETGEN_PROVIDER(voiceRecipes);
