// Scene transitions: a scene that shows the outgoing and the incoming scene for a duration, then
// hands over to the incoming one. While it runs no touch or key reaches either scene.
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    const char* typeName() const override { return "TransitionScene"; }
    // Name used in traces: "fade", "radial", ...
    virtual std::string transitionName() const = 0;
    float getDuration() const { return duration_; }
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }

    // Director hooks.
    void start(Scene* outgoing);
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const VisitState& state) override;
    void update(float dt) override;

protected:
    // A full-screen quad of a colour at some opacity (0..1) over what is drawn.
    static void drawOverlay(Renderer& renderer, const Color3B& color, float alpha);
    bool initWithDuration(float duration, Scene* incoming);
    // Draws both scenes at progress t (0..1).
    virtual void drawTransition(Renderer& renderer, const VisitState& state, float t) = 0;
    void finish();
    void tick(float dt);

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
};

// Fades the outgoing scene to a colour (black by default), then the incoming one in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* incoming, const Color3B& color = Color3B::black());
    std::string transitionName() const override { return "fade"; }

protected:
    void drawTransition(Renderer& renderer, const VisitState& state, float t) override;
    Color3B color_;
};

}  // namespace engine
