// The desktop program as a person sets it up: the command line over the user's config file over
// the system's, malformed files, and pictures kept by the share button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <chrono>
#include <cstring>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopOptions.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using desktop::PeopleOptions;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("pf-desktop-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    // The folder as the person's home, its "cfg" as their config folder (user-dirs.dirs goes there).
    void beHome() const {
        setenv("HOME", dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    }
    std::string write(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

// Runs the real parser on a list of arguments. The argv pointers point into the strings of args,
// so the program name has to be inserted before they are taken: inserting later could move the
// strings and leave the pointers dangling.
PeopleOptions fromArgs(std::vector<std::string> args, std::vector<std::string>* rest = nullptr) {
    std::vector<char*> argv;
    args.insert(args.begin(), "pennyfield");
    for (auto& a : args) argv.push_back(a.data());
    PeopleOptions o;
    std::vector<std::string> left;
    std::string error;
    EXPECT_TRUE(desktop::parseCommandLine(int(argv.size()), argv.data(), o, left, error)) << error;
    if (rest) *rest = left;
    return o;
}

TEST(DesktopOptions, CommandLineWinsOverTheUsersFileWhichWinsOverTheSystems) {
    Scratch s;
    std::string user = s.write("user.conf", "# mine\nfullscreen = on\nlanguage = FR\n");
    std::string system = s.write("system.conf", "[pennyfield]\nfullscreen=off\nmusic = off\nkiosk = yes\nlanguage=de\n");
    struct Case {
        std::vector<std::string> args;
        bool fullscreen, music, kiosk;
        const char* language;
    };
    // With no arguments, fullscreen is on from the user's file although the system's says off,
    // while music and kiosk come from the system's file because the user's is silent. The language
    // shows that FR is lowered to fr.
    const Case cases[] = {
        {{}, true, false, true, "fr"},
        {{"--windowed"}, false, false, true, "fr"},
        {{"--lang", "ja"}, true, false, true, "ja"},
        {{"--fullscreen", "--lang", "NL"}, true, false, true, "nl"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        PeopleOptions o = fromArgs(c.args);
        // The command line is parsed first and the files only fill what it left unset. An explicit
        // --windowed is a set value of false, so the user's "fullscreen = on" does not replace it.
        o.fillFrom(desktop::loadConfigFiles({user, system}, problems));
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(o.fullscreen, c.fullscreen) << c.args.size();
        EXPECT_EQ(o.music, c.music);
        EXPECT_EQ(o.kiosk, c.kiosk);
        // An option named in no layer stays empty, which is different from off.
        EXPECT_FALSE(o.sound.has_value()) << "nobody said";
        EXPECT_EQ(o.language, c.language);
    }
    // The driver's options pass through untouched, in order.
    std::vector<std::string> rest;
    PeopleOptions o = fromArgs({"--headless", "--nosound", "--size", "800x600", "--verbose"}, &rest);
    EXPECT_TRUE(o.noSound);
    EXPECT_TRUE(o.verbose);
    // --nosound and --verbose are consumed by the parser, while 800x600 stays right behind --size
    // and the program name stays first.
    EXPECT_EQ(rest, (std::vector<std::string>{"pennyfield", "--headless", "--size", "800x600"}));
}

TEST(DesktopOptions, AMalformedFileNamesItsLineAndChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"fullscreen = on\nsound = loud\n", "x.conf:2: sound expects on or off"},
        {"colour = red\n", "x.conf:1: unknown key 'colour'"},
        {"just words\n", "x.conf:1: expected key = value"},
        {"[other]\n", "x.conf:1: unknown section"},
        {"language = english\n", "x.conf:1: language expects a two-letter code"},
        {"language = zz\n", "x.conf:1: language got an unknown language code 'zz'"},
    };
    for (auto [text, want] : cases) {
        PeopleOptions o;
        std::string error;
        EXPECT_FALSE(desktop::parseConfig(text, "x.conf", o, error)) << text;
        EXPECT_EQ(error.rfind(want, 0), 0u) << error;
        EXPECT_FALSE(o.fullscreen.has_value()) << "nothing of a bad file is used";
    }
    Scratch s;
    std::vector<std::string> problems;
    PeopleOptions o = desktop::loadConfigFiles({s.write("bad.conf", "kiosk = maybe\n"), s.write("good.conf", "kiosk = on\n")},
                                               problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("bad.conf:1"), std::string::npos) << problems[0];
    EXPECT_EQ(o.kiosk, true) << "the next file still counts";

    // On the command line too, a word or a code the game does not know is refused by name.
    for (std::string code : {"french", "zz"}) {
        std::vector<char*> argv;
        std::string a0 = "pennyfield", a1 = "--lang";
        for (auto* a : {&a0, &a1, &code}) argv.push_back(a->data());
        std::vector<std::string> rest;
        std::string error;
        EXPECT_FALSE(desktop::parseCommandLine(3, argv.data(), o, rest, error)) << code;
        EXPECT_NE(error.find("--lang"), std::string::npos) << error;
        EXPECT_NE(error.find("'" + code + "'"), std::string::npos) << error;
    }
}

// Only a small regular file is read as settings: a fifo, a device or a huge file is named in one
// problem line and skipped at once (a fifo nobody writes used to stop the start for good, /dev/zero
// to grow until the kernel ended the game); a missing file says nothing; a file that starts with a
// UTF-8 byte-order mark is read as the same file without it.
TEST(DesktopOptions, ConfigFilesAreSmallRegularFilesAndMayStartWithAByteOrderMark) {
    Scratch s;
    const std::string fifo = (s.dir / "fifo.conf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = s.write("huge.conf", std::string(200 * 1024, '#') + "\nkiosk = off\n");
    const std::string bom = s.write("bom.conf", "\xEF\xBB\xBFkiosk = on\nlanguage = de\n");
    const std::string missing = (s.dir / "missing.conf").string(), dangling = (s.dir / "dangling.conf").string();
    fs::create_symlink("nowhere.conf", dangling);

    std::vector<std::string> problems;
    PeopleOptions o = desktop::loadConfigFiles({fifo, "/dev/zero", huge, missing, dangling, bom}, problems);
    EXPECT_EQ(o.kiosk, true) << "the file with a byte-order mark counts";
    EXPECT_EQ(o.language, "de");
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[3], dangling + ": cannot be read (No such file or directory); the file is not used");
    EXPECT_EQ(problems[0], fifo + ": is not a regular file; the file is not used");
    EXPECT_EQ(problems[1], "/dev/zero: is not a regular file; the file is not used");
    EXPECT_EQ(problems[2].rfind(huge + ": is larger than", 0), 0u) << problems[2];
}

// user-dirs.dirs as its rules say: "$HOME/Path" or "/Path" in quotes, backslash escapes, the last
// line wins; "$HOME" only as the whole first component and no NUL (the path would be cut short).
TEST(DesktopShare, ThePicturesFolderIsReadAsUserDirsSays) {
    Scratch s;
    s.beHome();
    engine::FileUtils::instance().setWritablePath((s.dir / "data").string());
    const std::string home = s.dir.string(), fallback = engine::FileUtils::instance().writablePath() + "pictures";
    const std::pair<std::string, std::string> cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder/Pennyfield"},
        {"  XDG_PICTURES_DIR=\"/srv/pics/\"\n", "/srv/pics/Pennyfield"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", home + "/My \"Pics\"/Pennyfield"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", home + "/b/Pennyfield"},
        {"XDG_PICTURES_DIR=\"$HOMEfoo\"\n", fallback},
        {"XDG_PICTURES_DIR=\"Pictures\"\n", fallback},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", fallback},
        {"XDG_PICTURES_DIR=\"$HOME/unclosed\n", fallback},
        {std::string("XDG_PICTURES_DIR=\"$HOME/cut\0here\"\n", 34), fallback},
    };
    for (const auto& [text, want] : cases) {
        s.write("cfg/user-dirs.dirs", text);
        EXPECT_EQ(host::DesktopHost::picturesFolder(), want) << text;
    }
    unsetenv("XDG_CONFIG_HOME");
}

// A picture is kept whole or not at all: when the disk takes only part of it, nothing is left in
// the folder (no part of a picture, no temporary file) and the line names the real error.
TEST(DesktopShare, APictureThatCannotBeWrittenWholeLeavesNothing) {
    Scratch s;
    s.beHome();
    s.write("cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    const std::string shot = s.write("data/Image_Save.png", std::string(256 * 1024, 'p'));
    const fs::path folder = s.dir / "Pictures" / "Pennyfield";
    fs::create_directories(folder);

    std::vector<std::string> lines;
    engine::LogSink before = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    std::string kept;
    {
        FileSizeLimit roomFor(64 * 1024);
        EXPECT_TRUE(roomFor.ok);
        kept = host::DesktopHost::keepPicture(shot, std::time(nullptr));
    }
    engine::setLogSink(before);

    EXPECT_EQ(kept, "");
    EXPECT_TRUE(fs::is_empty(folder)) << "no part of a picture is left";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::strerror(EFBIG)), std::string::npos) << lines[0];

    // A share killed while it wrote left its temporary file: the next share clears it once it is
    // old (one being written by another run of the game right now stays).
    const std::string stale = s.write("Pictures/Pennyfield/.pennyfield-20261224-090507.png.Ab12Cd", "part");
    const std::string fresh = s.write("Pictures/Pennyfield/.pennyfield-20261224-090508.png.Ef34Gh", "part");
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_NE(host::DesktopHost::keepPicture(shot, std::time(nullptr)), "");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    unsetenv("XDG_CONFIG_HOME");
}

TEST(DesktopOptions, AccessModeAndScanPaceFromTheFileAndTheCommandLine) {
    PeopleOptions file;
    std::string error;
    ASSERT_TRUE(desktop::parseConfig("access = switch1\nscan_seconds = 2.5\n", "s.conf", file, error)) << error;
    EXPECT_EQ(file.access, engine::AccessMode::Switch1);
    EXPECT_FLOAT_EQ(*file.scanSeconds, 2.5f);
    PeopleOptions cli = fromArgs({"--access", "switch2", "--scan-seconds", "0.5"});
    EXPECT_EQ(cli.access, engine::AccessMode::Switch2);
    EXPECT_FLOAT_EQ(*cli.scanSeconds, 0.5f);
    cli.fillFrom(file);
    EXPECT_EQ(cli.access, engine::AccessMode::Switch2) << "the command line wins";
    PeopleOptions keyboard = fromArgs({"--access", "keyboard"});
    keyboard.fillFrom(file);
    EXPECT_FLOAT_EQ(*keyboard.scanSeconds, 2.5f) << "what the command line leaves open comes from the file";
    // Malformed values are refused with the file and the line named, and change nothing.
    const std::pair<const char*, const char*> bad[] = {
        {"access = joystick\n", "x.conf:1: access"},
        {"# pace\nscan_seconds = 0.4\n", "x.conf:2: scan_seconds"},
        {"scan_seconds = 5.5\n", "x.conf:1: scan_seconds"},
        {"scan_seconds = fast\n", "x.conf:1: scan_seconds"},
        {"scan_seconds = 1e0\n", "x.conf:1: scan_seconds"},
    };
    for (auto& [text, want] : bad) {
        PeopleOptions o;
        EXPECT_FALSE(desktop::parseConfig(text, "x.conf", o, error)) << text;
        EXPECT_EQ(error.rfind(want, 0), 0u) << error;
        EXPECT_FALSE(o.access);
        EXPECT_FALSE(o.scanSeconds);
    }
    EXPECT_NE(desktop::usage().find("--access MODE"), std::string::npos);
    EXPECT_NE(desktop::usage().find("scan_seconds"), std::string::npos);
}

TEST(DesktopOptions, ConfigFilesFollowTheXdgFolders) {
    setenv("XDG_CONFIG_HOME", "/home/kid/.cfg", 1);
    setenv("XDG_CONFIG_DIRS", "/etc/school:/etc/xdg", 1);
    // The user's folder comes first, then the system folders in their listed order, which matches
    // the strongest-first order that loadConfigFiles is given.
    EXPECT_EQ(desktop::configPaths(), (std::vector<std::string>{"/home/kid/.cfg/pennyfield/pennyfield.conf",
                                                               "/etc/school/pennyfield/pennyfield.conf",
                                                               "/etc/xdg/pennyfield/pennyfield.conf"}));
    unsetenv("XDG_CONFIG_DIRS");
    // With the variable unset, the list must end in the standard /etc/xdg.
    EXPECT_EQ(desktop::configPaths().back(), "/etc/xdg/pennyfield/pennyfield.conf");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(DesktopShare, EachPictureIsANewTimestampedFileInThePicturesFolder) {
    Scratch s;
    s.beHome();
    s.write("cfg/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    std::string shot = s.write("data/Image_Save.png", "a picture");
    EXPECT_EQ(host::DesktopHost::picturesFolder(), (s.dir / "Bilder" / "Pennyfield").string());

    std::tm when{};
    when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 24, when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 7;
    std::time_t t = std::mktime(&when);
    std::string first = host::DesktopHost::keepPicture(shot, t);
    std::string second = host::DesktopHost::keepPicture(shot, t);
    std::string folder = (s.dir / "Bilder" / "Pennyfield").string();
    EXPECT_EQ(first, folder + "/pennyfield-20261224-090507.png");
    EXPECT_EQ(second, folder + "/pennyfield-20261224-090507-2.png") << "an earlier picture is never overwritten";
    std::ifstream in(first);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a picture");

    // No pictures folder named: the data folder keeps them.
    fs::remove(s.dir / "cfg" / "user-dirs.dirs");
    engine::FileUtils::instance().setWritablePath((s.dir / "data").string());
    EXPECT_EQ(host::DesktopHost::picturesFolder(), engine::FileUtils::instance().writablePath() + "pictures");
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
