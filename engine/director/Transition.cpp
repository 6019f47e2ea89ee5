/*
 * Runs two scenes side by side for a set time and blends their drawing. The director calls start
 * with the outgoing scene before onEnter starts the incoming one; updates add up the elapsed time
 * until finish tells the director, whose onExit call then shuts the outgoing scene down. Both
 * scenes are retained while held, and subclasses decide how progress is drawn.
 */
#include "engine/director/Transition.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) return false;
    duration_ = std::max(0.0f, duration);
    in_ = incoming;
    in_->retain();
    return true;
}

void TransitionScene::start(Scene* outgoing) {
    if (outgoing == out_) return;
    if (outgoing) outgoing->retain();
    if (out_) out_->release();
    out_ = outgoing;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    scheduleUpdate();
    // The incoming scene runs (its timers count) from the start of the transition.
    if (in_) in_->onEnter();
    if (out_) out_->onExitTransitionDidStart();
}

void TransitionScene::update(float dt) { tick(dt); }

void TransitionScene::tick(float dt) {
    elapsed_ += dt;
    if (!finished_ && elapsed_ >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    Director::instance().finishTransition(this);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_) {
        Scene* o = out_;
        // Cleared before the callbacks, so the destructor does not release it again. The incoming
        // scene is left alone because it carries on as the running scene.
        out_ = nullptr;
        o->onExit();
        o->cleanup();
        o->release();
    }
}

void TransitionScene::visit(Renderer& renderer, const VisitState& state) {
    // A zero duration counts as complete, which avoids dividing by zero.
    float t = duration_ > 0 ? clampf(elapsed_ / duration_, 0, 1) : 1;
    drawTransition(renderer, state, t);
}

void TransitionScene::drawOverlay(Renderer& renderer, const Color3B& color, float alpha) {
    if (alpha <= 0) return;
    Size s = Director::instance().getWinSize();
    uint8_t a = uint8_t(clampf(alpha, 0, 1) * 255.0f + 0.5f);
    Quad q = solidQuad({0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}, color, a);
    renderer.drawQuads(nullptr, &q, 1, BlendFunc::premultiplied());
}

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, incoming)) {
        delete t;
        return nullptr;
    }
    t->color_ = color;
    t->autorelease();
    return t;
}

// At t = 0.25 and 0.75 the overlay is half opaque; at 0.5 it is fully opaque, which hides the
// change of scene.
void TransitionFade::drawTransition(Renderer& renderer, const VisitState& state, float t) {
    // First half: the old scene darkens to the colour; second half: the new one comes out of it.
    if (t < 0.5f) {
        if (out_) out_->visit(renderer, state);
        drawOverlay(renderer, color_, t * 2);
    } else {
        if (in_) in_->visit(renderer, state);
        drawOverlay(renderer, color_, (1 - t) * 2);
    }
}

}  // namespace engine
