// Every asset the game asks for by name is in the generated asset folder. The names come from
// the string literals in Classes/ (file names with a known extension; "%d" patterns expanded over
// the values the code uses, from the table below) and, while the screens are being written, from
// the full list in tests/assets/asset-names.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"

namespace {
namespace fs = std::filesystem;

// A literal with none of these endings is not treated as an asset name: expandNames drops it
// without reporting it. An asset type missing from this list therefore goes unchecked until its
// ending is added.
const char* const kExtensions[] = {".png", ".mp3", ".plist", ".json", ".atlas", ".ttf"};

// The values each pattern is formatted with in the game's code. A pattern with two numbers
// takes every pair of the two ranges.
struct Range {
    // Both ends are included, so {0, 10} stands for eleven values.
    int first, last;
};
struct PatternRange {
    // Compared with the whole literal as it is written in the source, so "mapBird0%d.png" and
    // "mapBird%d.png" would need separate rows.
    const char* pattern;
    // The order follows the conversions from left to right, and the count must match them, or
    // expandNames reports the pattern instead of expanding it.
    std::vector<Range> ranges;  // one per "%d"
};
// A pattern literal in Classes/ with no row here makes the AssetCheck test fail. The ranges are
// copied by hand from the code that formats the names, so the two have to be changed together: a
// range that is too short leaves files unchecked, and one that is too long asks for files nobody
// loads.
const PatternRange kPatternRanges[] = {
    {"Language_%d.png", {{0, 10}}},
    {"HarvestView_cloud0%d.png", {{1, 3}}},
    {"mainscreen_title%d.png", {{1, 4}}},
    {"SHEEP_VIEW_Sheep_%d_lips.png", {{1, 3}}},
    {"partical0%d.png", {{1, 3}}},
    {"hat_open_%d.png", {{1, 6}}},
    {"wheat_seeds-%d.png", {{1, 1}}},
    {"wheat_bag-%d.png", {{1, 4}}},
    {"dressup_bg_toy%d.png", {{1, 4}}},
    {"dressup_bg_horse%d.png", {{1, 5}}},
    {"dressup_mainbutton_%d.png", {{1, 8}}},
    {"dressup_char_item%d_%d.png", {{1, 8}, {1, 11}}},
    {"dressup_panel_cap%d.png", {{1, 10}}},
    {"dressup_panel_eyebrow%d.png", {{1, 10}}},
    {"dressup_panel_glass%d.png", {{1, 10}}},
    {"dressup_panel_hair%d.png", {{1, 10}}},
    {"dressup_panel_hand%d.png", {{1, 10}}},
    {"dressup_panel_pent%d.png", {{1, 10}}},
    {"dressup_panel_shoes%d.png", {{1, 10}}},
    {"dressup_panel_tshirt%d.png", {{1, 10}}},
    {"HarvestView_farm0%d.png", {{1, 3}}},
    {"HarvestView_farm%d_cutting.png", {{1, 3}}},
    {"HenView_food%d.png", {{1, 6}}},
    {"TractorView_tree%d.png", {{1, 5}}},
    {"TractorView_Obj_%d.png", {{1, 7}}},
    {"mapBird0%d.png", {{1, 9}}},
    {"LEVEL_SCREEN_FOUNTAIN_%d.png", {{1, 6}}},
    {"HourseView_air_0%d.png", {{1, 4}}},
    {"SHEEP_VIEW_eye_L_%d.png", {{0, 3}}},
    {"SHEEP_VIEW_eye_R_%d.png", {{0, 3}}},
    {"SHEEP_VIEW_shaver_%d.png", {{1, 3}}},
    {"rooster %d.mp3", {{1, 5}}},
    {"Girl_%d.json", {{1, 4}}},
    {"Girl_%d.atlas", {{1, 4}}},
};

// Files the game writes itself rather than loads.
const std::set<std::string> kWrittenByTheGame = {"Image_Save.png"};

bool hasAssetExtension(const std::string& s) {
    // The length must exceed the extension's, so a bare ".png" literal is not a name. This also
    // means that whatever passes is never empty, which lets expandNames call front() on it.
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* e) { return s.size() > std::strlen(e) && s.ends_with(e); });
}

// The contents of every string literal in C++ source, comments skipped. Escapes are kept
// undecoded except \" and \\, which file names never need anyway.
std::vector<std::string> stringLiterals(const std::string& src) {
    // One pass from left to right, with i at the next unread character. The order of the branches
    // matters: comments are tried before quotes so that quoted text inside a comment is skipped,
    // and raw strings before ordinary ones because their bodies may hold quotes and newlines.
    std::vector<std::string> out;
    size_t i = 0, n = src.size();
    while (i < n) {
        if (src.compare(i, 2, "//") == 0) {
            // Stops on the newline itself, which the last branch then steps over.
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src[i] == 'R' && src.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum((unsigned char)src[i - 1]))) {
            size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            // The text between the quote and the parenthesis is the delimiter, and it has to come
            // back at the end. For R"SRC( the closing mark becomes )SRC", so a plain )" inside the
            // body does not end the literal.
            std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            size_t end = src.find(close, open + 1);
            if (end == std::string::npos) break;
            out.push_back(src.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (src[i] == '"' || src[i] == '\'') {
            char quote = src[i++];
            std::string text;
            // A newline ends the literal as well, so a stray quote can swallow no more than the
            // rest of its line.
            while (i < n && src[i] != quote && src[i] != '\n') {
                // An escape is consumed as a pair, which keeps \" from ending the literal early.
                // The bounds test covers a backslash as the very last character.
                if (src[i] == '\\' && i + 1 < n) {
                    char next = src[i + 1];
                    if (next == '"' || next == '\\' || next == '\'') text += next;
                    else text += src.substr(i, 2);
                    i += 2;
                } else {
                    text += src[i++];
                }
            }
            // Steps over the closing quote, or over the newline that stopped the loop. At the end
            // of the source it moves i past n, which ends the outer loop.
            ++i;
            // Character literals are read through the same path but not kept. Reading them
            // matters: without it the quote in '"' would open a string and shift every literal
            // after it.
            if (quote == '"') out.push_back(text);
        } else {
            ++i;
        }
    }
    return out;
}

// Number of "%d"-like conversions ("%d", "%02d"), or -1 when the text holds any other one.
int numberConversions(const std::string& pattern) {
    static const std::regex conversion("%(%|0?[0-9]*d)");
    int count = 0;
    // Each percent sign has to be accounted for by a match. "%%" covers two and a number covers
    // one, so "title_%s.png" has one sign and none covered, which gives -1, while "a%d_%d.png" has
    // two of two and gives 2.
    size_t percents = std::count(pattern.begin(), pattern.end(), '%'), covered = 0;
    for (auto it = std::sregex_iterator(pattern.begin(), pattern.end(), conversion); it != std::sregex_iterator(); ++it) {
        covered += it->str() == "%%" ? 2 : 1;
        if (it->str() != "%%") ++count;
    }
    return covered == percents ? count : -1;
}

struct Expansion {
    // Being a set, it merges a name that several literals or patterns produce.
    std::set<std::string> names;
    std::set<std::string> unexpandable;  // with the reason
};

// Expands the asset names found in literals; names the table cannot expand are kept aside.
Expansion expandNames(const std::vector<std::string>& literals) {
    // Each literal with a known extension ends up in one of the two sets or expands into names, so
    // nothing that looks like an asset is dropped silently.
    Expansion out;
    for (const std::string& lit : literals) {
        if (!hasAssetExtension(lit)) continue;
        if (lit.find('%') == std::string::npos) {
            // A literal such as "_ipad.png" is a suffix joined to something else at run time, so
            // looking for it as a file would give a false miss.
            if (lit.front() == '.' || lit.front() == '_' || lit.front() == '-' || lit.front() == ' ')
                out.unexpandable.insert(lit + " (a piece of a name put together at run time)");
            else
                out.names.insert(lit);
            continue;
        }
        int conversions = numberConversions(lit);
        auto entry = std::find_if(std::begin(kPatternRanges), std::end(kPatternRanges),
                                  [&](const PatternRange& p) { return lit == p.pattern; });
        // This comes before the table lookup results are used, so -1 for a foreign conversion and
        // 0 for a lone "%%" are both turned away here.
        if (conversions < 1 || conversions > 2) {
            out.unexpandable.insert(lit + " (only %d numbers can be expanded)");
        } else if (entry == std::end(kPatternRanges)) {
            out.unexpandable.insert(lit + " (no range in kPatternRanges)");
        } else if (int(entry->ranges.size()) != conversions) {
            out.unexpandable.insert(lit + " (kPatternRanges gives a different number of ranges)");
        } else {
            // The literal itself serves as the format string below. That relies on the checks
            // above: it holds number conversions only, and exactly as many as there are arguments.
            // Names longer than 255 characters would be cut.
            char buf[256];
            const Range& a = entry->ranges[0];
            for (int x = a.first; x <= a.last; ++x) {
                if (conversions == 1) {
                    std::snprintf(buf, sizeof buf, lit.c_str(), x);
                    out.names.insert(buf);
                    continue;
                }
                // The second number runs through its whole range for each value of the first: {1,
                // 8} and {1, 11} give 88 names.
                for (int y = entry->ranges[1].first; y <= entry->ranges[1].last; ++y) {
                    std::snprintf(buf, sizeof buf, lit.c_str(), x, y);
                    out.names.insert(buf);
                }
            }
        }
    }
    return out;
}

std::vector<std::string> literalsInClasses() {
    std::vector<std::string> all;
    fs::path dir = fs::path(PF_SOURCE_DIR) / "Classes";
    // Without a Classes folder the result is empty, and the check on the game's code then has no
    // names to look for.
    if (!fs::exists(dir)) return all;
    for (auto& entry : fs::recursive_directory_iterator(dir)) {
        auto ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) continue;
        auto lits = stringLiterals(engine::readWholeFile(entry.path().string()).value_or(""));
        all.insert(all.end(), lits.begin(), lits.end());
    }
    return all;
}

// "a1.png a2.png a3.png b.png" -> "a{1,2,3}.png b.png": numbered families on one entry.
std::string compactList(const std::set<std::string>& names) {
    // The last group admits no digits, so the number is the last run of digits in the name, and
    // the lazy first group leaves that run whole: "Girl_10.json" splits into "Girl_", "10" and
    // ".json".
    static const std::regex numbered("^(.*?)([0-9]+)([^0-9]*)$");
    // Keyed by the text before and after the number. Numbers stay text, so leading zeros survive,
    // and they follow the set's text order, where "10" comes before "2".
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> families;
    std::vector<std::string> plain;
    for (auto& n : names) {
        std::smatch m;
        if (std::regex_match(n, m, numbered)) families[{m[1], m[3]}].push_back(m[2]);
        else plain.push_back(n);
    }
    std::vector<std::string> items = plain;
    for (auto& [key, numbers] : families) {
        // A family of one is put back together as the plain name, without braces.
        if (numbers.size() == 1) {
            items.push_back(key.first + numbers[0] + key.second);
            continue;
        }
        std::string joined;
        for (auto& num : numbers) joined += (joined.empty() ? "" : ",") + num;
        items.push_back(key.first + "{" + joined + "}" + key.second);
    }
    // Mixes families and plain names into one byte-wise order, in which capitals come before small
    // letters.
    std::sort(items.begin(), items.end());
    std::string out;
    for (auto& it : items) out += "  \"" + it + "\"\n";
    return out;
}

std::set<std::string> missingFrom(const std::set<std::string>& names, const std::string& dir) {
    std::set<std::string> missing;
    for (auto& n : names)
        if (!kWrittenByTheGame.count(n) && !fs::exists(fs::path(dir) / n)) missing.insert(n);
    return missing;
}

// ---- the scanner itself --------------------------------------------------------------------

TEST(AssetScanner, FindsLiteralsButNotComments) {
    // The outer SRC delimiter lets the sample contain a raw string of its own.
    const std::string src = R"SRC(
        // "commented.png" is not loaded
        /* nor "blocked.mp3" */
        auto s = Sprite::create("HenView_sack.png");
        playEffect("VERY GOOD .mp3", false);   // spaces are part of the name
        label("say \"hi\"", "arial");
        char c = '"'; auto t = "after_quote_char.png";
        auto raw = R"(raw name.plist)";
    )SRC";
    auto lits = stringLiterals(src);
    std::set<std::string> got(lits.begin(), lits.end());
    EXPECT_TRUE(got.count("HenView_sack.png"));
    EXPECT_TRUE(got.count("VERY GOOD .mp3"));
    EXPECT_TRUE(got.count("say \"hi\""));
    EXPECT_TRUE(got.count("after_quote_char.png"));
    EXPECT_TRUE(got.count("raw name.plist"));
    EXPECT_FALSE(got.count("commented.png"));
    EXPECT_FALSE(got.count("blocked.mp3"));
}

TEST(AssetScanner, ExpandsPatternsOverTheirRangesAndReportsTheRest) {
    struct Case {
        std::string literal;
        std::vector<std::string> expect;  // some of the names it must give
        // Checking the exact total catches a range that runs too far, which the sample names alone
        // would miss.
        size_t count;                     // how many names in all
        // False when the literal must be reported. "not an asset" has true with a count of 0,
        // because it is ignored rather than reported.
        bool expandable;
    };
    const Case cases[] = {
        {"HenView_food%d.png", {"HenView_food1.png", "HenView_food6.png"}, 6, true},
        {"Language_%d.png", {"Language_0.png", "Language_10.png"}, 11, true},
        {"dressup_char_item%d_%d.png", {"dressup_char_item1_1.png", "dressup_char_item8_11.png"}, 88, true},
        {"mapBird0%d.png", {"mapBird01.png", "mapBird09.png"}, 9, true},
        {"Some_new_thing%d.png", {}, 0, false},  // no range yet: reported
        {"title_%s.png", {}, 0, false},          // not a number
        {"_ipad.png", {}, 0, false},             // a piece of a name
        {"plain.json", {"plain.json"}, 1, true},
        {"not an asset", {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.literal);
        Expansion e = expandNames({c.literal});
        EXPECT_EQ(e.names.size(), c.count);
        for (auto& name : c.expect) EXPECT_TRUE(e.names.count(name)) << name;
        EXPECT_EQ(e.unexpandable.empty(), c.expandable);
    }
}

TEST(AssetScanner, ListsMissingNamesCompactly) {
    // "Girl_1.json" is a family of one, so it shows the case without braces as well as capitals
    // sorting first.
    std::string list = compactList({"a1.png", "a2.png", "a3.png", "b.png", "Girl_1.json"});
    EXPECT_EQ(list, "  \"Girl_1.json\"\n  \"a{1,2,3}.png\"\n  \"b.png\"\n");
}

// ---- the real check ------------------------------------------------------------------------

TEST(AssetCheck, EveryNameInTheGamesCodeIsGenerated) {
    // Both expectations are non-fatal, so one run shows the patterns that need a row and the files
    // that are missing.
    Expansion e = expandNames(literalsInClasses());
    EXPECT_TRUE(e.unexpandable.empty()) << e.unexpandable.size()
                                        << " names in Classes/ that the check cannot expand:\n"
                                        << [&] {
                                               std::string s;
                                               for (auto& u : e.unexpandable) s += "  " + u + "\n";
                                               return s;
                                           }();
    auto missing = missingFrom(e.names, PF_ASSETS_DIR);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of the " << e.names.size()
                                 << " assets named in Classes/ are missing from " << PF_ASSETS_DIR << ":\n"
                                 << compactList(missing);
}

TEST(AssetCheck, EveryListedAssetIsGenerated) {
    std::ifstream in(PF_SOURCE_DIR "/tests/assets/asset-names.txt");
    ASSERT_TRUE(in) << "tests/assets/asset-names.txt is missing";
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    // Guards against a truncated list, which would otherwise pass with little checked. Repeated
    // lines count once.
    ASSERT_GT(names.size(), 500u);
    auto missing = missingFrom(names, PF_ASSETS_DIR);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of the " << names.size()
                                 << " listed assets are missing from " << PF_ASSETS_DIR << ":\n"
                                 << compactList(missing);
}

}  // namespace
