/*
 * Runs the settings store against real files in a temporary folder made for the running test.
 * Values are set on one Settings object, flushed, and then checked through a fresh object on the
 * same path or by the file's raw bytes, so that what is compared comes from disk and not from
 * memory. Failures are provoked with prepared files, special paths and a flush halted before its
 * rename; the checks then cover the return value, the number of log lines, the file set aside and
 * the values still held in memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using engine::SettingEvent;
using engine::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Process id and test name together keep tests that run at the same time in separate processes
    // out of each other's folders.
    fs::path dir = fs::temp_directory_path() /
                   ("pf_settings_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must stay declared after dir: members are initialised in declaration order, and this one
    // reads dir.
    std::string file = (dir / Settings::kFileName).string();

    void SetUp() override {
        // A run killed before TearDown leaves its folder behind, and process ids come round again,
        // so old content is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be read gives "", just as an empty one does; where the difference
    // matters, ask fs::exists.
    static std::string read(const fs::path& p) { return engine::readWholeFile(p.string()).value_or(""); }
    // The stream is a temporary, closed at the end of the statement, so the bytes can be read back
    // on the next line.
    static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

}  // namespace

TEST_F(SettingsTest, ValuesSurviveAcrossInstancesAndTypesStayApart) {
    {
        Settings first(file);
        EXPECT_TRUE(first.getBool("IsLocalAppLanguage", true));  // missing file: defaults
        EXPECT_EQ(first.getInt("MyMultiLanguageID", 13), 13);
        first.setBool("IsLocalAppLanguage", true);
        first.setInt("MyMultiLanguageID", 4);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int, and
        // the minus sign is applied only after the literal has its type.
        first.setInt("negative", -2147483647 - 1);
        ASSERT_TRUE(first.flush());
    }
    Settings second(file);
    // The defaults passed here differ from the stored values (false against true, 0 against 4), so
    // a lost entry cannot pass for a saved one.
    EXPECT_TRUE(second.getBool("IsLocalAppLanguage", false));
    EXPECT_EQ(second.getInt("MyMultiLanguageID", 0), 4);
    EXPECT_EQ(second.getInt("negative", 0), -2147483647 - 1);
    // Asking the wrong type gives the default, whichever way round.
    EXPECT_EQ(second.getInt("IsLocalAppLanguage", 9), 9);
    EXPECT_FALSE(second.getBool("MyMultiLanguageID", false));
    // Nothing is left behind but the file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SettingsTest, EntriesOfOtherTypesAreKeptAndReadAsDefaults) {
    write(file, R"({"sound_UI": 1, "name": "Penny", "big": 99999999999, "ratio": 0.5})");
    Settings s(file);
    EXPECT_EQ(s.getInt("sound_UI", 7), 1);
    // 99999999999 is beyond the int maximum of 2147483647: the default comes back, not a cut-down
    // number.
    EXPECT_EQ(s.getInt("big", 7), 7);
    EXPECT_EQ(s.getInt("ratio", 7), 7);
    s.setInt("sound_UI", 0);
    ASSERT_TRUE(s.flush());
    std::string after = read(file);
    EXPECT_NE(after.find("\"Penny\""), std::string::npos) << after;
    EXPECT_NE(after.find("99999999999"), std::string::npos) << after;
    EXPECT_EQ(Settings(file).getInt("sound_UI", 7), 0);
}

TEST_F(SettingsTest, CrashBeforeRenameLeavesTheOldFileWhole) {
    Settings s(file);
    s.setInt("MyMultiLanguageID", 1);
    ASSERT_TRUE(s.flush());
    std::string before = read(file);

    s.setInt("MyMultiLanguageID", 2);
    s.stopBeforeRenameForTesting(true);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(Settings(file).getInt("MyMultiLanguageID", 0), 1);
    // The new content was complete and synced in the temporary file, beside the real one.
    EXPECT_EQ(Settings(file + ".tmp").getInt("MyMultiLanguageID", 0), 2);

    // The next good flush replaces the file and takes the temporary one with it.
    s.stopBeforeRenameForTesting(false);
    // Nothing is set again before this flush. The 2 from the halted one must still count as
    // unsaved, or the file would keep its 1.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Settings(file).getInt("MyMultiLanguageID", 0), 2);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(SettingsTest, CorruptOrTruncatedFilesAreMovedAsideNeverOverwritten) {
    const std::string bad[] = {
        R"({"MyMultiLanguageID": 3, "IsLocal)",  // truncated mid-write
        "\x01\x02garbage\xff",
        "",
        "[1, 2, 3]",  // valid JSON, but not our object
    };
    int n = 0;
    for (const std::string& bytes : bad) {
        SCOPED_TRACE(n);
        ++n;
        write(file, bytes);
        LogCapture log;
        Settings s(file);
        EXPECT_EQ(s.getInt("MyMultiLanguageID", 13), 13);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file), std::string::npos) << log.lines[0];
        // n has already been raised: the first round expects ".bad", the second ".bad-2", the
        // fourth ".bad-4". The files pile up because nothing removes them between rounds.
        std::string aside = file + ".bad" + (n == 1 ? std::string() : "-" + std::to_string(n));
        EXPECT_EQ(read(aside), bytes);  // the earlier ones are still there too
        EXPECT_FALSE(fs::exists(file));

        s.setInt("MyMultiLanguageID", n);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(Settings(file).getInt("MyMultiLanguageID", 0), n);
        EXPECT_EQ(read(aside), bytes);
    }
}

TEST_F(SettingsTest, FilesTooBigOrTooDeepAreMovedAsideAndTheStoreStillWrites) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Depth counts objects and arrays alike: in the second case two objects and 15 arrays make 17.
    // The third is valid and flat, so only its padding of 1,048,576 spaces can get it refused.
    const Case cases[] = {
        // Written back, this one recursed until the stack ran out, before anything was moved aside.
        {"nested deeper", R"({"MyMultiLanguageID": 3, "x": )" + std::string(200000, '[') + std::string(200000, ']') + "}"},
        {"nested deeper", R"({"a": {"b": )" + std::string(15, '[') + std::string(15, ']') + "}}"},  // depth 17
        {"larger than", R"({"MyMultiLanguageID": 3)" + std::string((1 << 20), ' ') + "}"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, since the first case alone holds 400,000 brackets.
        SCOPED_TRACE(c.bytes.substr(0, 40));
        // With the last round's file gone, the name is plain ".bad" each time, without a number.
        fs::remove(file + ".bad");
        write(file, c.bytes);
        LogCapture log;
        Settings s(file);
        EXPECT_EQ(s.getInt("MyMultiLanguageID", 13), 13);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.what), std::string::npos) << log.lines[0];
        EXPECT_EQ(read(file + ".bad"), c.bytes);
        s.setInt("MyMultiLanguageID", 5);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(Settings(file).getInt("MyMultiLanguageID", 0), 5);
    }
    // Sixteen levels is what the store holds, and it writes them back as they were.
    std::string deepest = R"({"a": )" + std::string(15, '[') + std::string(15, ']') + "}";
    fs::remove(file + ".bad");
    write(file, deepest);
    Settings s(file);
    ASSERT_TRUE(s.flush());
    std::string after = read(file);
    // Whitespace is dropped so that the check does not depend on how the store lays out its JSON.
    // The cast is needed because isspace is undefined for negative char values.
    std::erase_if(after, [](char c) { return std::isspace((unsigned char)c); });
    EXPECT_EQ(after, R"({"a":)" + std::string(15, '[') + std::string(15, ']') + "}");
    EXPECT_FALSE(fs::exists(file + ".bad"));
}

TEST_F(SettingsTest, APathThatIsADeviceOrAFifoIsRefused) {
    std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        LogCapture log;
        Settings s(path);  // a fifo with no writer would block a plain open for ever
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("not a regular file"), std::string::npos) << log.lines[0];
        s.setInt("k", 1);
        EXPECT_FALSE(s.flush()) << "nothing is written over a device or a fifo";
        EXPECT_EQ(s.getInt("k", 0), 1);
    }
    // A rename onto the path would have left a regular file in the fifo's place.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(fifo + ".tmp"));
    EXPECT_FALSE(fs::exists("/dev/null.tmp"));
}

TEST_F(SettingsTest, ObserverSeesEveryWriteAndFlush) {
    // Declared before the store, so the vector the observer writes to outlives it.
    std::vector<std::string> seen;
    Settings s;  // in memory: flush writes nothing and still succeeds
    s.setObserver([&](const SettingEvent& ev) {
        if (ev.op == SettingEvent::Op::Flush) seen.push_back("flush");
        else seen.push_back(ev.key + ":" + ev.type + "=" + std::to_string(ev.value) + (ev.isBool() ? "b" : ""));
    });
    s.setBool("isAdColonyAdAvailable", true);
    EXPECT_TRUE(s.flush());
    s.setInt("sound_UI", 0);
    s.setBool("isAdColonyAdAvailable", false);
    s.flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"isAdColonyAdAvailable:bool=1b", "flush", "sound_UI:int=0",
                                              "isAdColonyAdAvailable:bool=0b", "flush"}));
    EXPECT_EQ(s.getInt("sound_UI", 5), 0);
}

TEST_F(SettingsTest, UnwritableFolderFailsWithOneLineAndKeepsValues) {
    // A missing parent folder makes the write fail even for root, whom permissions would not stop.
    // The store is built before the log capture, so only the flush's line is counted.
    Settings s((dir / "no_such_folder" / Settings::kFileName).string());
    s.setInt("k", 5);
    LogCapture log;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(s.getInt("k", 0), 5);
}

TEST_F(SettingsTest, ACorruptFileThatCannotBeMovedAsideIsToldOfOnce) {
    // Corrupt files in folders nothing can be renamed in: a read-only folder (which root could still
    // write) and /proc, where a file reads as text that is no JSON.
    std::vector<std::string> paths{"/proc/self/comm"};
    if (::geteuid() != 0) {
        write(file, "{\"k\": ");
        // Comes after the write, which needs a writable folder. Read and execute still let the
        // file be opened, while renaming it needs write permission on the folder.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        paths.push_back(file);
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        Settings s(path);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("cannot be moved aside"), std::string::npos) << log.lines[0];
        // Three failed flushes add one line between them, and the last value set, 2, stays
        // readable.
        for (int i = 0; i < 3; ++i) {
            s.setInt("k", i);
            EXPECT_FALSE(s.flush());
        }
        EXPECT_EQ(log.lines.size(), 2u) << "one line when the file is found, one at the first flush";
        EXPECT_EQ(s.getInt("k", -1), 2);
    }
    // Write permission has to return before TearDown, which could not delete the file from a
    // read-only folder.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
}
