// The game's languages: the device language as an id of the fixed 55-code list, the chooser's
// eleven buttons mapped to ids, the effective id (a stored choice wins over the device), and the
// lookup of localised words in the string table "MultiLanguage.plist".
#pragma once

#include <array>
#include <string>

namespace multilang {

// The two-letter codes, indexed by language id.
inline constexpr std::array<const char*, 55> kLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
    "eo", "es", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka",
    "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
    "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};
inline constexpr int kEnglish = 13;
// The chooser's buttons (index 0..10) as language ids; index 10 and anything else is English.
inline constexpr std::array<int, 11> kChooserLanguage = {54, 19, 10, 15, 41, 29, 26, 34, 2, 21, kEnglish};
inline constexpr const char* kStringTable = "MultiLanguage.plist";
inline constexpr const char* kKeyIsLocal = "IsLocalAppLanguage";
inline constexpr const char* kKeyChoice = "MyMultiLanguageID";

// The id of a two-letter code (case ignored); English for a code not in the list.
int languageIdOfCode(const std::string& code);
// Whether a code (case ignored) is one of the list's.
bool isLanguageCode(const std::string& code);
// The language id of a chooser index; English for any index outside 0..9.
int languageIdOfChooserIndex(int index);
// This run's languages, as the host's run preferences bring them: the device's code and the one
// asked for at start ("" none). Only their first two letters count ("de_DE.UTF-8" is "de").
void setRunLanguages(const std::string& deviceCode, const std::string& askedCode);
// The child chose in the chooser: the language asked for at start no longer wins.
void forgetAskedLanguage();
// The device language's id.
int deviceLanguageId();
// Whether the child chose a language: the flag and the index both stored (a flag alone, left by an
// older build's write cut short between the two, is no choice).
bool hasStoredChoice();
// Stores a chooser index as the choice: flag and index in one atomic write of the settings file.
bool storeChoice(int index);
// The language the game speaks: the language asked for when the program started, else the stored
// choice's id when the child chose a language in the chooser, else the device's. The one place it
// is worked out.
int effectiveLanguageId();
// The folder of the voice pack in a language ("voices/fr/"), "" for English and for languages the
// chooser does not offer (they hear the English lines).
std::string voiceFolder(int languageId);
// Makes LanguageID the effective language, forgets the loaded string table so that the next lookup
// reads it again, and points the sound engine at that language's voice pack (at launch and after
// a choice in the chooser).
void applyEffectiveLanguage();
// What the host is told at launch: the id of a language asked for at start, else the stored chooser
// index when there is a choice, else the device id.
int languageReportAtLaunch();

}  // namespace multilang

// The text for `key` in the effective language, from the string table (read once, then kept until
// the language changes). A key missing from the table, or a language its array has no entry for,
// gives the English entry, else the key itself. The text stays valid until the end of the frame:
// use it at once.
const char* QelMultiLanguageString(std::string key);
