// The yellow duck that waddles along the farm pond, seen from the side facing left, feet on the
// origin, about 150 units long.
#include "skeletons/Rig.h"

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

constexpr double kLine = 5;
const Color kYellow = hex(0xffd93b), kOrange = hex(0xff9a1f), kEyeInk = hex(0x2b1a12);

// The fill hides whatever was painted before it, so the order of calls inside a painter decides
// which part lies in front.
draw::Style in(Color c) { return ink(c, kLine); }

void leg(draw::Canvas& c, double, double) {
    c.line({{0, -18}, {0, 10}}, kOrange.darker(0.35), 8);
    c.polygon({{2, 8}, {-18, 14}, {-14, 20}, {4, 18}}, in(kOrange));
}
void body(draw::Canvas& c, double, double) {
    // A round body with the tail tipped up at the back (right).
    c.blob({{-58, 4}, {-40, -26}, {10, -30}, {46, -24}, {64, -40}, {60, -6}, {40, 28}, {-20, 32}}, in(kYellow), 0.5);
}
void wing(draw::Canvas& c, double, double) {
    c.blob({{-26, -8}, {8, -14}, {28, 0}, {10, 12}, {-18, 8}}, in(kYellow.darker(0.08)), 0.5);
    c.curve({{-8, 0}, {8, 2}, {20, 0}}, kYellow.darker(0.3), 3);
}
// The beak goes first so that the round head covers its root: the corner (-24, 8) is about 25 from
// the centre, inside the radius of 26. The eye is a slot of its own so that it can blink.
void head(draw::Canvas& c, double, double) {
    c.blob({{-24, 8}, {-48, 10}, {-46, 18}, {-20, 20}}, in(kOrange), 0.4);
    c.circle(0, 0, 26, in(kYellow));
    c.ellipse(-6, 12, 7, 4, draw::flat(hex(0xff9c9c).withAlpha(0.8)));
}
void eyeOpen(draw::Canvas& c, double, double) {
    c.ellipse(0, 0, 4.5, 6, draw::flat(kEyeInk));
    c.circle(-1.5, -2, 1.8, draw::flat(draw::kWhite));
}
void eyeClosed(draw::Canvas& c, double, double) { c.curve({{-5, -1}, {0, 3}, {5, -1}}, kEyeInk, 2.5); }

Character build() {
    Character ch;
    ch.name = "duck";
    ch.width = 150;
    ch.height = 150;
    ch.density = 1.0;
    ch.bones = {
        {"root", ""},
        {"legL", "root", -4, 34, 0, 34},
        {"legR", "root", 16, 34, 0, 34},
        {"body", "root", 4, 36, 0, 60},
        {"wing", "body", 26, 72, 0, 30},
        {"head", "body", -30, 90, 0, 40},
        {"eye", "head", -46, 124},
    };
    // Back to front: the body lies between the two legs, which makes legR the far leg and legL the
    // near one. Both use the same painter.
    ch.slots = {
        {"legR", "legR", {{"duck_leg_R", 16, 18, 36, 40, leg}}},
        {"body", "body", {{"duck_body", 6, 66, 136, 84, body}}},
        {"legL", "legL", {{"duck_leg_L", -4, 18, 36, 40, leg}}},
        {"wing", "wing", {{"duck_wing", 26, 68, 64, 36, wing}}},
        {"head", "head", {{"duck_head", -36, 118, 110, 66, head}}},
        {"eye", "eye", {{"duck_eye", -46, 124, 14, 16, eyeOpen}, {"duck_eye_closed", -46, 124, 14, 16, eyeClosed}}},
    };
    // One waddle step per leg: the body rocks, the head pokes forward, the wing twitches.
    auto walk = [](double d) {
        // The legs swing by opposite angles, so one goes forward while the other goes back. Body
        // hop, head and wing run twice per loop, once for each step: with d = 0.8 a step takes
        // 0.4. The head's -6 points left, the way the duck faces.
        return swing("legL", d, 1, 28) + swing("legR", d, 1, -28) + swing("body", d, 1, 6) + hop("body", d, 2, 0, 4) +
               sway("head", d, 2, -6, 0) + nod("wing", d, 2, 12);
    };
    ch.animations = {
        {"Walk_EB", walk(0.8) + blink("eye", "duck_eye", "duck_eye_closed", 0.8)},
    };
    return ch;
}

// Hands over build itself without calling it. The name repeats ch.name, so change both together.
void provide(std::vector<assetgen::Recipe>& out) { addRecipes(out, "duck", build); }
}  // namespace

ASSETGEN_PROVIDER(provide);
