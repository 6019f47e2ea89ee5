/*
 * Shifts a whole menu left or down, by just the overshoot, when one of its items crosses the right
 * or top limit.
 */
#include "ScreenEdges.h"

#include "engine/director/Director.h"

namespace screen {

void keepInSight(engine::Node* menu, engine::Node* item, float pulse) {
    if (!menu || !item || !menu->getParent()) return;
    const engine::Rect box = item->getWorldBoundingBox();
    const engine::Size screen = engine::Director::instance().getWinSize();
    if (box.getMinX() > screen.width + box.size.width) return;
    // On a 1000-wide screen, a 100-wide item with pulse 0.1 must end by 990; a right edge at 1010
    // gives a move of -20.
    const float overRight = box.getMaxX() - (screen.width - box.size.width * pulse);
    const float overTop = box.getMaxY() - (screen.height - box.size.height * pulse);
    const engine::Vec2 move(overRight > 0 ? -overRight : 0, overTop > 0 ? -overTop : 0);
    if (move == engine::Vec2()) return;
    // The same distance in the menu's parent's units (the screen layer may be scaled).
    engine::Node* parent = menu->getParent();
    const engine::Vec2 mid(box.getMidX(), box.getMidY());
    menu->setPosition(menu->getPosition() + (parent->convertToNodeSpace(mid + move) - parent->convertToNodeSpace(mid)));
}

}  // namespace screen
