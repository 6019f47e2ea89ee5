// The desktop window: the game's picture keeps its shape in a window of any shape (a real window
// on SDL's offscreen driver, drawn by the game and read back pixel by pixel), the keys, and what
// the share button tells.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GameState.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawingContext.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/common/Runner.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/Window.h"
#include "platform/sdl/SdlDevices.h"

#include <SDL.h>

namespace {

namespace fs = std::filesystem;

TEST(WindowPicture, EveryWindowShowsTheWholeDesignUnstretched) {
    struct Case {
        int w, h;
        engine::Letterbox want;
    };
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}},   // 16:9: bars at the sides
        {2560, 1600, {213, 0, 2133, 1600}},   // 16:10
        {1136, 640, {141, 0, 853, 640}},      // a wide phone's shape
        {960, 640, {53, 0, 853, 640}},        // 3:2
        {768, 1024, {0, 224, 768, 576}},      // portrait: bars above and below
        {200, 90, {40, 0, 120, 90}},          // below the window's minimum, still 4:3
        {3, 1000, {0, 499, 3, 2}},
        {1000, 1, {499, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        engine::Letterbox lb = desktop::pictureIn(c.w, c.h);
        EXPECT_EQ(lb.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(lb.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(lb.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(lb.height, c.want.height) << c.w << "x" << c.h;
    }
    // A minimised window (no area) keeps the picture it had.
    engine::Letterbox before{240, 0, 1440, 1080};
    engine::Letterbox after = desktop::fitFrameTo(0, 0, before);
    EXPECT_EQ(after.width, 1440);
    EXPECT_EQ(after.x, 240);
}

// A window run as the desktop program makes it, at the window's size: launched on its picture,
// then shown the main menu.
class WindowRun : public ::testing::Test {
protected:
    fs::path writable = fs::temp_directory_path() / ("pf-window-" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(writable); }

    struct Seen {
        engine::Letterbox picture;
        engine::Size frameAtLaunch;
        bool wide = false;
        int windowW = 0, windowH = 0;
        std::vector<uint8_t> rgba;  // the whole window, top row first
        float playX = 0, playY = 0; // the Play button's centre, window pixels
        const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(windowW) + size_t(x)) * 4]; }
        // The button's outline, and nothing around it, is this dark.
        bool dark(int x, int y) const {
            const uint8_t* p = at(x, y);
            return std::max({p[0], p[1], p[2]}) < 100;
        }
        bool black(int x, int y) const {
            const uint8_t* p = at(x, y);
            return p[0] < 8 && p[1] < 8 && p[2] < 8;
        }
    };

    Seen play(int w, int h) {
        resetGameGlobals();
        host::Options o;
        o.width = w;
        o.height = h;
        o.run.language = "en";
        o.seed = 1;
        o.writable = writable.string();
        o.assets = PF_ASSETS_DIR;
        o.devices = host::sdlDevices();
        o.parts = host::SessionParts{host::RenderTarget::OwnWindow, host::ClockSource::Virtual, host::AudioOutput::Recording};
        Seen seen;
        host::Session s(o, host::createGameApp(), PF_BINARY_DIR);
        engine::DrawingContext* gl = s.glContext();
        EXPECT_TRUE(s.ok() && gl) << "no window on the offscreen driver";
        if (!gl) return seen;
        seen.windowW = gl->drawableWidth();
        seen.windowH = gl->drawableHeight();
        seen.picture = desktop::fitFrameTo(seen.windowW, seen.windowH, {});
        s.launch();
        seen.frameAtLaunch = engine::Director::instance().getFrameSize();
        seen.wide = isIphone5 || isIphone;
        s.run(4.8);  // the main menu, its buttons come to rest
        // Pictures decode on a thread of their own: on a busy machine some may still be on their way.
        auto& cache = engine::Director::instance().getTextureCache();
        for (int i = 0; i < 2000 && cache.loadingCount() > 0; ++i) {
            s.frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        s.frame(1.0f / 60.0f);
        // The Play button's centre, from the scene, in window pixels.
        std::function<engine::Node*(engine::Node*)> find = [&](engine::Node* n) -> engine::Node* {
            engine::NodeInfo i;
            n->describe(i);
            if (i.image == "mainscreen_play.png") return n;
            for (engine::Node* c : n->getChildren())
                if (engine::Node* f = find(c)) return f;
            return nullptr;
        };
        engine::Node* playButton = find(engine::Director::instance().getRunningScene());
        EXPECT_TRUE(playButton);
        if (!playButton) return seen;
        engine::Rect box = playButton->getWorldBoundingBox();
        seen.playX = float(seen.picture.x) + (box.origin.x + box.size.width / 2) * float(seen.picture.width) / 1024.0f;
        seen.playY = float(seen.picture.y) +
                     (768.0f - (box.origin.y + box.size.height / 2)) * float(seen.picture.height) / 768.0f;
        // What the window shows: the frame just drawn, read before the swap.
        engine::Director::instance().drawScene();
        seen.rgba.resize(size_t(seen.windowW) * size_t(seen.windowH) * 4);
        glReadPixels(0, 0, seen.windowW, seen.windowH, GL_RGBA, GL_UNSIGNED_BYTE, seen.rgba.data());
        for (int y = 0; y < seen.windowH / 2; ++y)
            std::swap_ranges(seen.rgba.begin() + ptrdiff_t(y) * seen.windowW * 4,
                             seen.rgba.begin() + ptrdiff_t(y + 1) * seen.windowW * 4,
                             seen.rgba.begin() + ptrdiff_t(seen.windowH - 1 - y) * seen.windowW * 4);
        return seen;
    }

    // How far the Play button reaches from its centre along a row and a column: to the far side of
    // its dark outline, the first dark ring met past the arrow.
    static std::pair<float, float> buttonExtent(const Seen& s) {
        int cx = int(s.playX + 0.5f), cy = int(s.playY + 0.5f);
        const float k = float(s.picture.height) / 768.0f;
        const int from = int(60.0f * k), reach = int(150.0f * k);
        auto edge = [&](int dx, int dy) {
            int last = 0;
            for (int d = from; d <= reach; ++d) {
                if (s.dark(cx + dx * d, cy + dy * d)) last = d;
                else if (last) break;
            }
            return last;
        };
        return {float(edge(-1, 0) + edge(1, 0)), float(edge(0, -1) + edge(0, 1))};
    }
};

TEST_F(WindowRun, ThePlayButtonStaysRoundInAWideAndATallWindow) {
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{768, 1024}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Seen s = play(w, h);
        ASSERT_EQ(s.windowW, w);
        ASSERT_EQ(s.windowH, h);
        ASSERT_FALSE(s.rgba.empty());
        engine::Letterbox want = desktop::pictureIn(w, h);
        // From the launch on the game is given its picture, at the window's full resolution.
        EXPECT_EQ(s.frameAtLaunch.width, float(want.width));
        EXPECT_EQ(s.frameAtLaunch.height, float(want.height));
        EXPECT_FALSE(s.wide) << "a 4:3 picture is laid out as the tablet";
        auto [across, down] = buttonExtent(s);
        EXPECT_GT(down, 140.0f * float(want.height) / 768.0f) << "no button found";
        EXPECT_NEAR(across / down, 1.0f, 0.05f) << across << " by " << down << " pixels";
        // The bars are black, the picture's edge is not.
        if (want.x > 0) {
            for (int y : {10, h / 2, h - 10}) {
                EXPECT_TRUE(s.black(want.x / 2, y)) << "left bar at " << y;
                EXPECT_TRUE(s.black(w - want.x / 2, y)) << "right bar at " << y;
                EXPECT_FALSE(s.black(want.x + 2, y)) << "the picture's left edge at " << y;
            }
        } else {
            for (int x : {10, w / 2, w - 10}) {
                EXPECT_TRUE(s.black(x, want.y / 2)) << "top bar at " << x;
                EXPECT_TRUE(s.black(x, h - want.y / 2)) << "bottom bar at " << x;
                EXPECT_FALSE(s.black(x, want.y + 2)) << "the picture's top edge at " << x;
            }
        }
    }
}

TEST(WindowKeys, KioskModeKeepsFullscreenAndOnlyTheChordQuits) {
    using desktop::KeyAction;
    const unsigned chord = KMOD_LCTRL | KMOD_LALT | KMOD_LSHIFT;
    struct Case {
        int sym;
        unsigned mod;
        KeyAction normal, kiosk;
    };
    const Case cases[] = {
        {SDLK_F11, 0, KeyAction::ToggleFullscreen, KeyAction::None},
        {SDLK_ESCAPE, 0, KeyAction::Back, KeyAction::Back},
        {SDLK_BACKSPACE, 0, KeyAction::Back, KeyAction::Back},
        {SDLK_AC_BACK, 0, KeyAction::Back, KeyAction::Back},
        {SDLK_q, chord, KeyAction::Quit, KeyAction::Quit},
        {SDLK_q, KMOD_RCTRL | KMOD_RALT | KMOD_RSHIFT, KeyAction::Quit, KeyAction::Quit},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, KeyAction::None, KeyAction::None},
        {SDLK_q, KMOD_LCTRL, KeyAction::None, KeyAction::None},
        {SDLK_F4, KMOD_LALT, KeyAction::None, KeyAction::None},
        {SDLK_a, chord, KeyAction::None, KeyAction::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop::keyAction(c.sym, c.mod, false), c.normal) << c.sym << " " << c.mod;
        EXPECT_EQ(desktop::keyAction(c.sym, c.mod, true), c.kiosk) << c.sym << " " << c.mod;
    }
}

TEST(DesktopShareSaid, TheProgramSaysWhereAKeptPictureWent) {
    fs::path dir = fs::temp_directory_path() / ("pf-share-said-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);  // no user-dirs.dirs: the data folder keeps it
    engine::FileUtils::instance().setWritablePath((dir / "data").string());
    std::ofstream(dir / "data" / "Image_Save.png") << "a picture";
    host::DesktopHost h(false);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(h.callStatic("org/cocos2dx/cpp/AppActivity", "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                             {"Image_Save.png"}));
    std::string said = testing::internal::GetCapturedStdout();
    std::string folder = engine::FileUtils::instance().writablePath() + "pictures";
    EXPECT_EQ(said.rfind("pennyfield: picture kept as " + folder + "/pennyfield-", 0), 0u) << said;
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
}

}  // namespace
