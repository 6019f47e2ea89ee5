// The string table as the game reads it: the engine's property-list loader finds "Awesome" and
// "level" with one text per language id, and the chooser's languages are really translated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"

namespace {

using engine::PlistValue;
using engine::PropertyList;

// The exact length of each text array, so valid ids run from 0 to 54.
constexpr size_t kLanguageCount = 55;
// Index of the English text, which the translation test also uses to spot entries left
// untranslated.
constexpr int kEnglish = 13;

struct AssetSearchPath {
    std::vector<std::string> saved = engine::FileUtils::instance().searchPaths();
    AssetSearchPath() { engine::FileUtils::instance().setSearchPaths({PF_ASSETS_DIR}); }
    ~AssetSearchPath() { engine::FileUtils::instance().setSearchPaths(saved); }
};

// Code points of a UTF-8 string; an empty result for malformed text.
std::vector<char32_t> codePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's high bits tell how many bytes follow: 0xE4 shifted right by 4 is 14, so
        // two. A stray continuation byte matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last byte of the sequence must lie inside the string, or the loop below would read
        // past its end. For a single byte the added 1 keeps the test from firing.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) return {};
        // The mask keeps the lead byte's payload: five, four or three bits for one, two or three
        // following bytes.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) return {};
            // Each following byte adds six bits: E4 B8 AD gives 0x4, then 0x138, then 0x4E2D.
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The languages the chooser offers, by language id, and the letters their words are written in.
struct Chooser {
    int id;
    const char* language;
    char32_t first, last;  // a range of code points the word must contain
};
// For languages in Latin letters the English word would fit the range too, so there the comparison
// with English is what proves a translation.
const Chooser kChooserLanguages[] = {
    {54, "Chinese", 0x4E00, 0x9FFF},   {19, "French", 'A', 'z'},        {10, "German", 'A', 'z'},
    {15, "Spanish", 'A', 'z'},         {41, "Russian", 0x0400, 0x04FF}, {29, "Korean", 0xAC00, 0xD7A3},
    {26, "Japanese", 0x3040, 0x30FF},  {34, "Dutch", 'A', 'z'},         {2, "Arabic", 0x0600, 0x06FF},
    {21, "Hindi", 0x0900, 0x097F},
};

class StringTable : public ::testing::Test {
protected:
    // Runs before each test on a new fixture; if an ASSERT fails here, the test body is skipped.
    void SetUp() override {
        table_ = PropertyList::load("MultiLanguage.plist");
        ASSERT_TRUE(table_.isValid()) << table_.error;
        ASSERT_TRUE(table_.root.isDict());
    }
    // Constructed with the fixture, before SetUp runs, so the load there already searches the
    // asset folder.
    AssetSearchPath paths_;
    PropertyList table_;
};

TEST_F(StringTable, EveryKeyHasATextForEachLanguageId) {
    for (const char* key : {"Awesome", "level"}) {
        SCOPED_TRACE(key);
        const PlistValue& texts = table_.root.get(key);
        ASSERT_TRUE(texts.isArray());
        // Must stop the test on a mismatch, because the loop indexes up to kLanguageCount.
        ASSERT_EQ(texts.size(), kLanguageCount);
        for (size_t id = 0; id < kLanguageCount; ++id) {
            ASSERT_TRUE(texts.at(id).isString()) << "id " << id;
            std::string text = texts.at(id).asString();
            EXPECT_FALSE(text.empty()) << "id " << id;
            // codePoints returns nothing for empty text as well, hence the separate check above.
            EXPECT_FALSE(codePoints(text).empty()) << "id " << id << " is not UTF-8";
            EXPECT_EQ(text.find('%'), std::string::npos) << "id " << id << " would break \"%s %d\"";
        }
    }
}

TEST_F(StringTable, EnglishIsTheFallbackLanguage) {
    EXPECT_EQ(table_.root.get("Awesome").at(kEnglish).asString(), "Awesome");
    EXPECT_EQ(table_.root.get("level").at(kEnglish).asString(), "Level");
}

TEST_F(StringTable, TheChoosersLanguagesAreTranslated) {
    for (const Chooser& c : kChooserLanguages) {
        for (const char* key : {"Awesome", "level"}) {
            SCOPED_TRACE(std::string(c.language) + " " + key);
            std::string text = table_.root.get(key).at(size_t(c.id)).asString();
            EXPECT_NE(text, table_.root.get(key).at(kEnglish).asString()) << "still English";
            bool inScript = false;
            // One letter in the range is enough, so spaces, punctuation and accented letters
            // outside it do no harm.
            for (char32_t cp : codePoints(text)) inScript |= cp >= c.first && cp <= c.last;
            EXPECT_TRUE(inScript) << "\"" << text << "\" has no letter of the language's script";
        }
    }
}

}  // namespace
