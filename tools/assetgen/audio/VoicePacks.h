// The voice packs: every spoken line of the game said again, in short words a young child
// understands, in each language of the chooser (English is the base recording). The lines are
// what a child in that language would hear from a friendly grown-up, not word-for-word copies.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace assetgen::voices {

// A chooser language: the game's two-letter code (the pack's folder "voices/<code>/"), its name,
// and the espeak-ng voice with the pace and pitch that suit a child.
struct PackLanguage {
    const char* code;
    const char* name;
    const char* voice;
    int wordsPerMinute;
    int pitch;
};

// In the chooser's order: Chinese, French, German, Spanish, Russian, Korean, Japanese, Dutch,
// Arabic, Hindi.
inline constexpr size_t kPackCount = 10;
extern const std::array<PackLanguage, kPackCount> kPackLanguages;

// One line: the file the game plays and what it says in each pack, in kPackLanguages' order.
struct TranslatedLine {
    const char* file;
    std::array<const char*, kPackCount> text;
};
const std::vector<TranslatedLine>& translatedLines();

// The title voice says the game's name; it stays one recording for every language.
inline constexpr const char* kTitleVoice = "pennyfield .mp3";

}  // namespace assetgen::voices
