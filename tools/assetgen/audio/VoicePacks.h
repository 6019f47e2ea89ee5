// The voice packs: every spoken line of the game said again, in short words a young child
// understands, in each language of the chooser. The words live in plain tables beside this file
// (lines/<code>.tsv, lines/en.tsv for English) that a translator reads and mends without C++;
// this file says which voice speaks each table and reads them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::voices {

// A language: the game's two-letter code (the pack's folder "voices/<code>/", and its table
// "lines/<code>.tsv"), its name, and the espeak-ng voice with the pace and pitch that suit a child.
struct PackLanguage {
    const char* code;
    const char* name;
    const char* voice;
    int wordsPerMinute;
    int pitch;
};

// The base recordings, spoken from lines/en.tsv.
extern const PackLanguage kEnglish;

// In the chooser's order: Chinese, French, German, Spanish, Russian, Korean, Japanese, Dutch,
// Arabic, Hindi.
inline constexpr size_t kPackCount = 10;
extern const std::array<PackLanguage, kPackCount> kPackLanguages;

// The folder of the tables, relative to the source tree.
inline constexpr const char* kTableFolder = "tools/assetgen/audio/lines/";
std::string tablePath(const PackLanguage& lang);

// One line of a table: the file the game plays, the English words, the words in the table's own
// language (the English again for lines/en.tsv) and what the voice is given to read (the same words,
// or the spoken column where the table has one: pinyin, kana with particles as pronounced).
// `where` is "table:line" for messages.
struct SpokenLine {
    std::string file;
    std::string english;
    std::string text;
    std::string spoken;
    std::string where;
};

// Everything the tables say: the English lines, each pack's lines (a line its table lacks is left
// out, so the game plays it in English), notes on lines that fall back to English, and faults
// that must fail the build (a malformed row, a file the English table does not have, an English
// column that no longer matches the English table: the translation is then out of date).
struct Narration {
    std::vector<SpokenLine> english;
    std::array<std::vector<SpokenLine>, kPackCount> packs;
    std::vector<std::string> fallbacks;
    struct Fault {
        std::string file;  // the voice file concerned ("" when the row names none)
        std::string message;
    };
    std::array<std::vector<Fault>, kPackCount + 1> faults;  // per pack, the last for English
};

// Reads every table through `readText` (a path relative to the source tree -> its text, empty
// when missing).
Narration readNarration(const std::function<std::string(const std::string&)>& readText);

// The text the voice is handed for a line: Arabic with each shadda placed before its vowel mark,
// the order espeak-ng reads (Unicode's canonical order puts it after, and the voice then drops
// the vowel).
std::string voiceInput(const PackLanguage& lang, const std::string& spoken);

// The title voice says the game's name; it stays one recording for every language.
inline constexpr const char* kTitleVoice = "pennyfield .mp3";

}  // namespace assetgen::voices
