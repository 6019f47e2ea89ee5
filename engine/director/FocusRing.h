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

// The box to draw the ring around for a target at `box` in a window of `window`: the part that
// keeps the whole ring in the window (a button in a corner gets its ring over its own edge).
Rect fitFocusBox(const Rect& box, const Size& window);

}  // namespace engine
