// A bare running scene with the null renderer, recording audio and a virtual clock that moves with
// every frame, for the shared helper classes (gesture layer, menus, actions, hint, bone sprite).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "GameState.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "support/design_touches.h"

namespace helperstest {

class HelperFixture : public ::testing::Test, public testsupport::DesignTouches<HelperFixture> {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        resetGameGlobals();
        My_ScreenSize = {1024, 768};  // as the launch fixes it
        engine::setCurrentClock(&clock);
        auto& d = engine::Director::instance();
        d.restart(nullptr, {1024, 768}, {1024, 768});
        savedPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths(
            {std::string(PF_TEST_DATA) + "/helpers", std::string(PF_TEST_DATA) + "/audio"});
        engine::AudioEngine::instance().setObserver([this](const engine::AudioEvent& e) {
            if (e.kind != engine::AudioEvent::Kind::Sound) return;
            sounds.push_back(e);
            soundTimes.push_back(clock.nowMs() - startMs);
        });
        startMs = clock.nowMs();
        scene = engine::Scene::create();
        d.runWithScene(scene);
        frames(1);
    }
    void TearDown() override {
        engine::AudioEngine::instance().setObserver(nullptr);
        engine::AudioEngine::instance().stopAllEffects();
        engine::Director::instance().reset();
        engine::setCurrentClock(nullptr);
        engine::FileUtils::instance().setSearchPaths(savedPaths);
        resetGameGlobals();
    }

    // One frame: the clock moves on by the frame's time, then the director steps.
    void frame() {
        clock.advance(kDt);
        engine::Director::instance().mainLoop(kDt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void wait(double seconds) { frames(int(seconds * 60 + 0.5)); }

    // The frame that delivers a touch (see DesignTouches); the clock moves on unless `tick` was
    // turned off for it.
    friend class testsupport::DesignTouches<HelperFixture>;
    void stepFrame() {
        if (tickNext) clock.advance(kDt);
        tickNext = true;
        engine::Director::instance().mainLoop(kDt);
    }
    using DesignTouches::touch;
    // With `tick` false the clock stands still for the delivering frame (to end a touch at an exact ms).
    void touch(engine::TouchPhase phase, const std::vector<testsupport::DesignPoint>& pts, bool tick) {
        tickNext = tick;
        DesignTouches::touch(phase, pts);
    }

    // Sound calls of one kind ("play", "stop", ...) seen since the start.
    std::vector<engine::AudioEvent> soundOps(const std::string& op) const {
        std::vector<engine::AudioEvent> out;
        for (auto& e : sounds)
            if (e.op == op) out.push_back(e);
        return out;
    }

    engine::VirtualClock clock;
    engine::Scene* scene = nullptr;
    std::vector<engine::AudioEvent> sounds;
    std::vector<uint64_t> soundTimes;  // ms after SetUp at which each of `sounds` was called
    uint64_t startMs = 0;
    bool tickNext = true;
    std::vector<std::string> savedPaths;
};

}  // namespace helperstest
