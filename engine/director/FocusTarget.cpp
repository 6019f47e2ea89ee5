/*
 * Gives a node's middle and plans the finger's path for a tool held off the fingertip.
 */
#include "engine/director/FocusTarget.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

Vec2 worldCentre(const Node* node) {
    Rect b = node->getWorldBoundingBox();
    return {b.getMidX(), b.getMidY()};
}

std::vector<Vec2> routeOver(Vec2 finger, Vec2 reach, const std::vector<Vec2>& spots) {
    // Finger (10, 50) with the working part at (10, 30) gives (0, 20), so a spot at (40, 30) needs
    // the finger at (40, 50).
    const Vec2 offset = finger - reach;
    std::vector<Vec2> out;
    out.reserve(spots.size());
    for (const Vec2& s : spots) out.push_back(s + offset);
    std::sort(out.begin(), out.end(), [&](const Vec2& a, const Vec2& b) { return a.distance(finger) < b.distance(finger); });
    return out;
}

}  // namespace engine
