// What a screen tells the focus about one of its touchable nodes beyond "a tap at its centre
// presses it". Menu items are focus targets without being registered; other nodes (sprites used as
// hit areas, cards, tools) are registered with FocusManager::add().
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Node;

struct FocusTarget {
    // Targets go in reading order (rows top to bottom, left to right) within a group; lower groups
    // come first (menu items are in group 0). A screen's own play targets take kPlayGroup, so that
    // scanning starts on them and the home and panel buttons come last.
    int group = 0;
    // Extra condition for being a target now (the screen's state); empty: always while shown.
    std::function<bool()> available;
    // An invisible sprite laid over a picture as its hit area: its own visible flag is ignored
    // (its parents still must be shown).
    bool hitArea = false;
    // A container: while it is shown, only the targets inside it can take the focus (a chooser
    // over the screen). The container itself is not a target.
    bool modal = false;
    // Called when the focus comes to this target while it is off screen, to bring it into view (a
    // wide map scrolls there). Without it, an off-screen node is never a target.
    std::function<void(Node*)> reveal;

    // A press plays a short gesture through the touch path: the finger goes down at the first
    // point, moves through the others and lifts at the last (world points). Empty: a tap at the
    // centre, down with the key and up with the key.
    std::function<std::vector<Vec2>()> gesture;

    // A tool to carry: a press puts a finger down on it; the finger then travels by itself through
    // `route` (world points still to visit, asked again at each point) and lifts when nothing is
    // left or at the next press. With `drops`, the focus moves over those nodes meanwhile and the
    // next press carries the finger to the chosen one and lifts it there.
    bool carry = false;
    std::function<std::vector<Vec2>()> route;
    std::function<std::vector<Node*>()> drops;
    float speed = 420;  // design points a second
    // How fast the finger of a gesture moves (design points a second).
    float gestureSpeed = 600;

    // The node moves on by itself for good (a food on a belt): what a press on it started has
    // played out without waiting for its actions to end.
    bool keepsMoving = false;
    // Told when the focus comes to this target (true) and when it leaves it (false), e.g. to hold
    // a moving target still while a switch user decides.
    std::function<void(bool)> onFocus;
    // With one switch, while this is a target it is the only one: the highlight stays on it and
    // every press goes to it (a tractor steered through a drive, where waiting for the highlight
    // to come round again would cost the child every star). The back key still leaves.
    bool alone = false;
};

// The group of a screen's play targets (before its menu items, in group 0).
constexpr int kPlayGroup = -1;

// The centre of a node's world bounding box.
Vec2 worldCentre(const Node* node);
// Finger points for a carried tool whose working part (at `reach`, world points) follows the
// finger at a fixed offset: the points that bring it over each of `spots`, nearest first from
// `finger`.
std::vector<Vec2> routeOver(Vec2 finger, Vec2 reach, const std::vector<Vec2>& spots);

}  // namespace engine
