// The desktop program as a person sets it up: the command line over the user's config file over
// the system's, malformed files, and pictures kept by the share button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopOptions.h"

namespace {

namespace fs = std::filesystem;
using desktop::PeopleOptions;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("pf-desktop-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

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
    const Case cases[] = {
        {{}, true, false, true, "fr"},
        {{"--windowed"}, false, false, true, "fr"},
        {{"--lang", "ja"}, true, false, true, "ja"},
        {{"--fullscreen", "--lang", "NL"}, true, false, true, "nl"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        PeopleOptions o = fromArgs(c.args);
        o.fillFrom(desktop::loadConfigFiles({user, system}, problems));
        EXPECT_TRUE(problems.empty());
        EXPECT_EQ(o.fullscreen, c.fullscreen) << c.args.size();
        EXPECT_EQ(o.music, c.music);
        EXPECT_EQ(o.kiosk, c.kiosk);
        EXPECT_FALSE(o.sound.has_value()) << "nobody said";
        EXPECT_EQ(o.language, c.language);
    }
    // The driver's options pass through untouched, in order.
    std::vector<std::string> rest;
    PeopleOptions o = fromArgs({"--headless", "--nosound", "--size", "800x600", "--verbose"}, &rest);
    EXPECT_TRUE(o.noSound);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(rest, (std::vector<std::string>{"pennyfield", "--headless", "--size", "800x600"}));
}

TEST(DesktopOptions, AMalformedFileNamesItsLineAndChangesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"fullscreen = on\nsound = loud\n", "x.conf:2: sound expects on or off"},
        {"colour = red\n", "x.conf:1: unknown key 'colour'"},
        {"just words\n", "x.conf:1: expected key = value"},
        {"[other]\n", "x.conf:1: unknown section"},
        {"language = english\n", "x.conf:1: language expects a two-letter code"},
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

    std::vector<char*> argv;
    std::string a0 = "pennyfield", a1 = "--lang", a2 = "french";
    for (auto* a : {&a0, &a1, &a2}) argv.push_back(a->data());
    std::vector<std::string> rest;
    std::string error;
    EXPECT_FALSE(desktop::parseCommandLine(3, argv.data(), o, rest, error));
    EXPECT_NE(error.find("--lang"), std::string::npos);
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
    EXPECT_EQ(desktop::configPaths(), (std::vector<std::string>{"/home/kid/.cfg/pennyfield/pennyfield.conf",
                                                               "/etc/school/pennyfield/pennyfield.conf",
                                                               "/etc/xdg/pennyfield/pennyfield.conf"}));
    unsetenv("XDG_CONFIG_DIRS");
    EXPECT_EQ(desktop::configPaths().back(), "/etc/xdg/pennyfield/pennyfield.conf");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(DesktopShare, EachPictureIsANewTimestampedFileInThePicturesFolder) {
    Scratch s;
    setenv("HOME", s.dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (s.dir / "cfg").c_str(), 1);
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
