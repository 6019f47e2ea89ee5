// The demo tour that ./scripts/play shows without a display runs clean: it reaches every screen it
// means to, writes every screenshot, and the game logs nothing but its analytics debug line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "GameState.h"
#include "engine/render/Image.h"
#include "platform/common/Runner.h"
#include "platform/sdl/SdlDevices.h"

namespace fs = std::filesystem;

namespace {

TEST(DemoTour, ReachesEveryScreenAndLogsNoProblem) {
    fs::path dir = fs::temp_directory_path() / ("pf-demo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path home = fs::current_path();
    fs::current_path(dir);  // the tour names its screenshots relative to where it runs

    auto script = host::loadScript(std::string(PF_SOURCE_DIR) + "/scripts/demo.txt");
    ASSERT_TRUE(script.isValid()) << script.error;
    int rc;
    std::vector<std::string> scenes, logs;
    {
        resetGameGlobals();
        host::Options o;
        o.headless = true;
        o.writable = (dir / "writable").string();
        o.assets = PF_ASSETS_DIR;
        o.devices = host::sdlDevices();
        o.seed = 1;
        o.audioOut = (dir / "tour.wav").string();  // the whole tour's sound, mixed offline
        host::Session s(o, host::createGameApp(), PF_BINARY_DIR);
        if (!s.ok()) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        s.trace().keepInMemory(true);
        s.trace().hook();
        s.launch();
        std::string error;
        rc = s.play(script, error);
        EXPECT_EQ(rc, 0) << error;
        // Voices over the music over the effects: heard, and never at full scale.
        EXPECT_GT(s.audioPeak(), 0.3f);
        EXPECT_LT(s.audioPeak(), 0.9f);
        for (auto& e : s.trace().events()) {
            if (e["ev"] == "scene") scenes.push_back(e["class"]);
            if (e["ev"] == "log") logs.push_back(e["text"]);
        }
    }
    for (const char* screen : {"SplashScreen", "HelloWorld", "level_screen", "TomatoView", "Phase5_TractorView",
                               "MEMORY_GAME", "SHEEP_VIEW",
                               "Harvest_Crop_View", "CompleteScreen", "Phase6_HourseView", "DressupView",
                               "Phase4_HenView"})
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), screen), scenes.end()) << screen;
    for (const auto& line : logs) EXPECT_EQ(line, "GoogleAnalyticsJni: called");

    int shots = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".png") continue;
        ++shots;
        engine::Image img = engine::Image::load(entry.path().string());
        EXPECT_EQ(img.width(), 1024) << entry.path();
        EXPECT_EQ(img.height(), 768) << entry.path();
    }
    int asked = 0;
    for (const auto& c : script.commands) asked += c.op == host::ScriptCommand::Op::Screenshot;
    EXPECT_EQ(shots, asked) << "one picture for every screenshot the tour asks for";
    fs::current_path(home);
    fs::remove_all(dir);
}

}  // namespace
