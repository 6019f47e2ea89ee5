// Ready-made jelly effect: a quick squash and a springy recovery to the screen scale.
#pragma once

#include "engine/scene/Node.h"

class MyEffect {
public:
    // Squashes `sprite` to 40 % height over squashTime, then springs back to (sx, sy) over recoverTime.
    static void SmartJelly(engine::Node* sprite, float recoverTime, float squashTime);
};
