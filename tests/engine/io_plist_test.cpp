/*
 * Checks how property lists turn into typed values, how lookups and conversions fall back, how bad
 * input is reported, and how file names are found on the search path. Text gets in through
 * PropertyList::load, which finds a file by name, or through PropertyList::parse, which takes the
 * text and a name to use in errors. Failing cases open a LogCapture just before the call, because
 * they count the lines logged from then on. The search path and the writable folder are shared by
 * the whole process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "support/log_capture.h"

using engine::PlistValue;
using engine::PropertyList;

namespace {

// Points FileUtils at the test data for one test, then puts the old search path back.
struct SearchPathScope {
    // Member initialisers run before the constructor body, so this still sees the old paths.
    std::vector<std::string> saved = engine::FileUtils::instance().searchPaths();
    explicit SearchPathScope(std::vector<std::string> paths) { engine::FileUtils::instance().setSearchPaths(paths); }
    // Runs on every way out of the test, including the early return of a failed ASSERT, so the
    // next test doesn't inherit these paths.
    ~SearchPathScope() { engine::FileUtils::instance().setSearchPaths(saved); }
};

}  // namespace

TEST(PropertyList, ReadsEveryTypeAndNestingInFileOrder) {
    SearchPathScope scope({std::string(PF_TEST_DATA) + "/nowhere", std::string(PF_TEST_DATA) + "/plist"});
    LogCapture log;
    PropertyList plist = PropertyList::load("every_type.plist");
    ASSERT_TRUE(plist.isValid()) << plist.error;
    EXPECT_TRUE(log.lines.empty());

    const PlistValue& root = plist.root;
    ASSERT_TRUE(root.isDict());
    std::vector<std::string> keys;
    // The keys are not in alphabetical order ("name" comes before "count"), so a container that
    // sorts them would fail the comparison below.
    for (size_t i = 0; i < root.size(); ++i) keys.push_back(root.keyAt(i));
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "count", "speed", "on", "off", "blob", "when", "spaces", "empty",
                                              "numberText", "list", "zebra"}));

    EXPECT_EQ(root.get("name").asString(), "Hen & chicks");
    EXPECT_TRUE(root.get("count").isInteger());
    EXPECT_EQ(root.get("count").asInt(), -42);
    EXPECT_TRUE(root.get("speed").isReal());
    EXPECT_FLOAT_EQ(root.get("speed").asFloat(), 2.5f);
    EXPECT_TRUE(root.get("on").isBool());
    EXPECT_TRUE(root.get("on").asBool());
    // The fallback is the opposite of the stored value, so false can only come from the file.
    EXPECT_FALSE(root.get("off").asBool(true));
    // The blob and the date are handed out as the text they were written in, not as bytes or a
    // time value.
    EXPECT_EQ(root.get("blob").asString(), "AAEC");
    EXPECT_EQ(root.get("when").asString(), "2026-01-01T09:00:00Z");
    EXPECT_EQ(root.get("spaces").asString(), "  ");
    EXPECT_TRUE(root.get("empty").isString());
    // An empty string is still a value: the fallback is for values that are absent or can't be
    // converted.
    EXPECT_EQ(root.get("empty").asString("x"), "");
    EXPECT_EQ(root.get("zebra").asInt(), 31);

    const PlistValue& list = root.get("list");
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).asInt(), 1);
    EXPECT_EQ(list.at(1).at(0).asString(), "deep");
    EXPECT_DOUBLE_EQ(list.at(2).get("inner").asDouble(), -0.125);

    // Lookups that miss give a None value and the caller's fallback, never a crash.
    EXPECT_FALSE(root.has("absent"));
    EXPECT_TRUE(root.get("absent").isNone());
    // Each step on a None value gives None again, so a long chain needs no checks in between; only
    // the final asInt turns to its fallback, 7.
    EXPECT_EQ(root.get("absent").get("deeper").at(3).asInt(7), 7);
    EXPECT_TRUE(list.at(99).isNone());
    // Asking an array for a key is a miss like any other, not an error.
    EXPECT_EQ(list.get("name").asString("none"), "none");
}

TEST(PropertyList, ConvertsBetweenNumbersTextAndBooleans) {
    struct Case {
        PlistValue value;
        std::string asString;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Numbers in text may have spaces around them: " 2.75 " reads as 2.75 and is cut to 2, while
    // asString keeps the spaces. A value too big for int stops at the limit, so 1 << 40 gives
    // 2147483647 and not its low bits, which are 0. Words for booleans don't count as numbers:
    // "yes" gives the -1 fallback, though a real boolean true gives 1. Reals print with 17
    // significant digits, enough to read the same double back, hence the long form of -1.9.
    const Case cases[] = {
        {PlistValue::string("17"), "17", 17, 17.0f, true},
        {PlistValue::string(" 2.75 "), " 2.75 ", 2, 2.75f, true},
        {PlistValue::string("yes"), "yes", -1, -1.0f, true},
        {PlistValue::string("FALSE"), "FALSE", -1, -1.0f, false},
        {PlistValue::string("0"), "0", 0, 0.0f, false},
        {PlistValue::string("hen"), "hen", -1, -1.0f, true},  // fallbacks: -1, -1, true
        {PlistValue::integer(3), "3", 3, 3.0f, true},
        {PlistValue::integer(int64_t(1) << 40), "1099511627776", 2147483647, 1099511627776.0f, true},
        {PlistValue::real(-1.9), "-1.8999999999999999", -1, -1.9f, true},
        {PlistValue::real(0.0), "0", 0, 0.0f, false},
        {PlistValue::boolean(true), "true", 1, 1.0f, true},
        {PlistValue::dict(), "fb", -1, -1.0f, true},
    };
    for (const Case& c : cases) {
        // The expected string doubles as the label of a failing row.
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asString("fb"), c.asString);
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(-1.0f), c.asFloat);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
    }
}

TEST(PropertyList, MalformedFilesNameTheFileAndLineAndLogOnce) {
    SearchPathScope scope({std::string(PF_TEST_DATA) + "/plist"});
    struct Case {
        const char* file;
        // The start of the expected error, and also a part of the logged line. A missing file has
        // no line number to give.
        const char* where;
    };
    const Case cases[] = {
        {"unclosed.plist", "unclosed.plist:6:"},     // <string> never closed: caught at </dict>
        {"bad_integer.plist", "bad_integer.plist:7: bad integer '12x'"},
        {"no_such.plist", "no_such.plist: missing file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        PropertyList plist = PropertyList::load(c.file);
        EXPECT_FALSE(plist.isValid());
        EXPECT_TRUE(plist.root.isNone());
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(plist.error.rfind(c.where, 0), 0u) << plist.error;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.where), std::string::npos) << log.lines[0];
    }
}

TEST(PropertyList, StructuralMistakesAreErrorsWithLines) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>", "t.plist:3: <key> 'a' has no value"},
        {"<plist>\n<dict>\n<string>x</string>\n</dict>\n</plist>", "t.plist:3: value without a <key> in <dict>"},
        {"<plist>\n<array>\n<real>1.5.2</real>\n</array>\n</plist>", "t.plist:3: bad real '1.5.2'"},
        {"<plist>\n<array>\n<integer>99999999999999999999</integer>\n</array>\n</plist>",
         "t.plist:3: bad integer '99999999999999999999'"},
        {"<plist>\n\n<widget/>\n</plist>", "t.plist:3: unknown element <widget>"},
        {"<plist>\n<true/>\n<false/>\n</plist>", "t.plist:3: more than one value in <plist>"},
        {"<plist/>", "t.plist:1: <plist> holds no value"},
        {"", "t.plist:1: No document element found"},
        {"<plist><dict><key>k</key></plist>", "t.plist:1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        PropertyList plist = PropertyList::parse(c.text, "t.plist");
        EXPECT_EQ(plist.error.rfind(c.error, 0), 0u) << plist.error;
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(PropertyList, RefusesAbsurdNestingWithoutCrashing) {
    // Every array is closed again, so the text is well formed and depth is the only reason to
    // refuse it.
    std::string text = "<plist>";
    for (int i = 0; i < 5000; ++i) text += "<array>";
    for (int i = 0; i < 5000; ++i) text += "</array>";
    text += "</plist>";
    LogCapture log;
    PropertyList plist = PropertyList::parse(text, "deep.plist");
    EXPECT_FALSE(plist.isValid());
    EXPECT_NE(plist.error.find("nesting"), std::string::npos) << plist.error;
}

TEST(FileUtils, ResolvesInSearchOrderAndMakesTheWritableFolder) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("pf_io_test_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "first");
    fs::create_directories(base / "second");
    auto write = [](const fs::path& p, const char* text) {
        FILE* f = std::fopen(p.c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
    };
    write(base / "first" / "a.txt", "first");
    write(base / "second" / "a.txt", "second");
    write(base / "second" / "b.txt", "only second");
    fs::create_directories(base / "first" / "dir.txt");  // a folder is not a file

    auto& files = engine::FileUtils::instance();
    // One path comes without a closing slash and one with it; both must end up with exactly one,
    // as the checks below show.
    SearchPathScope scope({(base / "first").string(), (base / "second").string() + "/"});
    EXPECT_EQ(files.searchPaths()[0].back(), '/');
    EXPECT_EQ(files.readFile("a.txt").value_or(""), "first");
    EXPECT_EQ(files.readFile("b.txt").value_or(""), "only second");
    EXPECT_EQ(files.fullPath("b.txt"), (base / "second" / "b.txt").string());
    // An absolute name is returned as it stands: "first" also holds an a.txt, but the search path
    // isn't consulted.
    EXPECT_EQ(files.fullPath((base / "second" / "a.txt").string()), (base / "second" / "a.txt").string());
    // The folder dir.txt lies in the first path, so a lookup that tested only whether the name
    // exists would wrongly find it.
    EXPECT_FALSE(files.exists("dir.txt"));
    EXPECT_FALSE(files.exists(""));
    EXPECT_FALSE(files.readFile("missing.txt").has_value());

    files.setWritablePath((base / "data" / "nested").string());
    std::string writable = files.writablePath();
    EXPECT_EQ(writable, (base / "data" / "nested").string() + "/");
    // Neither "data" nor "nested" existed before, so the whole chain has to be there once
    // writablePath has returned.
    EXPECT_TRUE(fs::is_directory(writable));
    // Done before the delete, so that the shared setting doesn't go on naming a folder that is
    // gone.
    files.setWritablePath("");  // back to the default
    fs::remove_all(base);
}

TEST(PropertyList, EveryTruncationOfAGoodFileFailsWithOneLine) {
    SearchPathScope scope({std::string(PF_TEST_DATA) + "/plist"});
    std::string whole = engine::FileUtils::instance().readFile("every_type.plist").value();
    size_t failures = 0;
    // Runs from the empty text up to one byte short of the whole, so each possible cut is parsed
    // once.
    for (size_t n = 0; n < whole.size(); ++n) {
        LogCapture log;
        PropertyList plist = PropertyList::parse(std::string_view(whole).substr(0, n), "cut.plist");
        if (plist.isValid()) continue;  // only a cut in the trailing newline can still be whole
        ++failures;
        // ASSERT stops at the first bad cut, which keeps one parser mistake from printing a
        // failure for nearly every length.
        ASSERT_EQ(log.lines.size(), 1u) << "cut at " << n;
        ASSERT_EQ(plist.error.rfind("cut.plist:", 0), 0u) << plist.error;
    }
    // There are whole.size() cuts, so at most two may parse. With a single newline at the end just
    // one does, the cut that drops it.
    EXPECT_GE(failures, whole.size() - 2);
}

TEST(PropertyList, ReadsTheXmlAPlistMayHold) {
    struct Case {
        const char* text;
        const char* value;  // the one string in the list
    };
    // Numbered references become UTF-8: &#72; is H, &#x49; is I, and &#x4E2D; gives three bytes.
    // An unknown entity or a lone & stays as written, and nothing is decoded inside CDATA. Both
    // \r\n and a single \r become \n. The last row has a byte order mark and no <plist> around its
    // value, and both are accepted.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" \"z.dtd\">\n<plist version='1.0'><string>a</string></plist>", "a"},
        {"<plist><!-- a <comment> --><string>b&amp;c &lt;&gt; &quot;&apos;</string></plist>", "b&c <> \"'"},
        {"<plist><string>&#72;&#x49; &#x4E2D; &unknown; &</string></plist>", "HI \xE4\xB8\xAD &unknown; &"},
        {"<plist><string><![CDATA[<not> &amp;]]></string></plist>", "<not> &amp;"},
        {"<plist><string>one\r\ntwo\rthree</string></plist>", "one\ntwo\nthree"},
        {"<plist><string> </string></plist>", " "},
        {"\xEF\xBB\xBF<string>bom</string>", "bom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PropertyList plist = PropertyList::parse(c.text, "x.plist");
        ASSERT_TRUE(plist.isValid()) << plist.error;
        // The root is the value inside <plist>, not the <plist> element itself, so the string is
        // read from it directly.
        EXPECT_EQ(plist.root.asString(), c.value);
    }
    // Some of these are wrong in more than one way: "<plist/>text" has no value and also stray
    // text after the end. Each must still log exactly one line.
    const char* broken[] = {"<plist><string>a</plist>", "<plist><string a>x</string></plist>", "<plist><!-- x",
                            "<plist><![CDATA[x</plist>", "<a/><b/>", "<plist/>text", "<plist", "<plist></plist"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(PropertyList::parse(text, "x.plist").isValid());
        EXPECT_EQ(log.lines.size(), 1u);
    }
}
