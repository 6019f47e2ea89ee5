#include "engine/director/TransitionRadial.h"

#include <algorithm>
#include <cmath>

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

namespace {
// The four quarters of the screen (unit square) in the order a sweep from twelve o'clock meets them.
const Rect kClockwise[4] = {{0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}};
const Rect kCounterClockwise[4] = {{0, 0.5f, 0.5f, 0.5f}, {0, 0, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};

Vertex stillVertex(const Vec2& unit, const Size& win) {
    Vertex v;
    v.x = unit.x * win.width;
    v.y = unit.y * win.height;
    // Render targets keep the bottom row first, so v follows y upward.
    v.u = unit.x;
    v.v = unit.y;
    return v;
}
}  // namespace

void TransitionRadial::drawTransition(Renderer& renderer, const VisitState& state, float t) {
    if (!out_ || t >= 1) {
        if (in_) in_->visit(renderer, state);
        return;
    }
    const bool capturedBefore = captured_;
    if (!captureOutgoing(renderer, state)) {
        // No render target: cut over half way instead.
        if (in_) in_->visit(renderer, state);
        if (t < 0.5f) out_->visit(renderer, state);
        return;
    }
    Size win = Director::instance().getWinSize();
    if (!capturedBefore && t <= 0) {
        // Just captured, nothing swept yet: the still would be sampled while the rasteriser is
        // still drawing it, and the frame would wait for it. The outgoing scene over black is the
        // same picture, so it is drawn again here and the still is first sampled next frame.
        Quad black = solidQuad({0, 0}, {win.width, 0}, {0, win.height}, {win.width, win.height}, {0, 0, 0}, 255);
        renderer.drawQuads(nullptr, &black, 1, BlendFunc::disabled());
        out_->visit(renderer, state);
        return;
    }
    // Each layer drawn over the whole screen costs a software rasteriser dearly, so the two pictures
    // overlap only in the quarter the sweep is crossing: the incoming scene is clipped to the quarters
    // the sweep has reached, the still of the outgoing one covers the quarters it has not.
    const Rect* quarters = ccw_ ? kCounterClockwise : kClockwise;
    int reached = std::clamp(int(std::ceil(t * 4)), 0, 4);  // quarters the sweep has entered
    if (in_ && reached > 0) {
        Rect clip = quarters[0];
        for (int k = 1; k < reached; ++k) clip = clip.unionWith(quarters[k]);
        renderer.pushClip({clip.origin.x * win.width, clip.origin.y * win.height, clip.size.width * win.width,
                           clip.size.height * win.height});
        in_->visit(renderer, state);
        renderer.popClip();
    }
    // The still is opaque (drawn over opaque black), so it replaces what is under it: no blending.
    Quad quads[4];
    size_t count = 0;
    for (int k = reached; k < 4; ++k) {
        const Rect& r = quarters[k];
        Quad q;
        q.bl = stillVertex({r.getMinX(), r.getMinY()}, win);
        q.br = stillVertex({r.getMaxX(), r.getMinY()}, win);
        q.tl = stillVertex({r.getMinX(), r.getMaxY()}, win);
        q.tr = stillVertex({r.getMaxX(), r.getMaxY()}, win);
        quads[count++] = q;
    }
    if (count) renderer.drawQuads(target_.get(), quads, count, BlendFunc::disabled());
    // The quarter being crossed: the part still to sweep, as a fan round the centre.
    if (reached == 0) return;
    radialSweepFan({0.5f, 0.5f}, t, float(reached) / 4, ccw_, fan_);
    vertices_.clear();
    indices_.clear();
    for (const Vec2& f : fan_) vertices_.push_back(stillVertex(f, win));
    for (size_t i = 1; i + 1 < vertices_.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(uint16_t(i));
        indices_.push_back(uint16_t(i + 1));
    }
    if (!indices_.empty())
        renderer.drawTriangles(target_.get(), vertices_.data(), vertices_.size(), indices_.data(), indices_.size(),
                               BlendFunc::disabled());
}

}  // namespace engine
