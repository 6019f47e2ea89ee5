// The white sheep: a woolly body on four dark legs, a cream face looking left, about 600 x 480 units
// with the hooves on the origin.
#include "skeletons/Rig.h"

#include <cmath>

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

// Describes the sheep as tables: the paint functions draw pictures around their own centres with y
// down, and build() sets those pictures on bones in character space with y up. The provider passes
// build to addRecipes, which calls it once and makes the game's files from the result. Animations
// find bones, slots and pictures by name, so a rename must reach each use or validation fails. A
// painter's shape and its picture's size must also change together.
constexpr double kLine = 10;
const Color kWool = hex(0xfdfcf7), kFace = hex(0xfbe3c8), kEar = hex(0xf0c9a4), kLeg = hex(0x4b4650),
            kMouth = hex(0xd8434b);

draw::Style in(Color c) { return ink(c, kLine); }

// Shaft and hoof together span y -78 to 78, and the leg pictures are centred at y 78, so the
// hooves end at 0, on the ground. The 38 x 156 shape in a 48 x 166 picture leaves 5 units on each
// side, half of kLine, for the outline.
Paint leg(Color col) {
    return [col](draw::Canvas& c, double, double) {
        c.rect(-16, -78, 32, 140, 14, in(col));
        c.rect(-19, 52, 38, 26, 8, in(col.darker(0.35)));
    };
}

// A fleece of bumps with curls inside; the outline is as thick as the rest of the sheep's, so it
// still shows at the small sizes the farm map uses.
void body(draw::Canvas& c, double, double) {
    std::vector<draw::Pt> pts;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        // Odd points lie on the full 204 x 134 ellipse and even ones at 0.88 of it, which gives
        // eight bumps. Keep n even: with an odd n the last and first points would both be short.
        double a = 2 * 3.14159265358979 * i / n, r = (i % 2) ? 1.0 : 0.88;
        pts.push_back({std::cos(a) * 204 * r, std::sin(a) * 134 * r});
    }
    c.blob(pts, in(kWool), 0.9);
    for (int i = 0; i < 7; ++i) {
        double a = 2 * 3.14159265358979 * i / 7 + 0.4, x = std::cos(a) * 100, y = std::sin(a) * 60;
        c.curve({{x - 18, y + 4}, {x - 6, y - 10}, {x + 8, y - 4}, {x + 2, y + 8}}, hex(0xd8d4c8), 5);
    }
}

void tail(draw::Canvas& c, double, double) {
    c.cloud(0, 0, 64, 58, in(kWool));
}

void head(draw::Canvas& c, double, double) {
    // Ears, the long face, a woolly tuft on top.
    for (double side : {-1.0, 1.0}) {
        // push and pop keep one ear's shift and tilt away from the next ear and the face.
        c.push();
        c.translate(side * 66, -34);
        c.rotate(side * 25);
        c.ellipse(0, 0, 34, 16, in(kEar));
        c.pop();
    }
    c.ellipse(-6, 6, 72, 86, in(kFace));
    c.ellipse(-40, 44, 14, 9, draw::flat(hex(0xff9c9c).withAlpha(0.8)));
    c.ellipse(36, 44, 14, 9, draw::flat(hex(0xff9c9c).withAlpha(0.8)));
    c.cloud(4, -74, 130, 62, in(kWool));
}

void eyesOpen(draw::Canvas& c, double, double) {
    for (double x : {-20.0, 22.0}) {
        c.ellipse(x, 0, 11, 15, ink(hex(0x2b1a12), 0));
        c.circle(x + 4, -5, 5, draw::flat(draw::kWhite));
    }
}
void eyesClosed(draw::Canvas& c, double, double) {
    for (double x : {-20.0, 22.0}) c.curve({{x - 13, -2}, {x, 7}, {x + 13, -2}}, hex(0x2b1a12), 6);
}
// The slot shows one mouth picture at a time, so all three repeat the small oval at (0, -14).
// Without it the oval would vanish or jump when the mouth changes.
void mouthSmile(draw::Canvas& c, double, double) {
    c.ellipse(0, -14, 9, 6, draw::flat(hex(0xc98a7a)));
    c.arc(0, -6, 16, 25, 155, ink(kMouth, 6));
}
void mouthHappy(draw::Canvas& c, double, double) {
    c.ellipse(0, -14, 9, 6, draw::flat(hex(0xc98a7a)));
    c.arc(0, -6, 18, 0, 180, in(kMouth));
}
void mouthSing(draw::Canvas& c, double, double) {
    c.ellipse(0, -14, 9, 6, draw::flat(hex(0xc98a7a)));
    c.ellipse(0, 4, 13, 15, in(kMouth));
}

Character build() {
    Character ch;
    ch.name = "WhiteSheep";
    ch.width = 600;
    ch.height = 480;
    ch.density = 0.5;
    // Parents must come before their children. The legs hang from the root, not the body, so the
    // hooves stay put when the body swings, hops or swells, while head and tail go along. The head
    // turns about (-140, 320), right of its picture's centre at -222, like a neck.
    ch.bones = {
        {"root", ""},
        {"body", "root", 40, 200, 0, 220},
        {"legFrontFar", "root", -96, 150, 0, 150},
        {"legBackFar", "root", 146, 150, 0, 150},
        {"legFront", "root", -52, 150, 0, 150},
        {"legBack", "root", 190, 150, 0, 150},
        {"tail", "body", 250, 320, 0, 40},
        {"head", "body", -140, 320, 0, 110},
        {"eyes", "head", -228, 352},
        {"mouth", "head", -232, 282},
    };
    // Far legs are drawn first and the face parts last. Pictures sharing a slot have the same
    // centre and size, so a blink or a new mouth stays in place.
    ch.slots = {
        {"legFrontFar", "legFrontFar", {{"sheep_leg_front_far", -96, 78, 48, 166, leg(kLeg.lighter(0.2))}}},
        {"legBackFar", "legBackFar", {{"sheep_leg_back_far", 146, 78, 48, 166, leg(kLeg.lighter(0.2))}}},
        {"legFront", "legFront", {{"sheep_leg_front", -52, 78, 48, 166, leg(kLeg)}}},
        {"legBack", "legBack", {{"sheep_leg_back", 190, 78, 48, 166, leg(kLeg)}}},
        {"tail", "tail", {{"sheep_tail", 272, 330, 84, 78, tail}}},
        {"body", "body", {{"sheep_body", 40, 262, 440, 300, body}}},
        {"head", "head", {{"sheep_head", -222, 330, 200, 240, head}}},
        {"eyes", "eyes", {{"sheep_eyes", -228, 352, 84, 44, eyesOpen}, {"sheep_eyes_closed", -228, 352, 84, 44, eyesClosed}}},
        {"mouth", "mouth", {{"sheep_mouth", -232, 282, 56, 50, mouthSmile},
                            {"sheep_mouth_happy", -232, 282, 56, 50, mouthHappy},
                            {"sheep_mouth_sing", -232, 282, 56, 50, mouthSing}}},
    };

    auto eb = [](double d, int n = 1) { return blink("eyes", "sheep_eyes", "sheep_eyes_closed", d, n); };
    auto glad = [](double d) { return swap("mouth", "sheep_mouth", "sheep_mouth_happy", 0, d); };
    auto ideal = [](double d) {
        return pulse("body", d, 1, 1.02, 1.03) + swing("head", d, 1, 4) + swing("tail", d, 2, 12);
    };
    auto ideal2 = [](double d) {
        return nod("head", d, 1, 8) + sway("eyes", d, 1, 4, 0) + swing("tail", d, 3, 14) + pulse("body", d, 1, 1.0, 1.03);
    };
    auto happy = [](double d) {
        return hop("root", d, 2, 0, 40) + swing("head", d, 2, 8) + swing("tail", d, 4, 18) +
               nod("legFront", d, 2, -20) + nod("legBack", d, 2, 20);
    };
    // Crouch, spring up with the legs tucked, land with a squash.
    auto jump = [](double d) {
        // Needs d above 1.45, the last fixed key; 1.66 leaves 0.21 s to recover from the squash.
        // The legs reach their widest angle at 0.75 with the root's peak of 170, and are straight
        // again at 1.25, just before the landing at 1.3.
        return move("root", {{0, 0, 0}, {0.25, 0, -10}, {0.75, 0, 170}, {1.3, 0, 0, false}, {1.45, 0, -8}, {d, 0, 0}}) +
               scale("root", {{0, 1, 1}, {0.25, 1.06, 0.9}, {0.5, 0.96, 1.06}, {1.3, 1, 1}, {1.45, 1.08, 0.92}, {d, 1, 1}}) +
               rot("legFront", {{0, 0}, {0.3, 0}, {0.75, -35}, {1.25, 0}, {d, 0}}) +
               rot("legFrontFar", {{0, 0}, {0.3, 0}, {0.75, -30}, {1.25, 0}, {d, 0}}) +
               rot("legBack", {{0, 0}, {0.3, 0}, {0.75, 35}, {1.25, 0}, {d, 0}}) +
               rot("legBackFar", {{0, 0}, {0.3, 0}, {0.75, 30}, {1.25, 0}, {d, 0}}) + swing("tail", d, 2, 20);
    };
    auto dance = [](double d) {
        // The head rides on the body, so its opposite swing partly cancels the body's: at +8
        // degrees for the body the head stands at 8 - 12 = -4.
        return swing("body", d, 2, 8) + sway("root", d, 1, 20, 0) + swing("head", d, 2, -12) +
               nod("legFront", d, 2, -25) + nod("legBackFar", d, 2, 25) + swing("tail", d, 4, 20);
    };
    // Head up (clockwise lifts a face that looks left), then down to the grass, eyes following.
    auto lookaround = [](double d) {
        return rot("head", {{0, 0}, {0.4, -12}, {1.0, -12}, {1.4, 10}, {2.0, 10}, {d, 0}}) +
               move("eyes", {{0, 0, 0}, {0.4, -4, 6}, {1.0, -4, 6}, {1.4, 4, -5}, {2.0, 4, -5}, {d, 0, 0}}) +
               swing("tail", d, 2, 12);
    };
    auto eat = [](double d) {
        // These times fit d = 2.0. The head is down at 0.4, when moveHold's ease ends, and the
        // last chew at 1.6 is where moveHold starts back (2.0 - 0.4). Another d would pull the
        // turn and the shift apart.
        return rot("head", {{0, 0}, {0.4, 48}, {0.8, 42}, {1.2, 48}, {1.6, 42}, {d, 0}}) +
               moveHold("head", d, -10, -70, 0.4) +
               talk("mouth", "sheep_mouth", "sheep_mouth_happy", 0.5, 1.6, 4) + swing("tail", d, 2, 10);
    };
    // "Yes sir, yes sir, three bags full": three sung notes, a nod on each.
    auto sing = [](double d) {
        return talk("mouth", "sheep_mouth", "sheep_mouth_sing", 0.2, d - 0.2, 3) + nod("head", d, 3, -10) +
               hop("body", d, 3, 0, 10) + swing("tail", d, 3, 16);
    };
    // Blinks and happy mouths get the same duration as the motion they join. Eat and sing already
    // key the mouth slot, so adding glad to them would give it a second set of keys.
    ch.animations = {
        {"Ideal", ideal(2.0)},
        {"Ideal_EB", ideal(2.0) + eb(2.0)},
        {"Ideal2", ideal2(2.53)},
        {"Ideal2_EB", ideal2(2.53) + eb(2.53)},
        {"Happy", happy(2.0) + glad(2.0)},
        {"Happy_EB", happy(2.0) + glad(2.0) + eb(2.0)},
        {"Jump", jump(1.66)},
        {"Jump_EB", jump(1.66) + eb(1.66)},
        {"Dance", dance(2.0) + glad(2.0)},
        {"Dance_EB", dance(2.0) + glad(2.0) + eb(2.0, 2)},
        {"Lookaround", lookaround(2.5)},
        {"Lookaround_Happy", lookaround(2.5) + glad(2.5)},
        {"Eat", eat(2.0)},
        {"YesSir_3_Bags_Full", sing(2.4)},
        {"YesSir_3_Bags_Full_EB", sing(2.4) + eb(2.4)},
    };
    return ch;
}

void provide(std::vector<assetgen::Recipe>& out) { addRecipes(out, "WhiteSheep", build); }
}  // namespace

ASSETGEN_PROVIDER(provide);
