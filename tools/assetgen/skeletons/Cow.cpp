// The cow seen from the front: a white cow with black patches, pink muzzle and little horns, hooves
// on the origin, about 500 x 560 units. It chews, looks sad and idles on the farm map.
#include "skeletons/Rig.h"

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

// Outline width for every shape painted through in(). Shapes painted with draw::flat get no
// outline, so patches and nostrils look like colour on the hide instead of separate parts.
constexpr double kLine = 12;
const Color kHide = hex(0xfffdf8), kPatch = hex(0x3a3236), kMuzzle = hex(0xffb3c1), kHorn = hex(0xf6e7c1),
            kHoof = hex(0x5a4a44), kEyeInk = hex(0x2b1a12);

draw::Style in(Color c) { return ink(c, kLine); }

// Drawn round its own centre with y downwards; build() puts that centre at y 66. The hoof ends 74
// below it, and the slot's height of 160 gives 80 each way, which leaves 6 for half of the 12 wide
// outline. Both legs share this painter.
void leg(draw::Canvas& c, double, double) {
    c.rect(-30, -70, 60, 130, 24, in(kHide));
    c.rect(-32, 40, 64, 34, 10, in(kHoof));
}
void body(draw::Canvas& c, double, double) {
    c.ellipse(0, 0, 196, 150, in(kHide).shine());
    c.blob({{-150, -70}, {-90, -96}, {-60, -40}, {-110, 0}, {-164, -20}}, draw::flat(kPatch), 0.6);
    c.blob({{80, 10}, {150, -20}, {176, 40}, {120, 90}, {70, 60}}, draw::flat(kPatch), 0.6);
}
void tail(draw::Canvas& c, double, double) {
    c.curve({{-30, -70}, {-10, -10}, {20, 50}}, draw::kInk, 14);
    c.ellipse(24, 62, 18, 26, in(kPatch));
}
// side points from the ear towards the head, so the left ear gets 1 and the right ear -1. It
// shifts only the pink inside, by 6 units. The lambda keeps its own copy of side, as it runs after
// ear() has returned.
Paint ear(double side) {
    return [side](draw::Canvas& c, double, double) {
        c.ellipse(0, 0, 56, 28, in(kHide));
        c.ellipse(side * 6, 2, 34, 14, draw::flat(kMuzzle));
    };
}
void head(draw::Canvas& c, double, double) {
    // Horns, the head, a patch round one eye, then the muzzle goes on its own slot.
    c.polygon({{-86, -100}, {-112, -170}, {-56, -112}}, in(kHorn));
    c.polygon({{86, -100}, {112, -170}, {56, -112}}, in(kHorn));
    c.blob({{-110, -90}, {0, -124}, {110, -90}, {120, 20}, {70, 110}, {-70, 110}, {-120, 20}}, in(kHide), 0.5);
    c.blob({{26, -100}, {96, -86}, {110, -20}, {60, -14}, {30, -50}}, draw::flat(kPatch), 0.6);
    c.blob({{-30, -124}, {0, -150}, {30, -124}, {10, -100}, {-16, -100}}, in(kPatch), 0.5);
}
void muzzle(draw::Canvas& c, double, double) {
    c.ellipse(0, 0, 96, 56, in(kMuzzle));
    c.ellipse(-40, -8, 11, 15, draw::flat(hex(0xc76b7e)));
    c.ellipse(40, -8, 11, 15, draw::flat(hex(0xc76b7e)));
}
void mouthShut(draw::Canvas& c, double, double) { c.curve({{-30, -4}, {0, 8}, {30, -4}}, draw::kInk, 7); }
void mouthChew(draw::Canvas& c, double, double) {
    c.ellipse(0, 0, 22, 14, in(hex(0xc7343a)));
    c.line({{-6, -8}, {8, 6}}, hex(0x5fb43c), 7);  // a blade of grass
}
void mouthSad(draw::Canvas& c, double, double) { c.curve({{-28, 8}, {0, -6}, {28, 8}}, draw::kInk, 7); }
void eyesOpen(draw::Canvas& c, double, double) {
    for (double x : {-52.0, 52.0}) {
        c.ellipse(x, 0, 22, 26, in(draw::kWhite));
        c.ellipse(x + 2, 4, 13, 17, draw::flat(kEyeInk));
        c.circle(x + 6, -2, 5, draw::flat(draw::kWhite));
    }
}
void eyesClosed(draw::Canvas& c, double, double) {
    for (double x : {-52.0, 52.0}) c.curve({{x - 24, 0}, {x, 14}, {x + 24, 0}}, kEyeInk, 8);
}
// The brows rise to y -34, or -38 with half of their stroke. That is why build() makes this
// picture 80 high, 40 each way, while the other two eye pictures manage with 70.
void eyesSad(draw::Canvas& c, double, double) {
    for (double side : {-1.0, 1.0}) {
        double x = side * 52;
        c.ellipse(x, 6, 20, 20, in(draw::kWhite));
        c.ellipse(x + 2, 10, 11, 12, draw::flat(kEyeInk));
        // Heavy lids and brows tilted up in the middle.
        c.arc(x, 6, 22, 180, 360, in(kHide));
        // Mirrored by side: for the eye at x 52 the brow runs from (78, -22) outside to (36, -34)
        // inside, so its inner end is the higher one.
        c.line({{x + side * 26, -22}, {x - side * 16, -34}}, kEyeInk, 8);
    }
}

Character build() {
    Character ch;
    ch.name = "Cow_Front_Exp";
    ch.width = 500;
    ch.height = 600;
    ch.density = 0.5;
    // Positions are in the character's own coordinates with y upwards, not relative to the parent:
    // the eyes sit at 470 although their parent, the head, is at 330. The mouth hangs on the
    // muzzle, so it follows the chewing.
    ch.bones = {
        {"root", ""},
        {"legL", "root", -80, 130, 0, 130},
        {"legR", "root", 80, 130, 0, 130},
        {"body", "root", 0, 120, 0, 160},
        {"tail", "body", 160, 280, 0, 120},
        {"head", "body", 0, 330, 0, 200},
        {"earL", "head", -110, 450, 0, 60},
        {"earR", "head", 110, 450, 0, 60},
        {"eyes", "head", 0, 470},
        {"muzzle", "head", 0, 376, 0, 60},
        {"mouth", "muzzle", 0, 356},
    };
    // Listed from back to front, so the muzzle covers the head and the mouth covers the muzzle.
    // Pictures that replace each other share a slot and a centre, so a swap does not make the face
    // jump.
    ch.slots = {
        {"tail", "tail", {{"cow_tail", 200, 230, 90, 190, tail}}},
        {"legL", "legL", {{"cow_leg_L", -80, 66, 76, 160, leg}}},
        {"legR", "legR", {{"cow_leg_R", 80, 66, 76, 160, leg}}},
        {"body", "body", {{"cow_body", 0, 250, 410, 340, body}}},
        {"earL", "earL", {{"cow_ear_L", -160, 450, 130, 74, ear(1)}}},
        {"earR", "earR", {{"cow_ear_R", 160, 450, 130, 74, ear(-1)}}},
        {"head", "head", {{"cow_head", 0, 456, 260, 350, head}}},
        {"eyes", "eyes", {{"cow_eyes", 0, 470, 170, 70, eyesOpen},
                          {"cow_eyes_closed", 0, 470, 170, 70, eyesClosed},
                          {"cow_eyes_sad", 0, 470, 170, 80, eyesSad}}},
        {"muzzle", "muzzle", {{"cow_muzzle", 0, 376, 210, 130, muzzle}}},
        {"mouth", "mouth", {{"cow_mouth", 0, 352, 80, 40, mouthShut},
                            {"cow_mouth_chew", 0, 352, 80, 40, mouthChew},
                            {"cow_mouth_sad", 0, 352, 80, 40, mouthSad}}},
    };
    auto idle = [](double d) {
        return pulse("body", d, 1, 1.02, 1.03) + swing("head", d, 1, 3) + swing("tail", d, 1, 12) + nod("earL", d, 1, 8) +
               nod("earR", d, 1, -8);
    };
    // Chewing the cud: the muzzle works side to side, the mouth opens on each bite.
    auto eat = [](double d) {
        // The muzzle's sway and the mouth's opening both get the count 4, which keeps them on one
        // beat; change them together.
        return sway("muzzle", d, 4, 8, 2) + talk("mouth", "cow_mouth", "cow_mouth_chew", 0.05, d - 0.05, 4) +
               moveHold("head", d, 0, -14, 0.3) + swing("tail", d, 2, 14);
    };
    auto sad = [](double d) {
        // The ears turn by opposite angles because they are mirror images. The head is both
        // lowered and turned, which are separate movements of one bone and can be added.
        return moveHold("head", d, 0, -30, 0.4) + turnHold("earL", d, 25, 0.4) + turnHold("earR", d, -25, 0.4) +
               turnHold("head", d, 6, 0.5) + swap("mouth", "cow_mouth", "cow_mouth_sad", 0, d);
    };
    // A curious tilt of the head with an ear flick and a swish of the tail.
    auto ideal2 = [](double d) {
        // The key times are fixed up to 1.8, so d must be larger than that to keep the keys in
        // order; the table passes 2.53.
        return rot("head", {{0, 0}, {0.5, 12}, {1.2, 12}, {1.8, -8}, {d, 0}}) + nod("earL", d, 3, 14) +
               nod("earR", d, 2, -14) + swing("tail", d, 2, 22) + sway("eyes", d, 1, 6, 0);
    };
    Anim sadEyes = blink("eyes", "cow_eyes_sad", "cow_eyes_closed", 2.0);
    // Renames the last key of the blink, so the animation ends on the normal eyes instead of the
    // sad ones. back() needs blink() to have made at least one slot track with a key in it.
    sadEyes.slots.back().keys.back().name = "cow_eyes";
    ch.animations = {
        {"Eat", eat(2.0)},
        {"Ideal_EB", idle(2.0) + blink("eyes", "cow_eyes", "cow_eyes_closed", 2.0)},
        {"Sad_EB", sad(2.0) + sadEyes},
        {"Ideal2", ideal2(2.53)},
    };
    return ch;
}

void provide(std::vector<assetgen::Recipe>& out) { addRecipes(out, "Cow_Front_Exp", build); }
}  // namespace

ASSETGEN_PROVIDER(provide);
