/*
 * Turns the tab-separated line tables into one Narration and prepares text for the voice. The
 * English table is read first because it is the reference: each row of a pack's table is matched
 * to it by file name and must repeat its English words. Rows that break a rule become faults filed
 * under their language, while a line with merely no translation becomes a fallback note, so one
 * pass reports everything instead of stopping at the first problem. voiceInput is a separate step,
 * applied to a line's spoken text.
 */
#include "audio/VoicePacks.h"

#include <map>
#include <sstream>

namespace assetgen::voices {

const PackLanguage kEnglish = {"en", "English", "en-us+f3", 140, 60};

// Chinese is read from pinyin by the Mandarin voice that reads Latin letters as pinyin (the plain
// Mandarin voice has no dictionary for the characters).
const std::array<PackLanguage, kPackCount> kPackLanguages = {{
    {"zh", "Chinese", "cmn-latn-pinyin+f3", 150, 62},
    {"fr", "French", "fr-fr+f3", 140, 62},
    {"de", "German", "de+f3", 135, 62},
    {"es", "Spanish", "es+f3", 140, 62},
    {"ru", "Russian", "ru+f3", 135, 62},
    {"ko", "Korean", "ko+f3", 145, 62},
    {"ja", "Japanese", "ja+f3", 140, 62},
    {"nl", "Dutch", "nl+f3", 135, 62},
    {"ar", "Arabic", "ar+f3", 145, 62},
    {"hi", "Hindi", "hi+f3", 145, 62},
}};

std::string tablePath(const PackLanguage& lang) { return std::string(kTableFolder) + lang.code + ".tsv"; }

namespace {

// Empty columns are kept, so the caller can count them: "a", tab, tab, "b" gives three columns,
// and a trailing tab adds an empty last one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cols;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cols.push_back(line.substr(start, tab - start));
    cols.push_back(line.substr(start));
    return cols;
}

// Strips spaces and carriage returns but not tabs; text made only of those gives an empty string.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \r"), b = s.find_last_not_of(" \r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rows of one table; English tables have two columns (file, English), the others three or
// four (file, English, the language, what the voice reads).
std::vector<SpokenLine> readTable(const std::string& path, const std::string& text, bool english,
                                  std::vector<Narration::Fault>& faults) {
    std::vector<SpokenLine> rows;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Skipped lines have already been counted, so the number in `where` still matches the line
        // in the table.
        if (trimmed(line).empty() || line[0] == '#') continue;
        std::string where = path + ":" + std::to_string(number);
        std::vector<std::string> cols = splitTabs(line);
        size_t need = english ? 2 : 3;
        if (cols.size() < need || cols.size() > need + (english ? 0 : 1)) {
            // A line without a tab names no file, so its fault carries an empty name.
            faults.push_back({cols.size() > 1 ? cols[0] : "", where + ": expected " + std::to_string(need) +
                                                                  (english ? "" : " or 4") + " columns separated by tabs, found " +
                                                                  std::to_string(cols.size())});
            continue;
        }
        // The file name is taken as it stands, untrimmed, so a stray space in it makes it a
        // different name.
        SpokenLine row{cols[0], trimmed(cols[1]), trimmed(english ? cols[1] : cols[2]), "", where};
        // A missing or blank fourth column means the voice reads the translation itself.
        row.spoken = cols.size() > 3 && !trimmed(cols[3]).empty() ? trimmed(cols[3]) : row.text;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

Narration readNarration(const std::function<std::string(const std::string&)>& readText) {
    Narration n;
    std::string enPath = tablePath(kEnglish);
    std::string enText = readText(enPath);
    auto& enFaults = n.faults[kPackCount];
    if (enText.empty()) enFaults.push_back({"", enPath + ": the English table is missing or empty"});
    std::map<std::string, const SpokenLine*> byFile;
    for (SpokenLine& row : readTable(enPath, enText, true, enFaults)) {
        if (row.text.empty()) {
            enFaults.push_back({row.file, row.where + ": \"" + row.file + "\" has no English words"});
            continue;
        }
        n.english.push_back(std::move(row));
    }
    // The map points into n.english, so it is filled only after the last push_back; a growing
    // vector could move its rows and leave the pointers dangling.
    for (const SpokenLine& row : n.english)
        if (!byFile.emplace(row.file, &row).second)
            enFaults.push_back({row.file, row.where + ": \"" + row.file + "\" is listed twice"});

    for (size_t i = 0; i < kPackCount; ++i) {
        const PackLanguage& lang = kPackLanguages[i];
        std::string path = tablePath(lang);
        auto& faults = n.faults[i];
        std::map<std::string, SpokenLine> rows;
        for (SpokenLine& row : readTable(path, readText(path), false, faults)) {
            auto en = byFile.find(row.file);
            if (en == byFile.end() || row.file == kTitleVoice) {
                faults.push_back({row.file, row.where + ": \"" + row.file + "\" is not a line of " + enPath});
            } else if (row.english != en->second->english) {
                faults.push_back({row.file, row.where + ": the English column says \"" + row.english + "\" but " +
                                                en->second->where + " says \"" + en->second->english +
                                                "\": check the translation and copy the English line"});
            } else if (!row.text.empty() && !rows.emplace(row.file, row).second) {
                // The first row is kept. A row with an empty translation does not come here: it is
                // not stored and raises no fault, so it ends as a fallback.
                faults.push_back({row.file, row.where + ": \"" + row.file + "\" is listed twice"});
            }
        }
        // Walking the English rows gives each pack the English table's order, whatever the order
        // of its own.
        for (const SpokenLine& en : n.english) {
            if (en.file == kTitleVoice) continue;
            auto it = rows.find(en.file);
            bool faulty = false;
            // A fault that already names this file makes a fallback note about it needless.
            for (auto& f : faults) faulty |= f.file == en.file;
            if (it != rows.end()) n.packs[i].push_back(it->second);
            else if (!faulty)
                n.fallbacks.push_back(path + ": no " + lang.name + " line for \"" + en.file + "\" (" + en.english +
                                      "); it plays in English");
        }
    }
    return n;
}

std::string voiceInput(const PackLanguage& lang, const std::string& spoken) {
    if (std::string(lang.code) != "ar") return spoken;
    // In UTF-8 the marks U+064B..U+0650 are D9 8B..D9 90 and the shadda U+0651 is D9 91.
    std::string s = spoken;
    // Both marks start with D9, so swapping the second bytes is enough: D9 8E D9 91 becomes D9 91
    // D9 8E. Writing the bound as i + 3 keeps text under four bytes from wrapping the unsigned
    // size.
    for (size_t i = 0; i + 3 < s.size(); ++i) {
        auto c = [&](size_t k) { return (unsigned char)s[k]; };
        if (c(i) == 0xD9 && c(i + 1) >= 0x8B && c(i + 1) <= 0x90 && c(i + 2) == 0xD9 && c(i + 3) == 0x91) {
            std::swap(s[i + 1], s[i + 3]);
            // With the loop's own step this passes the whole swapped pair, so its vowel mark is
            // not matched again with what follows.
            i += 3;
        }
    }
    return s;
}

}  // namespace assetgen::voices
