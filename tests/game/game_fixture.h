// The in-process driver for screen tests: the real game with the recording host and audio,
// virtual time and the null renderer (or the offscreen GLES2 one), real touches in design points.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameState.h"
#include "Host.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/io/Settings.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/common/RecordingHost.h"
#include "platform/common/Runner.h"
#include "platform/sdl/SdlDevices.h"
#include "support/design_touches.h"

namespace gametest {

namespace fs = std::filesystem;

class GameFixture : public ::testing::Test, public testsupport::DesignTouches<GameFixture> {
protected:
    // Override before SetUp runs (in the test's constructor) to change the run.
    bool render = false;          // true: offscreen GLES2, screenshots and pixels
    int width = 1024, height = 768;
    std::string language = "en";  // the device's
    std::string askedLanguage;     // asked for at start (the desktop's --lang or config), "" none
    bool keepWritable = false;    // reuse the writable folder of the previous start (restart tests)

    void SetUp() override { start(); }
    void TearDown() override {
        session.reset();
        if (!keepWritable) fs::remove_all(writable);
    }

    // Starts a fresh process-like run (globals reset) and launches the game.
    void start(bool launchGame = true) {
        session.reset();
        resetGameGlobals();
        if (writable.empty())
            writable = (fs::temp_directory_path() / ("pf-game-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                           .string();
        host::Options o;
        o.headless = true;
        o.noRender = !render;
        o.width = width;
        o.height = height;
        o.run.deviceLanguage = language;
        o.run.language = askedLanguage;
        o.seed = 1;
        o.writable = writable;
        o.assets = PF_ASSETS_DIR;
        o.devices = host::sdlDevices();
        session = std::make_unique<host::Session>(o, host::createGameApp(), PF_BINARY_DIR);
        session->trace().keepInMemory(true);
        session->trace().hook();
        if (launchGame) session->launch();
    }
    // A new process over the same writable folder (stored settings survive, globals do not).
    void restart() {
        session.reset();
        start();
    }

    // --- time and input ------------------------------------------------------------------------
    void frames(int n) { for (int i = 0; i < n; ++i) session->frame(1.0f / 60.0f); }
    void wait(double seconds) { session->run(seconds); }
    // The frame that delivers a touch or a back key (down/move/up/tap/drag/touch/back come from
    // DesignTouches, in design points).
    friend class testsupport::DesignTouches<GameFixture>;
    void stepFrame() { frames(1); }
    bool hostCallback(const std::string& name, const std::string& arg = "") {
        std::string why;
        return session->app().hostCallback(name, arg, &why);
    }

    // --- looking at the game ---------------------------------------------------------------------
    nlohmann::json dump() const { return session->dumpJson(); }
    // The game class of the screen shown (or being revealed).
    std::string screenClass() const { return host::sceneClassName(engine::Director::instance().getContentScene()); }
    engine::Scene* scene() const { return engine::Director::instance().getContentScene(); }
    // Every node of the shown scene that matches, in drawing order.
    std::vector<engine::Node*> findAll(const std::function<bool(engine::Node*)>& pred) const {
        std::vector<engine::Node*> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (pred(n)) out.push_back(n);
            for (engine::Node* c : n->sortedChildren()) walk(c);
        };
        if (scene()) walk(scene());
        return out;
    }
    // The nodes of the shown scene in the order they are really drawn (children below zero first).
    std::vector<engine::Node*> drawOrder() const {
        std::vector<engine::Node*> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            const std::vector<engine::Node*> kids = n->sortedChildren();
            for (engine::Node* c : kids)
                if (c->getLocalZOrder() < 0) walk(c);
            out.push_back(n);
            for (engine::Node* c : kids)
                if (c->getLocalZOrder() >= 0) walk(c);
        };
        if (scene()) walk(scene());
        return out;
    }
    engine::Node* findImage(const std::string& file) const {
        auto v = findAll([&](engine::Node* n) {
            engine::NodeInfo i;
            n->describe(i);
            return i.image == file;
        });
        return v.empty() ? nullptr : v.front();
    }
    // The centre of a node's world bounding box: where to tap it.
    static engine::Vec2 centre(engine::Node* n) {
        auto b = n->getWorldBoundingBox();
        return {b.getMidX(), b.getMidY()};
    }
    // Trace events of one kind ("sound", "host", "scene", ...).
    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (auto& e : session->trace().events())
            if (e["ev"] == ev) out.push_back(e);
        return out;
    }
    // Exactly one scene was shown since the trace began, of `cls`, through `transition` of `duration`.
    ::testing::AssertionResult shownOneScene(const std::string& cls, const std::string& transition,
                                             float duration) const {
        auto shown = events("scene");
        if (shown.size() != 1) return ::testing::AssertionFailure() << shown.size() << " scenes shown, not 1";
        const auto& e = shown[0];
        if (e["class"] != cls || e["transition"] != transition || std::abs(e["duration"].get<float>() - duration) > 1e-4f)
            return ::testing::AssertionFailure() << "shown: " << e.dump();
        return ::testing::AssertionSuccess();
    }
    // Files played as effects, in order.
    std::vector<std::string> playedSounds() const {
        std::vector<std::string> out;
        for (auto& e : events("sound"))
            if (e["op"] == "play") out.push_back(e["file"]);
        return out;
    }
    // --- pictures (with `render` on) -------------------------------------------------------------
    // The running scene drawn by the test itself into a 1024 × 768 picture, straight alpha.
    static engine::Image drawRunningScene() {
        auto* target = engine::RenderTexture::create(1024, 768);
        target->drawNode(engine::Director::instance().getRunningScene());
        engine::Image img = target->newImage();
        img.unpremultiply();
        return img;
    }
    // The pixel of such a picture at a design point (y up).
    static uint32_t pixelAt(const engine::Image& img, engine::Vec2 p) { return img.pixel(int(p.x), 767 - int(p.y)); }
    // The largest difference between the colour channels of two pixels.
    static int channelDiff(uint32_t a, uint32_t b) {
        int worst = 0;
        for (int s = 8; s < 32; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
        return worst;
    }

    host::RecordingHost& recordingHost() const { return static_cast<host::RecordingHost&>(currentHost()); }
    void clearTrace() { session->trace().clearEvents(); }

    std::unique_ptr<host::Session> session;
    std::string writable;
};

}  // namespace gametest
