// The round fade: the incoming scene is revealed by a sweep round the screen centre, starting at
// twelve o'clock, while the part of the outgoing scene not yet swept shows above it. The outgoing
// scene is drawn into a picture once, on the transition's first frame, and only that still picture
// is swept away, so a frame of the fade costs the incoming scene plus one textured fan.
#pragma once

#include <memory>
#include <vector>

#include "engine/director/Transition.h"
#include "engine/render/Texture.h"
#include "engine/render/Types.h"

namespace engine {

class TransitionRadial : public TransitionScene {
public:
    // Null when `incoming` is null.
    static TransitionRadial* create(float duration, Scene* incoming);
    const char* typeName() const override { return "TransitionRadial"; }
    std::string transitionName() const override { return "radial"; }
    // Sweep counter-clockwise instead of clockwise.
    void setCounterClockwise(bool ccw) { ccw_ = ccw; }

protected:
    void drawTransition(Renderer& renderer, const VisitState& state, float t) override;

private:
    // Draws the outgoing scene into target_ (once); false when no render target can be made.
    bool captureOutgoing(Renderer& renderer, const VisitState& state);

    std::shared_ptr<Texture> target_;
    bool captured_ = false;
    std::vector<Vec2> fan_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    bool ccw_ = false;
};

}  // namespace engine
