/*
 * Moves a container child behind a clipped window, using the container's position as the scroll
 * offset. Drags, jumps and timed moves work out a wanted offset and hand it to applyOffset(),
 * which clamps it and tells the listener. Touches arrive through a handler registered from
 * onEnter() to onExit(), and one finger at a time owns the drag. A finger going down in the
 * window, or a direct jump, ends a running animation.
 */
#include "engine/scene/ScrollView.h"

#include <cmath>

#include "engine/scene/Stage.h"
#include "engine/input/Touch.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr float kAnimatedOffsetSeconds = 0.15f;
// A finger that travels less than this (points) is still a tap, not a drag.
constexpr float kMoveThreshold = 7.0f;
const char* const kAnimationKey = "scrollview.offset";

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* sv = new ScrollView();
    sv->setViewSize(viewSize);
    sv->setContainer(container ? container : Node::create());
    sv->autorelease();
    return sv;
}

ScrollView::ScrollView() {
    setAnchorPoint({0, 0});
    setIgnoreAnchorPointForPosition(true);
}

ScrollView::~ScrollView() = default;

// Calls the Node version by name because this class's own setContentSize() resizes the container
// instead. Negative sizes become 0.
void ScrollView::setViewSize(const Size& size) {
    Node::setContentSize({std::max(0.0f, size.width), std::max(0.0f, size.height)});
}

// Null is ignored, so a container can be replaced but not taken away. The new one starts at offset
// (0, 0), with its bottom-left corner on the window's, and the listener is not told.
void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) removeChild(container_, true);
    container_ = container;
    container_->setIgnoreAnchorPointForPosition(true);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
}

// Applying the current offset again pulls it inside the new limits. With a window 100 high,
// content shrinking from 300 to 150 moves the minimum from -200 to -50, so an offset of -200
// becomes -50.
void ScrollView::setContentSize(const Size& size) {
    if (container_) container_->setContentSize(size);
    applyOffset(getContentOffset());
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

// --- offsets ----------------------------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

// Uses the container's scaled size: a window 100 high over content 300 high at scale 0.5 gives 100
// - 150 = -50.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size& v = getViewSize();
    const Size& c = container_->getContentSize();
    return {v.width - c.width * container_->getScaleX(), v.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::clampOffset(const Vec2& o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The lower limit is applied last, so it wins when content is smaller than the window. Content
    // 60 high in a window of 100 has limits 40 and 0, and every offset ends at 40.
    auto clampAxis = [](float v, float mn, float mx) { return std::max(mn, std::min(mx, v)); };
    float x = std::isfinite(o.x) ? o.x : 0, y = std::isfinite(o.y) ? o.y : 0;
    return {clampAxis(x, lo.x, hi.x), clampAxis(y, lo.y, hi.y)};
}

void ScrollView::applyOffset(const Vec2& offset) {
    if (!container_) return;
    Vec2 o = clampOffset(offset);
    // An unchanged offset does not reach the listener, so a listener that sets the current offset
    // again does not call itself forever.
    if (o == container_->getPosition()) return;
    container_->setPosition(o);
    if (onScroll_) onScroll_(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedOffsetSeconds);
        return;
    }
    // Without this, the next animation step would overwrite the offset set here.
    stopAnimation();
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // Written as a negated test so that NaN, like zero and negative durations, jumps at once.
    if (!(duration > 0)) {
        setContentOffset(offset, false);
        return;
    }
    animFrom_ = getContentOffset();
    // Clamped up front so the movement spreads over the whole duration instead of stopping early
    // at a limit.
    animTo_ = clampOffset(offset);
    animDuration_ = duration;
    animElapsed_ = 0;
    animating_ = true;
    schedule([this](float dt) { stepAnimation(dt); }, kAnimationKey, 0);
}

void ScrollView::stepAnimation(float dt) {
    if (!animating_) return;
    animElapsed_ += dt;
    // Frame times summed in float fall a hair short of the duration; a tenth of a millisecond ends it.
    float t = animElapsed_ >= animDuration_ - 1e-4f ? 1.0f : clampf(animElapsed_ / animDuration_, 0, 1);
    Vec2 p = t >= 1 ? animTo_ : Vec2(lerpf(animFrom_.x, animTo_.x, t), lerpf(animFrom_.y, animTo_.y, t));
    // Stops before the last offset is applied, so the listener sees isAnimating() as false and may
    // start a new animation without this step cancelling it.
    if (t >= 1) stopAnimation();
    applyOffset(p);
}

void ScrollView::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    unschedule(kAnimationKey);
}

// --- touches ----------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    // Forgetting the finger means its later moves are ignored, even if touches are switched on
    // again before it lifts.
    if (!on) {
        dragging_ = false;
        touchId_ = -1;
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    ClaimingHandler h;
    h.node = this;
    // The priority is copied into the handler, so a later setTouchPriority() counts from the next
    // onEnter().
    h.priority = priority_;
    h.swallows = false;  // the content's own handlers (and layers) still see the touch
    h.began = [this](Touch* t) { return touchBegan(t); };
    h.moved = [this](Touch* t) { touchMoved(t); };
    h.ended = [this](Touch* t) { touchEnded(t); };
    h.cancelled = [this](Touch* t) { touchEnded(t); };
    handlerId_ = stage().touches->addClaimingHandler(std::move(h));
}

void ScrollView::onExit() {
    if (handlerId_) stage().touches->removeClaimingHandler(handlerId_);
    handlerId_ = 0;
    dragging_ = false;
    touchId_ = -1;
    Node::onExit();
}

bool ScrollView::touchBegan(Touch* touch) {
    if (!touchEnabled_ || dragging_ || !container_ || !isVisibleInTree()) return false;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& v = getViewSize();
    if (!Rect(0, 0, v.width, v.height).containsPoint(p)) return false;
    // A finger put down on moving content halts it where it is.
    stopAnimation();
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch->getId();
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!dragging_ || touch->getId() != touchId_) return;
    if (!touchEnabled_) return;
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::Vertical) delta.x = 0;
    else if (direction_ == Direction::Horizontal) delta.y = 0;
    if (!touchMoved_) {
        // Measured in a straight line from where the finger went down, along the permitted axis
        // only. In a vertical view, moves of 3 and then 5 points total 8, which passes the
        // threshold, and the content jumps by all 8.
        Vec2 total = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
        if (direction_ == Direction::Vertical) total.x = 0;
        else if (direction_ == Direction::Horizontal) total.y = 0;
        if (total.length() < kMoveThreshold) return;
        touchMoved_ = true;
        delta = total;  // the content catches up with the finger at once
    }
    // Adds to the clamped offset, so dragging past a limit stores no overshoot and reversing moves
    // the content straight away.
    applyOffset(getContentOffset() + delta);
}

// touchMoved_ keeps its value until the next drag begins, so isTouchMoved() can still tell a tap
// from a drag after the finger lifts.
void ScrollView::touchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    dragging_ = false;
    touchId_ = -1;
}

// --- drawing ----------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const VisitState& state) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, state);
        return;
    }
    const Size& v = getViewSize();
    // The state carries the parent's transform, so the view's own is multiplied in to place the
    // window in world space.
    Affine world = state.parentToWorld * nodeToParentTransform();
    renderer.pushClip(world.applyRect(Rect(0, 0, v.width, v.height)));
    Node::visit(renderer, state);
    renderer.popClip();
}

}  // namespace engine
