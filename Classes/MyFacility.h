// Ready-made jelly effect: a four-step wobble that ends at the mean screen scale.
#pragma once

#include "engine/scene/Node.h"

class MyFacility {
public:
    // Four scale steps of stepTime each, ending at (s, s); the last argument is not used.
    static void FireJelly(engine::Node* sprite, float stepTime, float unused = 0);
};
