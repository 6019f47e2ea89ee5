#include "MultiLanguage.h"

#include <cctype>
#include <deque>
#include <optional>
#include <vector>

#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/Settings.h"

namespace multilang {

namespace {

// What the run's preferences said, as two lower-case letters ("" none).
struct RunLanguages {
    std::string device = "en";
    std::string asked;
};
RunLanguages& runLanguages() {
    static RunLanguages r;
    return r;
}

// The leading two letters of a code, lower case; "" when it does not start with two letters.
std::string twoLetters(const std::string& code) {
    std::string c;
    for (char ch : code) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        c += char(std::tolower(static_cast<unsigned char>(ch)));
        if (c.size() == 2) break;
    }
    return c.size() == 2 ? c : "";
}

}  // namespace

void setRunLanguages(const std::string& deviceCode, const std::string& askedCode) {
    std::string device = twoLetters(deviceCode);
    runLanguages() = {device.empty() ? "en" : device, twoLetters(askedCode)};
}

void forgetAskedLanguage() { runLanguages().asked.clear(); }

bool isLanguageCode(const std::string& code) {
    std::string lower;
    for (char c : code) lower += char(std::tolower((unsigned char)c));
    for (const char* known : kLanguageCodes)
        if (lower == known) return true;
    return false;
}

int languageIdOfCode(const std::string& code) {
    std::string lower;
    for (char c : code) lower += char(std::tolower((unsigned char)c));
    for (size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (lower == kLanguageCodes[i]) return int(i);
    return kEnglish;
}

int languageIdOfChooserIndex(int index) {
    // A stored index the chooser never writes (an old or damaged settings file) reads as English,
    // as the chooser table's last row says, instead of indexing past the table.
    if (index < 0 || index >= int(kChooserLanguage.size())) return kEnglish;
    return kChooserLanguage[size_t(index)];
}

int deviceLanguageId() { return languageIdOfCode(runLanguages().device); }

bool hasStoredChoice() {
    auto& st = engine::Settings::shared();
    return st.getBool(kKeyIsLocal, false) && st.hasInt(kKeyChoice);
}

bool storeChoice(int index) {
    auto& st = engine::Settings::shared();
    st.setBool(kKeyIsLocal, true);
    st.setInt(kKeyChoice, index);
    return st.flush();
}

int effectiveLanguageId() {
    if (!runLanguages().asked.empty()) return languageIdOfCode(runLanguages().asked);
    if (hasStoredChoice()) return languageIdOfChooserIndex(engine::Settings::shared().getInt(kKeyChoice, 0));
    return deviceLanguageId();
}

namespace {

// The string table as last read, and the search paths it was found through (they can change).
struct LoadedTable {
    std::vector<std::string> searchPaths;
    std::optional<engine::PropertyList> table;
};
LoadedTable& loadedTable() {
    static LoadedTable t;
    return t;
}

const engine::PropertyList& stringTable() {
    LoadedTable& t = loadedTable();
    const auto& paths = engine::FileUtils::instance().searchPaths();
    if (!t.table || t.searchPaths != paths) {
        t.table = engine::PropertyList::load(kStringTable);
        t.searchPaths = paths;
    }
    return *t.table;
}

}  // namespace

std::string voiceFolder(int languageId) {
    if (languageId == kEnglish) return "";  // the base recordings are English
    for (int id : kChooserLanguage)
        if (id == languageId) return std::string("voices/") + kLanguageCodes[size_t(id)] + "/";
    return "";
}

void applyEffectiveLanguage() {
    LanguageID = effectiveLanguageId();
    loadedTable().table.reset();
    engine::AudioEngine::instance().setLocalizedFolder(voiceFolder(LanguageID));
}

int languageReportAtLaunch() {
    if (!runLanguages().asked.empty()) return effectiveLanguageId();
    if (hasStoredChoice()) return engine::Settings::shared().getInt(kKeyChoice, 0);
    return deviceLanguageId();
}

}  // namespace multilang

const char* QelMultiLanguageString(std::string key) {
    // Callers use the text at once (a label, a format); a short ring keeps the last few alive,
    // well past the end of the frame they were asked for in.
    static std::deque<std::string> recent;
    const size_t id = size_t(multilang::effectiveLanguageId());
    const engine::PlistValue& entries = multilang::stringTable().root.get(key);
    std::string text = key;
    if (entries.at(id).isString()) text = entries.at(id).asString();
    else if (entries.at(multilang::kEnglish).isString()) text = entries.at(multilang::kEnglish).asString();
    recent.push_back(std::move(text));
    if (recent.size() > 64) recent.pop_front();
    return recent.back().c_str();
}
