#include "engine/action/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Every instant effect runs once per run: the first update fires it, later ones (a sequence
// revisiting its last step, easing that overshoots) do nothing. True when it is time to fire.
bool fireOnce(bool& done, Node* target) {
    if (done || !target) return false;
    done = true;
    return true;
}
}  // namespace

Show* Show::create() { return makeAutoreleased<Show>(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (!fireOnce(done_, target_)) return;
    target_->setVisible(true);
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
void Hide::update(float) {
    if (!fireOnce(done_, target_)) return;
    target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    if (!fireOnce(done_, target_)) return;
    target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = makeAutoreleased<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}

void RemoveSelf::update(float) {
    if (!fireOnce(done_, target_)) return;
    // The parent hands the node to the release pool, so it outlives the rest of this frame.
    if (Node* parent = target_->getParent()) parent->removeChild(target_, cleanup_);
}

Place* Place::create(const Vec2& position) {
    auto* a = makeAutoreleased<Place>();
    a->position_ = position;
    return a;
}

void Place::update(float) {
    if (!fireOnce(done_, target_)) return;
    target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = makeAutoreleased<CallFunc>();
    if (!fn) logFormat("CallFunc: empty function; the call back does nothing");
    a->fn_ = std::move(fn);
    return a;
}

CallFunc* CallFunc::clone() const { return create(fn_); }

void CallFunc::update(float) {
    if (!fireOnce(done_, target_)) return;
    // The call may stop this action and drop every other reference to it (and to its node):
    // hold both until it returns.
    RefPtr<CallFunc> self(this);
    RefPtr<Node> node(target_);
    invoke(target_);
}

void CallFunc::invoke(Node*) {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = makeAutoreleased<CallFuncN>();
    if (!fn) logFormat("CallFuncN: empty function; the call back does nothing");
    a->fnN_ = std::move(fn);
    return a;
}

CallFuncN* CallFuncN::clone() const { return create(fnN_); }

void CallFuncN::invoke(Node* target) {
    if (fnN_) fnN_(target);
}

}  // namespace engine
