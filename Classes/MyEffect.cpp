/*
 * Scales a node down and back with actions whose targets come from the current screen size.
 */
#include "MyEffect.h"

#include "GameState.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"

namespace {

// Screen factors of the design size as it is now: (sx, sy) per axis.
engine::Vec2 screenFactors() {
    // Landscape 2048 by 1536 gives (2, 2); a square screen counts as portrait.
    const engine::Size& size = My_ScreenSize;
    if (size.width > size.height) return {size.width / 1024.0f, size.height / 768.0f};
    return {size.width / 768.0f, size.height / 1024.0f};
}

}  // namespace

void MyEffect::SmartJelly(engine::Node* sprite, float recoverTime, float squashTime) {
    if (!sprite) return;
    engine::Vec2 f = screenFactors();
    // Targets are absolute, so repeated calls do not add up.
    auto* squash = engine::ScaleTo::create(squashTime, f.x, 0.4f * f.y);
    auto* recover = engine::EaseBackOut::create(engine::ScaleTo::create(recoverTime, f.x, f.y));
    sprite->runAction(engine::Sequence::create(squash, recover));
}
