// Shared by the action tests: a running scene (the core fixture), a node in it, frame stepping
// by seconds, and an action that writes down when its start and stop hooks run.
#pragma once

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace enginetest {

// An interval action that records its hooks as "name:start@frame" and "name:stop@frame", the way
// the game's own actions (a sound that plays while the action runs) extend them.
class HookRecorder : public engine::ActionInterval {
public:
    static HookRecorder* create(float duration, std::string name, std::vector<std::string>* events) {
        auto* a = engine::makeAutoreleased<HookRecorder>();
        a->initWithDuration(duration);
        a->name_ = std::move(name);
        a->events_ = events;
        return a;
    }
    HookRecorder* clone() const override { return create(duration_, name_, events_); }
    HookRecorder* reverse() const override { return clone(); }
    void startWithTarget(engine::Node* target) override {
        engine::ActionInterval::startWithTarget(target);
        events_->push_back(name_ + ":start@" + std::to_string(frame()));
    }
    void stop() override {
        engine::ActionInterval::stop();
        events_->push_back(name_ + ":stop@" + std::to_string(frame()));
    }

private:
    static long frame() { return long(engine::Director::instance().getFrameCount()); }
    std::string name_;
    std::vector<std::string>* events_ = nullptr;
};

class ActionFixture : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        node = engine::Node::create();
        scene->addChild(node);
    }
    // One frame of dt seconds.
    void step(float dt) { engine::Director::instance().mainLoop(dt); }
    // Frames of dt adding up to `seconds` (rounded to whole frames).
    void run(double seconds, float dt = 1.0f / 60.0f) {
        long n = std::lround(seconds / dt);
        for (long i = 0; i < n; ++i) step(dt);
    }
    // The frame that counts as no time for actions just started (see ActionInterval).
    void startFrame() { step(1.0f / 60.0f); }
    long frameCount() const { return long(engine::Director::instance().getFrameCount()); }
    size_t running(const engine::Node* n = nullptr) const { return (n ? n : node)->getNumberOfRunningActions(); }

    engine::Node* node = nullptr;
};

}  // namespace enginetest
