#include "engine/director/TransitionRadial.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

TransitionRadial* TransitionRadial::create(float duration, Scene* incoming) {
    auto* t = new TransitionRadial();
    if (!t->initWithDuration(duration, incoming)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool TransitionRadial::captureOutgoing(Renderer& renderer, const VisitState& state) {
    Director& director = Director::instance();
    Size frame = director.getFrameSize();
    int w = std::max(1, int(frame.width)), h = std::max(1, int(frame.height));
    if (captured_ && target_ && target_->width() == w && target_->height() == h) return true;
    // The outgoing scene goes into a picture of the frame's size, shown through the unswept sector.
    target_ = renderer.createRenderTarget(w, h);
    if (!target_) return false;
    renderer.pushTarget(target_.get(), director.getWinSize());
    renderer.clear({0, 0, 0, 1});
    out_->visit(renderer, state);
    renderer.popTarget();
    captured_ = true;
    return true;
}

void TransitionRadial::drawTransition(Renderer& renderer, const VisitState& state, float t) {
    if (in_) in_->visit(renderer, state);
    if (!out_ || t >= 1) return;
    if (!captureOutgoing(renderer, state)) {
        // No render target: cut over half way instead.
        if (t < 0.5f) out_->visit(renderer, state);
        return;
    }
    Size win = Director::instance().getWinSize();
    radialSweepFan({0.5f, 0.5f}, t, 1, ccw_, fan_);
    vertices_.clear();
    indices_.clear();
    for (const Vec2& f : fan_) {
        Vertex v;
        v.x = f.x * win.width;
        v.y = f.y * win.height;
        // Render targets keep the bottom row first, so v follows y upward.
        v.u = f.x;
        v.v = f.y;
        vertices_.push_back(v);
    }
    for (size_t i = 1; i + 1 < vertices_.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(uint16_t(i));
        indices_.push_back(uint16_t(i + 1));
    }
    if (!indices_.empty())
        renderer.drawTriangles(target_.get(), vertices_.data(), vertices_.size(), indices_.data(), indices_.size(),
                               BlendFunc::premultiplied());
}

}  // namespace engine
