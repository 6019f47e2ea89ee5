// How the sheep of the shearing and their meadow look, shared by the shearing and its completion
// screen: the meadow behind them, a sheep's legs placed from its body, its lips, its eyelids' blink.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}

namespace sheeplook {

// The meadow: the sky (the wide picture on wide phones: a layer shifted there would leave a bare
// strip beside the 1024-point one), its drifting particles and the ground, added to `layer` in that
// order at the screen factors.
// A picture on `layer` at a design point, scaled by the screen factors.
engine::Sprite* place(engine::Node* layer, const std::string& image, float x, float y, int z = 0);
struct Meadow {
    engine::Sprite* sky = nullptr;
    engine::Sprite* ground = nullptr;
};
Meadow addMeadow(engine::Node* layer, bool wide);

// The four legs, placed from the body's position.
struct SheepLeg {
    const char* image;
    float dx, dy;
    int z;
};
inline constexpr SheepLeg kLegs[4] = {
    {"SHEEP_VIEW_Sheep_front_lag_L.png", -138, -116, 1},
    {"SHEEP_VIEW_Sheep_front_lag_R.png", -80, -144, 2},
    {"SHEEP_VIEW_Sheep_behind_lag_L.png", 74, -150, 1},
    {"SHEEP_VIEW_Sheep_behind_lag_R.png", 142, -150, 2},
};

// The lips of sheep 1, 2 or 3 ("SHEEP_VIEW_Sheep_%d_lips.png").
inline std::string lipsPicture(int sheep) {
    char name[64];
    std::snprintf(name, sizeof name, "SHEEP_VIEW_Sheep_%d_lips.png", std::clamp(sheep, 1, 3));
    return name;
}

// The eyelid's blink frames of side 'L' or 'R': closing, then open again.
inline std::vector<std::string> blinkFrames(char side) {
    std::vector<std::string> out;
    for (int k : {1, 2, 3, 2, 1, 0}) out.push_back(std::string("SHEEP_VIEW_eye_") + side + "_" + std::to_string(k) + ".png");
    return out;
}

}  // namespace sheeplook
