// Whether espeak-ng really reads a line as words of its language: what it makes of the text is
// checked through its phonemes (-x) and its trace (-X), so no listener is needed.
#pragma once

#include <string>
#include <vector>

namespace assetgen::voices {

// Runs a program (no shell) and returns what it wrote on stdout; false when it cannot be run or
// does not exit with 0.
bool programOutput(const std::vector<std::string>& argv, std::string& out);

// The faults in espeak-ng's reading of `text` with `voice`, each in a few words (empty: the line
// reads as words):
// - a character the voice has no letter for (a symbol, an emoji, a digit: numbers are written as
//   words);
// - a switch to another voice (a character the voice reads in English: kanji, hanzi, Latin
//   letters in a Japanese line);
// - letters read one by one by their names ("Mmm" as "em em em");
// - a word read without any vowel (Arabic written without its vowel marks), and in Arabic any
//   letter left without its vowel mark or sukun where the writing does not make it plain.
// `speakArgs` (such as "-w FILE" with a pace and pitch) go to the run that gives the phonemes, so
// one run both checks and speaks the line.
std::vector<std::string> readingFaults(const std::string& voice, const std::string& text,
                                       const std::vector<std::string>& speakArgs = {});

}  // namespace assetgen::voices
