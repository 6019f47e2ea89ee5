// The layer class of every screen and panel: scene() and create() made from its init() (a failure
// to build logged with the class), and no timer of its own left running once it starts to leave.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// Derived is the class, Base the engine layer it builds on.
template <class Derived, class Base = engine::Layer>
class ScreenLayer : public Base {
public:
    // A new scene holding a new layer.
    static engine::Scene* scene() {
        auto* s = engine::Scene::create();
        if (auto* layer = create()) s->addChild(layer);
        return s;
    }
    // The layer after its creation sequence, or null (logged with the class) when creation failed;
    // the scene then stays empty.
    static Derived* create() {
        auto* layer = new Derived();
        if (!layer->init()) {
            engine::logFormat("%s: the screen could not be built; its scene stays empty", layer->className().c_str());
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // A screen that starts to leave keeps its look for the transition but starts nothing more: its
    // own timers stop (a pending promotion call, a character's cycle, a voice line), so nothing of
    // it runs on over the next screen.
    void onExitTransitionDidStart() override {
        Base::onExitTransitionDidStart();
        this->unscheduleAllCallbacks();
    }
};
