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

namespace helperstest {

class HelperFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        resetGameGlobals();
        My_ScreenSize = {1024, 768};  // as the launch fixes it
        engine::setCurrentClock(&clock);
        auto& d = engine::Director::instance();
        d.reset();
        d.setRenderer(engine::createNullRenderer());
        d.setFrameSize(1024, 768);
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

    // One touch event in design points (origin bottom left), delivered in the next frame.
    // With `tick` false the clock stands still for that frame (to end a touch at an exact ms).
    void touch(engine::TouchPhase phase, std::vector<std::tuple<int, float, float>> pts, bool tick = true) {
        std::vector<engine::TouchDispatcher::Point> v;
        for (auto& [id, x, y] : pts) v.push_back({id, {x, 768.0f - y}});
        engine::Director::instance().queueTouches(phase, v);
        if (tick) clock.advance(kDt);
        engine::Director::instance().mainLoop(kDt);
    }
    void down(float x, float y, int id = 1) { touch(engine::TouchPhase::Began, {{id, x, y}}); }
    void move(float x, float y, int id = 1) { touch(engine::TouchPhase::Moved, {{id, x, y}}); }
    void up(float x, float y, int id = 1) { touch(engine::TouchPhase::Ended, {{id, x, y}}); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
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
    std::vector<std::string> savedPaths;
};

}  // namespace helperstest
