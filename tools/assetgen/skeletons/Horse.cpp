// The brown horse, seen from the side facing right, hooves on the origin, about 800 x 720 units.
// Its body rides on the bone "Body_", which starts at the chest and points back along the body (180
// degrees): the washing screen pins the soap picture of the body to that bone, so the bone sits at
// 90 % of the body picture's width and 60 % of its height (from the bottom). The barrel's shape and
// place are shared with the washing pictures (HorseBody.h).
#include "skeletons/HorseBody.h"
#include "skeletons/Rig.h"

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

constexpr double kLine = 8;
const Color kCoat = hex(0xc27a3e), kCoatFar = hex(0xa2622f), kMane = hex(0x5b3218), kMuzzle = hex(0xf3d3aa),
            kHoof = hex(0x4a4042), kSock = hex(0xfff4e2);

draw::Style in(Color c) { return ink(c, kLine); }

Paint leg(Color coat) {
    return [coat](draw::Canvas& c, double, double) {
        c.rect(-28, -150, 56, 250, 24, in(coat));
        c.rect(-25, 78, 50, 40, 12, in(kSock));
        c.rect(-28, 112, 56, 34, 8, in(kHoof));
    };
}

// The barrel is the shape the washing screen lays its mud, foam and coat over (HorseBody.h).
void body(draw::Canvas& c, double, double) {
    std::vector<draw::Pt> pts;
    for (auto p : horsebody::outline()) pts.push_back({p.x - horsebody::kCx, -(p.y - horsebody::kCy)});
    c.polygon(pts, in(kCoat).shine());
    // A paler belly and a few freckles on the rump.
    c.ellipse(15, 82, 190, 44, draw::flat(kCoat.lighter(0.25)));
    for (auto [x, y] : {std::pair{-175.0, -48.0}, {-145.0, -78.0}, {-200.0, -86.0}, {-125.0, -38.0}})
        c.circle(x, y, 9, draw::flat(kCoat.darker(0.15)));
}

void neck(draw::Canvas& c, double, double) {
    c.blob({{-70, 112}, {-40, 0}, {0, -100}, {60, -112}, {82, -40}, {64, 60}, {60, 118}}, in(kCoat), 0.4);
    // Mane along the back of the neck, in tufts.
    c.blob({{-84, 96}, {-78, 40}, {-56, -20}, {-30, -80}, {10, -118}, {30, -110}, {-4, -60}, {-26, 0}, {-44, 60}, {-50, 110}},
           in(kMane), 0.5);
}

// The head, eye and mouth are drawn a fifth larger than life: a big friendly head.
constexpr double kHead = 1.2;

void head(draw::Canvas& c, double, double) {
    c.scale(kHead, kHead);
    // Ears, then the skull, then the long muzzle pointing right.
    c.polygon({{-70, -40}, {-58, -92}, {-36, -44}}, in(kCoat));
    c.polygon({{-44, -44}, {-24, -92}, {-12, -40}}, in(kCoat));
    c.ellipse(-40, 0, 74, 62, in(kCoat));
    c.blob({{-10, -40}, {70, -36}, {118, -6}, {116, 40}, {70, 56}, {0, 48}}, in(kMuzzle), 0.5);
    c.ellipse(92, 2, 9, 6, draw::flat(kMane));
    // Forelock over the brow.
    c.blob({{-80, -36}, {-56, -62}, {-22, -56}, {-30, -20}, {-52, -14}}, in(kMane), 0.5);
}

void eyeOpen(draw::Canvas& c, double, double) {
    c.scale(kHead, kHead);
    c.ellipse(0, 0, 16, 19, in(draw::kWhite));
    c.ellipse(3, 2, 10, 13, draw::flat(hex(0x2b1a12)));
    c.circle(6, -3, 4, draw::flat(draw::kWhite));
}
void eyeClosed(draw::Canvas& c, double, double) {
    c.scale(kHead, kHead);
    c.curve({{-16, 0}, {0, 9}, {16, 0}}, draw::kInk, 6);
}
void mouthCalm(draw::Canvas& c, double, double) {
    c.scale(kHead, kHead);
    c.curve({{-22, -4}, {-4, 4}, {18, 0}}, draw::kInk, 5);
}
void mouthHappy(draw::Canvas& c, double, double) {
    c.scale(kHead, kHead);
    c.arc(0, -6, 20, 10, 170, in(hex(0xd8434b)));
}

void tail(draw::Canvas& c, double, double) {
    c.blob({{40, -104}, {10, -90}, {-30, -30}, {-48, 40}, {-30, 104}, {-6, 70}, {10, 110}, {20, 40}, {30, -40}, {56, -90}},
           in(kMane), 0.5);
    c.curve({{28, -80}, {0, -10}, {-16, 60}}, kMane.lighter(0.25), 4);
}

Character build() {
    Character ch;
    ch.name = "Horse";
    ch.width = 800;
    ch.height = 780;
    ch.density = 0.75;
    ch.bones = {
        {"root", ""},
        {"Body_", "root", horsebody::kBoneX, horsebody::kBoneY, 180, 460},
        {"legFrontFar", "Body_", 130, 300, 0, 300},
        {"legBackFar", "Body_", -210, 300, 0, 300},
        {"legFront", "Body_", 176, 300, 0, 300},
        {"legBack", "Body_", -164, 300, 0, 300},
        {"tail", "Body_", -250, 480, 0, 200},
        {"neck", "Body_", 200, 470, 0, 180},
        {"head", "neck", 300, 630, 0, 160},
        {"eye", "head", 322, 672},
        {"mouth", "head", 442, 604},
    };
    ch.slots = {
        {"tail", "tail", {{"horse_tail", -300, 390, 130, 236, tail}}},
        {"legFrontFar", "legFrontFar", {{"horse_leg_front_far", 130, 150, 72, 310, leg(kCoatFar)}}},
        {"legBackFar", "legBackFar", {{"horse_leg_back_far", -210, 150, 72, 310, leg(kCoatFar)}}},
        {"legFront", "legFront", {{"horse_leg_front", 176, 150, 72, 310, leg(kCoat)}}},
        {"legBack", "legBack", {{"horse_leg_back", -164, 150, 72, 310, leg(kCoat)}}},
        {"body", "Body_",
         {{"horse_body", horsebody::kCx, horsebody::kCy, horsebody::kPicW, horsebody::kPicH, body}}},
        {"neck", "neck", {{"horse_neck", 262, 548, 180, 250, neck}}},
        {"head", "head", {{"horse_head", 370, 650, 250 * kHead, 200 * kHead, head}}},
        {"eye", "eye", {{"horse_eye", 322, 672, 44 * kHead, 50 * kHead, eyeOpen},
                        {"horse_eye_closed", 322, 672, 44 * kHead, 50 * kHead, eyeClosed}}},
        {"mouth", "mouth", {{"horse_mouth", 442, 604, 56 * kHead, 34 * kHead, mouthCalm},
                            {"horse_mouth_happy", 442, 604, 56 * kHead, 34 * kHead, mouthHappy}}},
    };

    auto eb = [](double d) { return blink("eye", "horse_eye", "horse_eye_closed", d); };
    auto happyFace = [](double d) { return swap("mouth", "horse_mouth", "horse_mouth_happy", 0, d); };
    // Breathing with a flick of the tail and a small nod.
    auto idle = [](double d) {
        return pulse("Body_", d, 1, 1.0, 1.015) + swing("neck", d, 1, 3) + nod("head", d, 1, -4) + swing("tail", d, 1, 8);
    };
    auto idleHappy = [](double d) {
        return hop("root", d, 1, 0, 14) + nod("neck", d, 1, 9) + nod("head", d, 1, -6) + swing("tail", d, 2, 16) +
               nod("legFront", d, 1, 18);
    };
    // Raises the head to look up and ahead, then lowers it to look down, eyes following.
    auto lookaround = [](double d) {
        return rot("neck", {{0, 0}, {0.5, 12}, {1.3, 12}, {1.9, -11}, {2.7, -11}, {d, 0}}) +
               rot("head", {{0, 0}, {0.5, -4}, {1.3, -4}, {1.9, 6}, {2.7, 6}, {d, 0}}) +
               move("eye", {{0, 0, 0}, {0.5, 5, 4}, {1.3, 5, 4}, {1.9, -4, -3}, {2.7, -4, -3}, {d, 0, 0}}) +
               swing("tail", d, 2, 10);
    };
    // Prancing: two little bucks with the front legs up, tail flying.
    auto happy = [](double d) {
        return hop("root", d, 2, 0, 45) + nod("root", d, 2, 5) + nod("legFront", d, 2, 32) + nod("legFrontFar", d, 2, 24) +
               nod("legBack", d, 2, -14) + nod("legBackFar", d, 2, -10) + nod("neck", d, 2, 12) + swing("tail", d, 3, 22);
    };
    ch.animations = {
        {"Idle", idle(1.33)},
        {"Idle_EB", idle(1.33) + eb(1.33)},
        {"Idle_Happy", idleHappy(1.33) + happyFace(1.33)},
        {"Idle_Happy_EB", idleHappy(1.33) + happyFace(1.33) + eb(1.33)},
        {"Lookaround", lookaround(3.33)},
        {"Lookaround_Happy", lookaround(3.33) + happyFace(3.33) + hop("root", 3.33, 2, 0, 10)},
        {"Happy", happy(2.83) + happyFace(2.83)},
    };
    return ch;
}

void provide(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    addRecipes(out, "Horse", build);
    assetgen::dependOn(out, first, {"tools/assetgen/skeletons/HorseBody.h"});
}
}  // namespace

ASSETGEN_PROVIDER(provide);
