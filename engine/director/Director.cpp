#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/base/Ref.h"
#include "engine/director/Transition.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

namespace engine {

namespace {
// A node that needs the stage before anything asked for the director brings the director in.
const bool kOpensTheStage = (setStageOpener([] { Director::instance(); }), true);
}  // namespace

Director& Director::instance() {
    static Director* d = new Director();  // never destroyed: nodes may outlive static destruction order
    return *d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      touches_(std::make_unique<TouchDispatcher>()),
      focus_(std::make_unique<FocusManager>()),
      renderer_(createNullRenderer()),
      textureCache_(std::make_unique<TextureCache>(renderer_.get())) {
    publishStage();
}

void Director::publishStage() {
    Stage& s = stageToFill();
    s.scheduler = scheduler_.get();
    s.actions = actions_.get();
    s.touches = touches_.get();
    s.textures = textureCache_.get();
    s.renderer = renderer_.get();
    s.winSize = designSize_;
}

void Director::restart(std::unique_ptr<Renderer> renderer, Size frame, Size design) {
    // Reset comes first because it puts the design size back to 1024 × 768 and would undo the
    // caller's value.
    reset();
    setRenderer(renderer ? std::move(renderer) : createNullRenderer());
    setFrameSize(int(frame.width), int(frame.height));
    setDesignResolutionSize(design.width, design.height);
}

void Director::reset() {
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) {
        if (Scene* in = t->getInScene(); in && in->isRunning()) {
            in->onExit();
            in->cleanup();
        }
    }
    if (running_) {
        Scene* s = running_;
        running_ = nullptr;
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        s->release();
    }
    transitionDone_ = false;
    sceneLeft_ = false;
    input_.clear();
    touches_->reset();
    ReleasePool::instance().drain();
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    touches_ = std::make_unique<TouchDispatcher>();
    focus_ = std::make_unique<FocusManager>();
    textureCache_->removeAll();
    sceneObserver_ = nullptr;
    frames_ = 0;
    totalTime_ = 0;
    lastDt_ = 0;
    animating_ = true;
    paused_ = false;
    drawing_ = true;
    interval_ = 1.0 / 60.0;
    designSize_ = {1024, 768};
    publishStage();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    if (!renderer) return;
    textureCache_->setRenderer(renderer.get());
    renderer_ = std::move(renderer);
    publishStage();
}

void Director::restoreDeviceState() {
    renderer_->invalidateDeviceState();
    textureCache_->restoreLostTextures();
}

void Director::setFrameSize(int width, int height) { frameSize_ = {float(width), float(height)}; }

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = {width, height};
    publishStage();
}

// Scales each axis on its own and flips y. With a 2048 × 1536 surface and a 1024 × 768 design,
// pixel (512, 384) becomes (256, 576). An empty surface axis falls back to scale 1, avoiding
// division by zero.
Vec2 Director::convertToGL(const Vec2& view) const {
    float sx = frameSize_.width > 0 ? designSize_.width / frameSize_.width : 1;
    float sy = frameSize_.height > 0 ? designSize_.height / frameSize_.height : 1;
    return {view.x * sx, designSize_.height - view.y * sy};
}

Vec2 Director::convertToUI(const Vec2& world) const {
    float sx = designSize_.width > 0 ? frameSize_.width / designSize_.width : 1;
    float sy = designSize_.height > 0 ? frameSize_.height / designSize_.height : 1;
    return {world.x * sx, (designSize_.height - world.y) * sy};
}

// --- scenes --------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    if (!scene) return;
    scene->retain();
    setRunning(scene, "none", 0);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the earlier request is released, so asking twice for the same scene cannot
    // delete it. The last request before the switch wins.
    scene->retain();
    if (pending_) pending_->release();
    pending_ = scene;
}

void Director::replaceScene(TransitionScene* transition) { replaceScene(static_cast<Scene*>(transition)); }

Scene* Director::getContentScene() const {
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) return t->getInScene();
    return running_;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_) != nullptr; }

void Director::finishTransition(TransitionScene* t) {
    // Only raises a flag, because the call comes from the transition's own update; releasing it
    // waits for applyPendingScene. A transition that is no longer running is ignored.
    if (t == running_) transitionDone_ = true;
}

// Makes `scene` (already retained) the running scene, entering it; the old one has been dealt with.
void Director::setRunning(Scene* scene, const std::string& transition, float duration) {
    running_ = scene;
    ++sceneSerial_;
    touches_->reset();
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) {
        touches_->setEnabled(false);
        t->onEnter();
        if (sceneObserver_) sceneObserver_(t->getInScene(), transition, duration);
    } else {
        touches_->setEnabled(true);
        scene->onEnter();
        scene->onEnterTransitionDidFinish();
        if (sceneObserver_) sceneObserver_(scene, transition, duration);
    }
}

void Director::applyPendingScene() {
    // A finished transition (or one interrupted by a new scene) hands over to its incoming scene.
    if (auto* t = dynamic_cast<TransitionScene*>(running_); t && (transitionDone_ || pending_)) {
        transitionDone_ = false;
        Scene* in = t->getInScene();
        in->retain();
        running_ = nullptr;
        t->onExit();     // exits the outgoing scene, leaves the incoming one running
        t->cleanup();
        t->release();
        running_ = in;
        ++sceneSerial_;
        touches_->setEnabled(true);
        touches_->forgetUnclaimed();
        in->onEnterTransitionDidFinish();
        sceneLeft_ = true;
    }
    if (!pending_) return;
    Scene* next = pending_;
    pending_ = nullptr;
    Scene* old = running_;
    running_ = nullptr;
    if (auto* t = dynamic_cast<TransitionScene*>(next)) {
        t->start(old);  // the transition keeps the old scene until it ends
        if (old) old->release();
        setRunning(next, t->transitionName(), t->getDuration());
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
        sceneLeft_ = true;
    }
    setRunning(next, "none", 0);
}

// --- the frame -----------------------------------------------------------------------------

namespace {

// Keeps a coordinate within one surface's extent on either side of it (a finger can slide off the
// edge, but never by billions of points).
float clampAround(float v, float extent) {
    // For an extent of 1024 the range is -1024 to 2048, so 5000 becomes 2048; an extent below 1
    // counts as 1.
    float e = std::max(extent, 1.0f);
    return std::isfinite(v) ? std::clamp(v, -e, 2 * e) : v;
}

}  // namespace

void Director::queueTouches(TouchPhase phase, std::vector<TouchDispatcher::Point> points) {
    // The input boundary: handlers only ever see points near the surface, whatever a host sends
    // (the dispatcher drops points that are not finite).
    for (TouchDispatcher::Point& p : points) {
        p.view = {clampAround(p.view.x, frameSize_.width), clampAround(p.view.y, frameSize_.height)};
        if (p.world) *p.world = {clampAround(p.world->x, designSize_.width), clampAround(p.world->y, designSize_.height)};
    }
    QueuedInput in;
    in.phase = phase;
    in.points = std::move(points);
    input_.push_back(std::move(in));
}

void Director::queueDesignTouches(TouchPhase phase, const std::vector<DesignTouch>& points) {
    std::vector<TouchDispatcher::Point> v;
    v.reserve(points.size());
    for (const DesignTouch& p : points) v.push_back({p.id, convertToUI({p.x, p.y}), Vec2(p.x, p.y)});
    queueTouches(phase, std::move(v));
}

void Director::queueBackKey() {
    QueuedInput in;
    in.back = true;
    input_.push_back(std::move(in));
}

void Director::stopAnimation() {
    if (animating_) {
        input_.clear();
        touches_->cancelAll(getContentScene());
    }
    animating_ = false;
}

void Director::queueKey(Key key, bool down) {
    QueuedInput in;
    in.key = key;
    in.keyDown = down;
    input_.push_back(std::move(in));
}

void Director::mainLoop(float dt) {
    ++frames_;
    totalTime_ += dt;
    lastDt_ = dt;
    if (!animating_) {
        // In the background: nothing runs and input is dropped.
        input_.clear();
        ReleasePool::instance().drain();
        return;
    }
    while (!input_.empty()) {
        QueuedInput in = std::move(input_.front());
        input_.pop_front();
        if (!running_) continue;
        if (in.back) {
            touches_->dispatchBack(running_);
        } else if (in.key) {
            if (isBackKey(*in.key)) {
                if (in.keyDown) touches_->dispatchBack(running_);
            } else if (touches_->isEnabled()) {
                focus_->key(*in.key, in.keyDown, running_);  // a press queues its touch, delivered next in line
            } else if (!in.keyDown) {
                focus_->key(*in.key, false, running_);  // a key let go during a transition is still let go
            }
        } else {
            // During a transition only the incoming scene's handlers that ask for it hear touches.
            touches_->dispatch(in.phase, in.points, [this](Vec2 v) { return convertToGL(v); }, getContentScene());
        }
    }
    if (!paused_) {
        scheduler_->update(dt);
        actions_->update(dt);
    }
    applyPendingScene();
    if (focus_->isActive()) focus_->update(paused_ ? 0 : dt, getContentScene(), isInTransition());
    // Pictures decoded in the background reach their textures within the frame's upload budget.
    textureCache_->update();
    if (drawing_) drawScene();
    ReleasePool::instance().drain();
    if (sceneLeft_) {
        // The old scene's nodes are gone now: what nobody holds any more goes, down to the budgets.
        sceneLeft_ = false;
        textureCache_->releaseUnused();
        AudioEngine::instance().releaseUnusedSounds();
        returnFreePages();
    }
}

void Director::drawScene() {
    // A new scene, or two scenes in a transition: nothing of the last picture is worth keeping.
    if (sceneSerial_ != drawnSceneSerial_ || isInTransition()) renderer_->requestFullRedraw();
    drawnSceneSerial_ = sceneSerial_;
    renderer_->beginFrame(int(frameSize_.width), int(frameSize_.height), designSize_, clearColor_);
    Node::resetDrawCounter();
    if (running_) running_->visit(*renderer_, VisitState{});
    focus_->draw(*renderer_);  // over everything
    renderer_->endFrame();
}

}  // namespace engine
