/*
 * Turns a progress value into node properties: each action computes where its property should be
 * at t and writes it to the target. create stores only the configuration and returns an
 * autoreleased object. startWithTarget then captures the node's current value, and must run before
 * update, which interpolates from that captured value. Moves and jumps share one start and update,
 * differing in the virtual endFrom and pathAt. Scale, rotation, opacity and tint are recomputed
 * from the captured start at each update, so changes made to them by other code meanwhile are
 * overwritten.
 */
#include "engine/action/ActionInterval.h"

#include <cmath>

#include "engine/action/internal/ActionTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

using action_detail::mix;
using action_detail::mixChannel;

// --- MoveBy / MoveTo -----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = makeAutoreleased<MoveBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}

// Built from the configuration alone, so the copy carries no start point or shift from a run in
// progress.
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = previous_ = target->getPosition();
    // Virtual call: MoveTo and JumpTo answer with their fixed destination, while the relative
    // actions add their delta to the start just read.
    end_ = endFrom(start_);
    // Cleared at each start, otherwise displacement gathered in an earlier run would be added
    // again.
    shift_ = {};
}

Vec2 MoveBy::pathAt(float t) const { return mix(start_, end_, t); }

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step stays: it is carried along on top of the path.
    shift_ += target_->getPosition() - previous_;
    // For example, a move from x 0 to 100 leaves the node at 50 for t = 0.5. If other code then
    // puts it at 60, the shift becomes 10 and the step at t = 0.6 sets 60 + 10 = 70.
    target_->setPosition(pathAt(t) + shift_);
    // Read back from the node rather than reusing the computed point, so the next difference is
    // measured against what the node really reports.
    previous_ = target_->getPosition();
}

// Start and update come from MoveBy; the destination enters only through endFrom.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = makeAutoreleased<MoveTo>();
    a->initWithDuration(duration);
    a->to_ = position;
    return a;
}

MoveTo* MoveTo::clone() const { return create(duration_, to_); }

// --- JumpBy / JumpTo -----------------------------------------------------------------------

namespace {
// Zero is accepted and makes the jump a plain straight move, since the hop phase then stays at 0.
int checkedJumps(int jumps) {
    if (jumps < 0) {
        logFormat("jump action: negative jump count %d, using 0", jumps);
        return 0;
    }
    return jumps;
}
}  // namespace

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = makeAutoreleased<JumpBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = checkedJumps(jumps);
    return a;
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// The height keeps its sign, so the way back also hops upwards.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

Vec2 JumpBy::pathAt(float t) const {
    // Each hop is a parabola over its share of the time: 0 at both ends, `height` in the middle.
    float phase = t * float(jumps_);
    // floor keeps f in the range from 0 up to 1 even when easing pushes t below 0 or above 1, so
    // the hop term never changes sign. At t = 1 the phase is a whole number, f is 0, and the node
    // lands on the end point.
    float f = phase - std::floor(phase);
    Vec2 p = mix(start_, end_, t);
    // With 2 jumps and height 40, t = 0.25 gives f = 0.5 and adds 40 * 4 * 0.25 = 40, the top of
    // the first hop.
    p.y += height_ * 4 * f * (1 - f);
    return p;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = makeAutoreleased<JumpTo>();
    a->initWithDuration(duration);
    a->to_ = position;
    a->height_ = height;
    a->jumps_ = checkedJumps(jumps);
    return a;
}

JumpTo* JumpTo::clone() const { return create(duration_, to_, height_, jumps_); }

// --- ScaleTo / ScaleBy ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = makeAutoreleased<ScaleTo>();
    a->initWithDuration(duration);
    a->toX_ = scaleX;
    a->toY_ = scaleY;
    return a;
}

ScaleTo* ScaleTo::clone() const { return create(duration_, toX_, toY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
    // The end is kept apart from the configured factors so that ScaleBy can replace it and still
    // inherit update.
    endX_ = toX_;
    endY_ = toY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(mix(fromX_, endX_, t));
    target_->setScaleY(mix(fromY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* a = makeAutoreleased<ScaleBy>();
    a->initWithDuration(duration);
    a->toX_ = scaleX;
    a->toY_ = scaleY;
    return a;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, toX_, toY_); }

// Uses reciprocal factors, so 4 becomes 0.25. Callers must be ready for null.
ScaleBy* ScaleBy::reverse() const {
    if (toX_ == 0 || toY_ == 0) {
        logFormat("ScaleBy: a factor of 0 cannot be undone; no reverse");
        return nullptr;
    }
    return create(duration_, 1 / toX_, 1 / toY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads the current scale and sets the end to the bare
    // factor. A node at scale 2 with factor 1.5 ends at 3.
    endX_ = fromX_ * toX_;
    endY_ = fromY_ * toY_;
}

// --- RotateTo / RotateBy -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) {
    auto* a = makeAutoreleased<RotateTo>();
    a->initWithDuration(duration);
    a->to_ = angle;
    return a;
}

RotateTo* RotateTo::clone() const { return create(duration_, to_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Shift the start by whole turns until it lies within half a turn of the goal; no shift at
    // all in the usual case, so the start is kept exactly.
    float from = target->getRotation();
    // Start 350 and goal 10 give round(340 / 360) = 1, so the start becomes -10 and the path
    // covers 20 degrees instead of 340.
    float turns = std::round((from - to_) / 360.0f);
    if (turns != 0) from -= 360.0f * turns;
    // Half a turn either way: go clockwise (the angle grows).
    if (from - to_ >= 180) from -= 360;
    // Strictly less, so a difference of exactly -180 stays clockwise. Start -170 and goal 10 show
    // it: rounding gives -1 turn and a start of 190, then the check above brings it back to -170.
    if (from - to_ < -180) from += 360;
    from_ = from;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(mix(from_, to_, t));
}

RotateBy* RotateBy::create(float duration, float angle) {
    auto* a = makeAutoreleased<RotateBy>();
    a->initWithDuration(duration);
    a->angle_ = angle;
    return a;
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (!target_) return;
    // The sum is not wrapped, which lets angles beyond 360 make full turns.
    target_->setRotation(mix(from_, from_ + angle_, t));
}

// --- FadeTo / FadeIn / FadeOut -------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = makeAutoreleased<FadeTo>();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    target_->setOpacity(mixChannel(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = makeAutoreleased<FadeIn>();
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}

FadeIn* FadeIn::clone() const { return create(duration_); }
// Fades to 0, not to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = makeAutoreleased<FadeOut>();
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}

FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- TintTo / TintBy -----------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = makeAutoreleased<TintTo>();
    a->initWithDuration(duration);
    a->to_ = color;
    return a;
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor({mixChannel(from_.r, to_.r, t), mixChannel(from_.g, to_.g, t), mixChannel(from_.b, to_.b, t)});
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = makeAutoreleased<TintBy>();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return a;
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Negation promotes to int, hence the casts. A channel that hit its limit does not return to its
// old value: 200 plus 100 stops at 255, and the reverse then gives 155.
TintBy* TintBy::reverse() const { return create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_)); }

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // The sums are ints, so 200 + 100 reaches mixChannel as 300 instead of wrapping round as a
    // byte.
    target_->setColor({mixChannel(from_.r, from_.r + dr_, t), mixChannel(from_.g, from_.g + dg_, t),
                       mixChannel(from_.b, from_.b + db_, t)});
}

// --- DelayTime -----------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    // Only the duration is set; the class adds no start or update of its own, so it just takes up
    // time.
    auto* a = makeAutoreleased<DelayTime>();
    a->initWithDuration(duration);
    return a;
}

DelayTime* DelayTime::clone() const { return create(duration_); }

}  // namespace engine
