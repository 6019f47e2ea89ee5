#include "MultiLanguage.h"

#include <cctype>
#include <deque>

#include "GameState.h"
#include "engine/base/Device.h"
#include "engine/io/PropertyList.h"
#include "engine/io/Settings.h"

namespace multilang {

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

int deviceLanguageId() { return languageIdOfCode(engine::deviceLanguageCode()); }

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
    if (hasStoredChoice()) return languageIdOfChooserIndex(engine::Settings::shared().getInt(kKeyChoice, 0));
    return deviceLanguageId();
}

int languageReportAtLaunch() {
    if (hasStoredChoice()) return engine::Settings::shared().getInt(kKeyChoice, 0);
    return deviceLanguageId();
}

}  // namespace multilang

const char* QelMultiLanguageString(std::string key) {
    // Callers use the text at once (a label, a format); a short ring keeps the last few alive,
    // well past the end of the frame they were asked for in.
    static std::deque<std::string> recent;
    LanguageID = multilang::effectiveLanguageId();
    auto table = engine::PropertyList::load(multilang::kStringTable);
    const engine::PlistValue& entries = table.root.get(key);
    std::string text = key;
    if (entries.at(size_t(LanguageID)).isString()) text = entries.at(size_t(LanguageID)).asString();
    else if (entries.at(multilang::kEnglish).isString()) text = entries.at(multilang::kEnglish).asString();
    recent.push_back(std::move(text));
    if (recent.size() > 64) recent.pop_front();
    return recent.back().c_str();
}
