// The demo tour that ./scripts/play shows without a display runs clean: it reaches every screen it
// means to, writes every screenshot, and the game logs nothing but its analytics debug line; the
// tractor and the hen are played through their three levels to the celebration. Drawing is the
// slow part, so the tour is drawn in parts that run side by side (the prelude to the map then each
// "# [part NAME]" block alone, and the tour without those blocks), each drawing one frame in ten
// besides its screenshots (every screen and every transition is still drawn, in a tenth of the
// time), and played whole without drawing, as ./scripts/play plays it, for what it promises of the
// levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include "GameState.h"
#include "engine/render/Image.h"
#include "platform/common/Runner.h"
#include "platform/sdl/SdlDevices.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json readDump(const fs::path& p) {
    std::ifstream in(p);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// A visible label ends with `tail` (the level board reads "<level in the tour's language> N").
bool showsLabelEnding(const nlohmann::json& node, const std::string& tail) {
    const std::string text = node.value("text", "");
    if (node.value("type", "") == "Label" && node.value("visible", false) && text.size() > tail.size() &&
        text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (showsLabelEnding(c, tail)) return true;
    return false;
}

std::string screenOf(const nlohmann::json& dump) {
    if (dump.is_object() && dump.contains("scene") && dump["scene"].contains("children"))
        for (const auto& c : dump["scene"]["children"])
            if (c.contains("class")) return c["class"];
    return "";
}

// What the tour promises of an activity played through its levels: the dumps it takes at the
// boards of level 2 and of level 3 show a new screen of the activity with that level, and the one
// after the third level shows the celebration that follows the activity. Says which level the
// tour's plan no longer wins.
struct LevelDumps {
    const char* who;
    const char* screen;
    int viewNo;
    const char* level2;
    const char* level3;
    const char* celebration;
};

void expectThreeLevelsWon(const fs::path& dir, const LevelDumps& d) {
    const std::string rerun = ": rerun build/pennyfield-tourplan (tools/tourplan) to plan the tour again";
    const std::pair<int, const char*> boards[] = {{2, d.level2}, {3, d.level3}};
    for (auto [level, file] : boards) {
        auto dump = readDump(dir / file);
        const bool ok = screenOf(dump) == d.screen && dump["globals"].value("LevelNo", 0) == level &&
                        showsLabelEnding(dump["scene"], " " + std::to_string(level));
        if (!ok) {
            ADD_FAILURE() << "the " << d.who << "'s plan no longer wins level " << level - 1 << " (see " << file << ")"
                          << rerun;
            return;
        }
    }
    auto party = readDump(dir / d.celebration);
    EXPECT_TRUE(screenOf(party) == "CompleteScreen" && party["globals"].value("View_No", 0) == d.viewNo &&
                party["globals"].value("LevelNo", 0) == 1)
        << "the " << d.who << "'s plan no longer wins level 3 (no celebration in " << d.celebration << ")" << rerun;
}

// The tour's text and its parts.
struct Tour {
    std::vector<std::string> lines;
    size_t preludeEnd = 0;
    struct Part {
        std::string name;
        size_t begin, end;  // the marker lines
    };
    std::vector<Part> parts;
    std::string error;

    static Tour load() {
        Tour t;
        std::ifstream in(std::string(PF_SOURCE_DIR) + "/scripts/demo.txt");
        for (std::string l; std::getline(in, l);) t.lines.push_back(l);
        bool prelude = false;
        for (size_t i = 0; i < t.lines.size(); ++i) {
            const std::string& l = t.lines[i];
            if (l == "# [prelude ends]") t.preludeEnd = i, prelude = true;
            if (l.rfind("# [part ", 0) == 0 && l.back() == ']') {
                t.parts.push_back({l.substr(8, l.size() - 9), i, 0});
            } else if (l == "# [end of part]") {
                if (t.parts.empty() || t.parts.back().end) t.error = "line " + std::to_string(i + 1) + ": end without part";
                else t.parts.back().end = i;
            }
        }
        if (!prelude) t.error = "no '# [prelude ends]'";
        for (const auto& p : t.parts)
            if (!p.end) t.error = "part " + p.name + " has no end";
        return t;
    }
    std::string text(size_t from, size_t to) const {
        std::string s;
        for (size_t i = from; i < to && i < lines.size(); ++i) s += lines[i] + "\n";
        return s;
    }
    std::string whole() const { return text(0, lines.size()); }
    std::string prelude() const { return text(0, preludeEnd); }
    std::string part(const std::string& name) const {
        for (const auto& p : parts)
            if (p.name == name) return text(p.begin + 1, p.end);
        return "";
    }
    std::string withoutParts() const {
        std::string s;
        size_t at = 0;
        for (const auto& p : parts) s += text(at, p.begin), at = p.end + 1;
        return s + text(at, lines.size());
    }
};

// Drawn runs draw one frame in this many (the game plays the same whatever is drawn).
constexpr int kDrawEvery = 10;

// One play of some tour text in a folder of its own, as the demo test's game: what it logged,
// which screens it ran, and the pictures it asked for and wrote.
struct Played {
    fs::path dir;
    bool draw;
    bool ok = false;  // the run could be made (drawn: an offscreen GLES2 context was there)
    int rc = -1;
    std::string error;
    std::vector<std::string> scenes, logs;
    float audioPeak = 0;
    int asked = 0;

    Played(const std::string& name, const std::string& text, bool drawn, bool audio, bool fullRedraw = false) : draw(drawn) {
        dir = fs::temp_directory_path() / ("pf-demo-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::path home = fs::current_path();
        fs::current_path(dir);  // the tour names its screenshots relative to where it runs
        host::ParsedScript script = host::parseScript(text);
        error = script.error;
        for (const auto& c : script.commands) asked += c.op == host::ScriptCommand::Op::Screenshot;
        if (script.isValid()) {
            resetGameGlobals();
            host::Options o;
            o.headless = true;
            o.noRender = !draw;
            o.fullRedraw = fullRedraw;
            o.writable = (dir / "writable").string();
            o.assets = PF_ASSETS_DIR;
            if (draw) o.devices = host::sdlDevices();
            o.drawEvery = kDrawEvery;
            o.seed = 1;
            if (audio) o.audioOut = (dir / "tour.wav").string();  // the sound, mixed offline
            host::Session s(o, host::createGameApp(), PF_BINARY_DIR);
            ok = s.ok();
            if (s.ok()) {
                s.trace().keepInMemory(true);
                s.trace().hook();
                s.launch();
                rc = s.play(script, error);
                audioPeak = s.audioPeak();
                for (auto& e : s.trace().events()) {
                    if (e["ev"] == "scene") scenes.push_back(e["class"]);
                    if (e["ev"] == "log") logs.push_back(e["text"]);
                }
            }
        }
        fs::current_path(home);
    }
    ~Played() {
        if (!keep) fs::remove_all(dir);
    }
    bool keep = false;  // the folder stays for the caller
    bool reached(const std::string& screen) const { return std::find(scenes.begin(), scenes.end(), screen) != scenes.end(); }

    // Ran to its end, logged nothing but the analytics debug line (and, undrawn, that a picture
    // was not taken), and wrote one 1024 x 768 picture for every screenshot it asked for.
    void expectClean() const {
        EXPECT_EQ(rc, 0) << error;
        for (const auto& line : logs) {
            if (!draw && line.find("nothing is drawn") != std::string::npos) continue;
            EXPECT_EQ(line, "GoogleAnalyticsJni: called");
        }
        int shots = 0;
        for (auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".png") continue;
            ++shots;
            engine::Image img = engine::Image::load(entry.path().string());
            EXPECT_EQ(img.width(), 1024) << entry.path();
            EXPECT_EQ(img.height(), 768) << entry.path();
        }
        if (draw) {
            EXPECT_EQ(shots, asked) << "one picture for every screenshot the tour asks for";
        }
    }
};

const LevelDumps kTractorLevels{"tractor", "Phase5_TractorView", 6, "tractor-level-2.json", "tractor-level-3.json",
                                "tractor-celebration.json"};
const LevelDumps kHenLevels{"hen", "Phase4_HenView", 3, "hen-4-level-2.json", "hen-6-level-3.json",
                            "hen-7-celebration.json"};

TEST(DemoTour, TextHasItsPreludeAndParts) {
    Tour tour = Tour::load();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    EXPECT_TRUE(host::parseScript(tour.whole()).isValid());
    std::set<std::string> names;
    for (const auto& p : tour.parts) names.insert(p.name);
    EXPECT_EQ(names, (std::set<std::string>{"tractor", "hen"}));
}

// The tour without its parts, drawn, with its sound.
TEST(DemoTour, ReachesEveryScreenAndLogsNoProblem) {
    Tour tour = Tour::load();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    Played run("rest", tour.withoutParts(), true, true);
    if (!run.ok) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    run.expectClean();
    // Voices over the music over the effects: heard, and never at full scale.
    EXPECT_GT(run.audioPeak, 0.3f);
    EXPECT_LT(run.audioPeak, 0.9f);
    for (const char* screen : {"SplashScreen", "HelloWorld", "level_screen", "TomatoView", "Phase5_TractorView",
                               "MEMORY_GAME", "SHEEP_VIEW", "Harvest_Crop_View", "CompleteScreen", "Phase6_HourseView",
                               "DressupView"})
        EXPECT_TRUE(run.reached(screen)) << screen;
}

// A part after the prelude alone, drawn: it runs clean and wins its three levels.
void playPartThroughItsLevels(const std::string& name, const LevelDumps& levels) {
    Tour tour = Tour::load();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    Played run(name, tour.prelude() + tour.part(name), true, false);
    if (!run.ok) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    run.expectClean();
    expectThreeLevelsWon(run.dir, levels);
}

TEST(DemoTour, TractorRideGoesThroughItsLevelsToTheCelebration) { playPartThroughItsLevels("tractor", kTractorLevels); }

TEST(DemoTour, HenYardGoesThroughItsLevelsToTheCelebration) { playPartThroughItsLevels("hen", kHenLevels); }

// Drawing only what changed gives the very pictures of drawing every frame whole: each part of the
// tour (and the rest of it) played both ways writes the same screenshots, byte for byte.
class TourRedraw : public ::testing::TestWithParam<const char*> {};

// Starts playing `text` drawn in a child process of its own (so no state of one play reaches the
// other, and the two plays run side by side); the child writes into the folder `dir` names.
pid_t playApart(const std::string& name, const std::string& text, bool fullRedraw, fs::path& dir) {
    pid_t child = ::fork();
    if (child == 0) {
        Played run(name, text, true, false, fullRedraw);
        run.keep = true;
        ::_exit(!run.ok ? 77 : run.rc == 0 ? 0 : 1);
    }
    dir = fs::temp_directory_path() / ("pf-demo-" + name + "-" + std::to_string(child));  // as the child names it
    return child;
}

// How the play ended: 0 played, 77 no drawing context, 1 failed.
int playEnded(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

TEST_P(TourRedraw, ScreenshotsAreTheSameWithAndWithoutFullRedraw) {
    Tour tour = Tour::load();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    std::string name = GetParam();
    std::string text = name == "rest" ? tour.withoutParts() : tour.prelude() + tour.part(name);
    fs::path partial, whole;
    pid_t pa = playApart(name + "-partial", text, false, partial);
    pid_t pb = playApart(name + "-whole", text, true, whole);
    int a = playEnded(pa), b = playEnded(pb);
    if (a == 77) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    int compared = 0, asked = 0;
    for (const auto& c : host::parseScript(text).commands) asked += c.op == host::ScriptCommand::Op::Screenshot;
    for (auto& entry : fs::directory_iterator(whole)) {
        if (entry.path().extension() != ".png") continue;
        ++compared;
        std::ifstream fa(entry.path(), std::ios::binary), fb(partial / entry.path().filename(), std::ios::binary);
        std::string wa((std::istreambuf_iterator<char>(fa)), {}), pa((std::istreambuf_iterator<char>(fb)), {});
        EXPECT_TRUE(!wa.empty() && wa == pa) << entry.path().filename() << " differs";
    }
    EXPECT_EQ(compared, asked);
    fs::remove_all(partial);
    fs::remove_all(whole);
}

INSTANTIATE_TEST_SUITE_P(Parts, TourRedraw, ::testing::Values("rest", "tractor", "hen"));

// The whole tour as ./scripts/play plays it, undrawn: every screen, and every level won where the
// parts alone won them.
TEST(DemoTour, WholeTourWinsEveryLevel) {
    Tour tour = Tour::load();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    Played run("whole", tour.whole(), false, false);
    ASSERT_TRUE(run.ok);
    run.expectClean();
    for (const char* screen : {"Phase5_TractorView", "Phase4_HenView", "CompleteScreen", "DressupView"})
        EXPECT_TRUE(run.reached(screen)) << screen;
    expectThreeLevelsWon(run.dir, kTractorLevels);
    expectThreeLevelsWon(run.dir, kHenLevels);
}

}  // namespace
