// A character rig described as plain tables (bones, pictures, animations) and turned into the three
// files the game loads: "<Name>.json" (skeleton), "<Name>.atlas" (regions) and "<Name>.png" (page).
//
// Authoring happens in one "character space": y up, units of the skeleton, origin at the feet (or the
// centre for things that float). Bones give their pivot in that space; pictures give their centre and
// size there and are drawn around (0, 0) with y down, in the same units. The rig works out each bone's
// local position and each attachment's placement in its bone, so the setup pose looks exactly like the
// authored picture. Every animation also holds the setup value of whatever the character's other
// animations move, so an animation set over another one half-way starts from rest.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Recipe.h"
#include "draw/Draw.h"

namespace rig {

// Draws one picture centred on (0, 0), y down; w and h are its size in units.
using Paint = std::function<void(draw::Canvas& c, double w, double h)>;

struct Bone {
    std::string name;
    std::string parent;  // empty: the root
    double x = 0, y = 0;  // pivot in character space
    double rotation = 0;  // local rotation, degrees counter-clockwise
    double length = 0;
};

// One picture a slot can show.
struct Pic {
    std::string name;     // attachment and atlas region name
    double x = 0, y = 0;  // centre in character space
    double w = 0, h = 0;  // size in units
    Paint paint;
};

// A slot rides on a bone and shows one of its pictures; the first is the setup picture.
struct Slot {
    std::string name;
    std::string bone;
    std::vector<Pic> pics;
    bool hiddenInSetup = false;
};

// Key frames. `smooth` keys ease in and out towards the next key; the others move linearly.
struct Key {
    double t = 0, a = 0, b = 0;
    bool smooth = true;
};
enum class Channel { Rotate, Translate, Scale };
struct Track {
    Channel channel;
    std::string bone;
    std::vector<Key> keys;
};
struct SlotKey {
    double t = 0;
    std::optional<std::string> name;  // nullopt hides the slot
};
struct SlotTrack {
    std::string slot;
    std::vector<SlotKey> keys;
};

// An animation is a bag of timelines; fragments made by the helpers below combine with +.
struct Anim {
    std::vector<Track> tracks;
    std::vector<SlotTrack> slots;
    double duration() const;
};
Anim operator+(Anim a, const Anim& b);

// Raw timelines: rotate keys carry (t, angle); translate and scale keys carry (t, x, y).
Anim rot(const std::string& bone, std::vector<Key> keys);
Anim move(const std::string& bone, std::vector<Key> keys);
Anim scale(const std::string& bone, std::vector<Key> keys);
Anim show(const std::string& slot, std::vector<SlotKey> keys);

// Shapes of motion over `dur` seconds, each starting and ending at rest so animations loop cleanly.
// swing: 0, +a, 0, -a, 0 per cycle (rotation in degrees).
Anim swing(const std::string& bone, double dur, int cycles, double deg);
// sway: translate 0, +(x, y), 0, -(x, y), 0 per cycle.
Anim sway(const std::string& bone, double dur, int cycles, double x, double y);
// hop: translate 0 -> (x, y) -> 0 per cycle (a bounce or a jump).
Anim hop(const std::string& bone, double dur, int cycles, double x, double y);
// nod: rotate 0 -> deg -> 0 per cycle.
Anim nod(const std::string& bone, double dur, int cycles, double deg);
// pulse: scale 1 -> (sx, sy) -> 1 per cycle.
Anim pulse(const std::string& bone, double dur, int cycles, double sx, double sy);
// Hold a rotation / offset: ease there over `ease` seconds, stay, ease back by the end.
Anim turnHold(const std::string& bone, double dur, double deg, double ease = 0.3);
Anim moveHold(const std::string& bone, double dur, double x, double y, double ease = 0.3);
// Spin a full turn per cycle at even speed (wheels, rays); negative turns clockwise.
Anim spin(const std::string& bone, double dur, int cycles, double degPerCycle);
// Shows `other` on the slot from `from` to `to`, `setup` before and after.
Anim swap(const std::string& slot, const std::string& setup, const std::string& other, double from, double to);
// Blinks `times` times spread over `dur`: the eye slot shows `closed` for 0.12 s each time.
Anim blink(const std::string& slot, const std::string& open, const std::string& closed, double dur, int times = 1);
// Opens and shuts a mouth `times` times over [from, to].
Anim talk(const std::string& slot, const std::string& shut, const std::string& open, double from, double to,
          int times);

struct Character {
    std::string name;        // file base name ("Horse", "red tractor farmer")
    double width = 0, height = 0;  // nominal size in units
    double density = 1;      // page pixels per unit
    std::vector<Bone> bones;
    std::vector<Slot> slots;  // draw order, first drawn first
    std::vector<std::pair<std::string, Anim>> animations;
};

// Checks the character and throws std::runtime_error naming the first fault: a bone with an unknown
// or later parent, a slot on an unknown bone, a track on an unknown bone or slot, a slot key naming
// a picture the slot lacks, duplicate names, a picture of no size.
void validate(const Character& ch);

// The laid-out page: where each picture sits, in pixels.
struct Region {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    const Pic* pic = nullptr;
};
struct Page {
    int width = 0, height = 0;
    std::vector<Region> regions;
};
Page pack(const Character& ch);

std::string skeletonJson(const Character& ch, const Page& page);
std::string atlasText(const Character& ch, const Page& page);
bool paintPage(const Character& ch, const Page& page, const std::string& path);

// The three recipes of the character `name`. `build` is called once when the recipes are listed; a
// fault it throws (or that validation finds) makes the three files fail with that message.
void addRecipes(std::vector<assetgen::Recipe>& out, const std::string& name, std::function<Character()> build);

// Outlined fill in a character's line width (units), for the paint functions.
draw::Style ink(draw::Color c, double lineUnits);

}  // namespace rig
