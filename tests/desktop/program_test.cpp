// The desktop program as it is started: the real binary run as a child process with its command
// line, environment and config files, stopped by signals, with and without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("pf-program-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir / "runtime");
        fs::permissions(dir / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name) << text;
        return path(name);
    }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct Ran {
    bool exited = false;  // false: still running at the deadline (then killed)
    int status = -1;      // the exit status, or 128 + the signal that ended it
    double seconds = 0;   // from the signal sent (or the start) to the end
    std::string out, err;
};

// Runs build/pennyfield with `args`; `env` is laid over the test's environment (an empty
// optional removes the variable). With `signalAfter`, sends `sig` that many seconds in.
Ran runGame(const Scratch& s, std::vector<std::string> args, const std::map<std::string, std::optional<std::string>>& env,
            double deadline, int sig = 0, double signalAfter = 0) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        size_t eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // A user's own config and data never reach the run.
    vars["XDG_CONFIG_HOME"] = s.path("config");
    vars["XDG_CONFIG_DIRS"] = s.path("system-config");
    vars["XDG_RUNTIME_DIR"] = s.path("runtime");
    for (auto& [k, v] : env) {
        if (v) vars[k] = *v;
        else vars.erase(k);
    }
    // A run that draws loads the GL driver, whose few blocks left at exit the sanitized build would
    // report as the game's (without a name to suppress them by, once the driver is unloaded).
    if (std::find(args.begin(), args.end(), "--no-render") == args.end() && vars.count("ASAN_OPTIONS"))
        vars["ASAN_OPTIONS"] += ":detect_leaks=0";
    std::vector<std::string> envStrings;
    for (auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), std::string(PF_BINARY_DIR) + "/pennyfield");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string outFile = s.path("stdout.txt"), errFile = s.path("stderr.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Ran r;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    EXPECT_EQ(rc, 0) << "cannot start " << argv[0];
    if (rc != 0) return r;
    using clk = std::chrono::steady_clock;
    auto start = clk::now();
    bool sent = sig == 0;
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            r.exited = true;
            break;
        }
        double t = std::chrono::duration<double>(clk::now() - start).count();
        if (!sent && t >= signalAfter) {
            kill(pid, sig);
            sent = true;
            start = clk::now();
        } else if (sent && t > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.seconds = std::chrono::duration<double>(clk::now() - start).count();
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

const std::map<std::string, std::optional<std::string>> kOffscreenWindow = {{"SDL_VIDEODRIVER", "offscreen"},
                                                                           {"SDL_AUDIODRIVER", "dummy"}};

TEST(Program, StopSignalsEndEveryRunCleanly) {
    Scratch s;
    std::string script = s.write("long.txt", "wait 86400\n");
    s.write("config/pennyfield/pennyfield.conf", "kiosk = on\n");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int sig;
    };
    const Case cases[] = {
        {"a drawn headless run", {"--headless", "--script", script}, SIGTERM},
        {"a drawn headless run", {"--headless", "--script", script}, SIGINT},
        {"an undrawn headless run", {"--no-render", "--script", script}, SIGTERM},
        {"a kiosk window", {}, SIGTERM},
        {"a kiosk window", {}, SIGINT},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--assets", PF_ASSETS_DIR, "--writable", s.path("w"), "--stats", s.path("stats.json")});
        fs::remove(s.path("stats.json"));
        Ran r = runGame(s, args, kOffscreenWindow, 20, c.sig, 2.5);
        SCOPED_TRACE(std::string(c.what) + " stopped by " + (c.sig == SIGTERM ? "SIGTERM" : "SIGINT"));
        EXPECT_TRUE(r.exited) << "still running 20 s after the signal";
        EXPECT_EQ(r.status, 128 + c.sig) << r.err;
        EXPECT_LT(r.seconds, 10);
        EXPECT_TRUE(fs::exists(s.path("stats.json"))) << "the run did not end through its own end";
    }
}

TEST(Program, AWindowNeedsADisplayItCanShow) {
    Scratch s;
    for (const char* display : {"", ":87"}) {
        SCOPED_TRACE(std::string("DISPLAY='") + display + "'");
        Ran r = runGame(s, {"--assets", PF_ASSETS_DIR, "--writable", s.path("w")},
                        {{"DISPLAY", display}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt},
                         {"SDL_AUDIODRIVER", "dummy"}},
                        20);
        EXPECT_TRUE(r.exited) << "runs on, unseen";
        EXPECT_EQ(r.status, 1);
        auto l = lines(r.err);
        ASSERT_EQ(l.size(), 1u) << r.err;
        EXPECT_NE(l[0].find("--headless"), std::string::npos) << l[0];
    }
}

TEST(Program, ABadStartSaysWhyInOneLine) {
    Scratch s;
    fs::create_directories(s.path("not-assets"));
    s.write("not-assets/picture.png", "x");
    Ran r = runGame(s, {"--no-render", "--assets", s.path("not-assets"), "--writable", s.path("w")}, {}, 20);
    EXPECT_EQ(r.status, 1);
    auto l = lines(r.err);
    ASSERT_EQ(l.size(), 1u) << r.err;
    EXPECT_NE(l[0].find(s.path("not-assets") + " holds no game data"), std::string::npos) << l[0];

    // A config file the game cannot read is named, and the game starts without it.
    fs::create_directories(s.path("config/pennyfield"));
    fs::create_symlink("pennyfield.conf", s.path("config/pennyfield/pennyfield.conf"));  // a loop
    std::string script = s.write("short.txt", "wait 0.5\n");
    r = runGame(s, {"--no-render", "--assets", PF_ASSETS_DIR, "--writable", s.path("w"), "--script", script}, {}, 30);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(s.path("config/pennyfield/pennyfield.conf") + ": cannot be read"), std::string::npos) << r.err;

    // --help puts the files in the order they count.
    r = runGame(s, {"--help"}, {}, 10);
    EXPECT_NE(r.out.find("the command line wins over the user's file, which wins over the system's"), std::string::npos)
        << r.out;
}

// The sound device is SDL's disk writer here: it makes its file when, and only when, it is opened.
TEST(Program, SoundOffInTheConfigNeverOpensTheSoundDevice) {
    Scratch s;
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "sound = off" : "no config");
        fs::remove_all(s.path("config"));
        if (off) s.write("config/pennyfield/pennyfield.conf", "sound = off\n");
        std::string device = s.path("device.raw");
        fs::remove(device);
        Ran r = runGame(s, {"--assets", PF_ASSETS_DIR, "--writable", s.path("w")},
                        {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", device}},
                        20, SIGTERM, 2.5);
        EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
        EXPECT_EQ(fs::exists(device), !off);
    }
}

// The host bridge's routine lines stay off the terminal unless asked for; the trace keeps them.
TEST(Program, TheHostBridgeIsQuietWithoutVerbose) {
    Scratch s;
    // Play, then a station of the map: every activity reports its screen.
    std::string script = s.write("tour.txt", "wait 4.6\ntap 517 293\nwait 7\ntap 749 147\nwait 2\n");
    for (bool verbose : {false, true}) {
        std::vector<std::string> args = {"--no-render", "--assets", PF_ASSETS_DIR, "--writable", s.path("w"),
                                         "--script", script, "--trace", s.path("trace.jsonl")};
        if (verbose) args.push_back("--verbose");
        Ran r = runGame(s, args, {}, 60);
        EXPECT_EQ(r.status, 0) << r.err;
        if (verbose) {
            EXPECT_NE(r.err.find("GoogleAnalyticsJni: called"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err.find("GoogleAnalyticsJni"), std::string::npos) << r.err;
        }
        EXPECT_NE(readFile(s.path("trace.jsonl")).find(R"("text":"GoogleAnalyticsJni: called")"), std::string::npos);
    }
}

// Kiosk mode locks the gear panel and the language chooser, and shows neither.
TEST(Program, KioskModeHidesTheLockedButtons) {
    Scratch s;
    s.write("config/pennyfield/pennyfield.conf", "kiosk = on\n");
    std::string script = s.write("tour.txt", "wait 4.6\ndump " + s.path("menu.json") + "\ntap 517 293\nwait 7\ndump " +
                                                  s.path("map.json") + "\n");
    Ran r = runGame(s, {"--no-render", "--assets", PF_ASSETS_DIR, "--writable", s.path("w"), "--script", script}, {}, 60);
    ASSERT_EQ(r.status, 0) << r.err;
    // Every node showing one of these pictures, with whether it and its parents are visible.
    auto shown = [](const nlohmann::json& dump, const std::string& image) {
        std::vector<bool> out;
        std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& n, bool visible) {
            visible = visible && n.value("visible", true);
            if (n.value("image", "") == image) out.push_back(visible);
            for (auto& c : n.value("children", nlohmann::json::array())) walk(c, visible);
        };
        walk(dump["scene"], true);
        return out;
    };
    nlohmann::json menu = nlohmann::json::parse(readFile(s.path("menu.json")));
    nlohmann::json map = nlohmann::json::parse(readFile(s.path("map.json")));
    for (auto [dump, image] : {std::pair{&menu, "Setting_setting.png"}, std::pair{&menu, "mainscreen_multi.png"},
                               std::pair{&map, "mainscreen_multi.png"}}) {
        auto v = shown(*dump, image);
        EXPECT_FALSE(v.empty()) << image << " is not in the scene at all";
        for (bool visible : v) EXPECT_FALSE(visible) << image;
    }
}

}  // namespace
