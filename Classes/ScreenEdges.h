// Keeping a button a child must press inside the screen: the screens' and the settings panel's
// buttons that the layout could put past an edge on a wide screen.
#pragma once

#include "engine/scene/Node.h"

namespace screen {

// Moves `menu` (in its parent's units) so that its `item` lies whole inside the screen's right and
// top edges, with `pulse` of the item's size to spare on each side for a pulse; an item parked far
// out of sight on purpose (more than its own width past the right edge) stays where it is.
void keepInSight(engine::Node* menu, engine::Node* item, float pulse);

}  // namespace screen
