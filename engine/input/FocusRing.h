// The highlight around the focused target: a thick ring, dark outside and bright inside, that
// breathes so a child and a helper see it from across the room.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Renderer;

// Draws the ring around `box` (design points) at animation time `t` seconds.
void drawFocusRing(Renderer& renderer, const Rect& box, float t);

// The ring's outer edge around `box` at time `t` (what it covers, for tests and for culling).
Rect focusRingBounds(const Rect& box, float t);

}  // namespace engine
