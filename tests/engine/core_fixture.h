// A running director with the null renderer and virtual time, for engine tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = engine::Director::instance();
        d.reset();
        d.setRenderer(engine::createNullRenderer());
        d.setFrameSize(1024, 768);
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::Director::instance().reset(); }

    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    }
    // A touch event at design points (origin bottom left).
    void touch(engine::TouchPhase phase, std::vector<std::tuple<int, float, float>> pts) {
        std::vector<engine::TouchDispatcher::Point> v;
        for (auto& [id, x, y] : pts) v.push_back({id, {x, 768.0f - y}});
        engine::Director::instance().queueTouches(phase, v);
        frames(1);
    }
    void tap(float x, float y) {
        touch(engine::TouchPhase::Began, {{1, x, y}});
        touch(engine::TouchPhase::Ended, {{1, x, y}});
    }

    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
