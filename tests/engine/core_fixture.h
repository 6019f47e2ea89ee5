// A running director with the null renderer and virtual time, for engine tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "support/design_touches.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace enginetest {

class CoreFixture : public ::testing::Test, public testsupport::DesignTouches<CoreFixture> {
protected:
    void SetUp() override {
        auto& d = engine::Director::instance();
        d.restart(nullptr, {1024, 768}, {1024, 768});
        scene = engine::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override { engine::Director::instance().reset(); }

    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    }
    // The frame that delivers a touch (see DesignTouches).
    friend class testsupport::DesignTouches<CoreFixture>;
    void stepFrame() { frames(1); }

    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
