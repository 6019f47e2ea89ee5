/*
 * Wobbles a node around one scale factor worked out from the current screen size.
 */
#include "MyFacility.h"

#include "GameState.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInterval.h"

void MyFacility::FireJelly(engine::Node* sprite, float stepTime, float) {
    if (!sprite) return;
    const engine::Size& size = My_ScreenSize;
    bool landscape = size.width > size.height;
    float sx = size.width / (landscape ? 1024.0f : 768.0f);
    float sy = size.height / (landscape ? 768.0f : 1024.0f);
    // One mean factor serves both axes: sx 2 and sy 1 settle the node at 1.5 by 1.5, whatever
    // scale it had before.
    float s = (sx + sy) / 2;
    sprite->runAction(engine::Sequence::create(engine::ScaleTo::create(stepTime, 1.1f * s, 0.9f * s),
                                               engine::ScaleTo::create(stepTime, 0.9f * s, 1.1f * s),
                                               engine::ScaleTo::create(stepTime, 1.1f * s, 0.9f * s),
                                               engine::ScaleTo::create(stepTime, s)));
}
