// The two chickens: "Little_hen", a small brown hen seen from the side (facing right, about 150 units
// tall), and "Hen_Exp", a big white hen facing us with a red comb and a fan of bright tail feathers,
// whose faces show happy, sad and laughing (about 520 x 560 units). Both stand on the origin.
#include "skeletons/Rig.h"

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

// The painters below work in picture space, with the origin at the picture's centre and y growing
// downwards, while the bones and slots of the tables use character space with y up.
const Color kComb = hex(0xe8332f), kBeak = hex(0xffc21f), kLegs = hex(0xf28c1f), kEyeInk = hex(0x2b1a12);

// ---- Little_hen -------------------------------------------------------------------------------

constexpr double kSmallLine = 4;
const Color kBrown = hex(0xe0913a);
draw::Style sm(Color c) { return ink(c, kSmallLine); }

// Serves both legs. Its top end at y -20 lands at character y 42 (picture centre 22 plus 20), just
// above the bone at y 40, so a swing turns the leg about the hip.
void smallLeg(draw::Canvas& c, double, double) {
    c.line({{0, -20}, {0, 14}}, kLegs.darker(0.3), 6);
    c.line({{-8, 18}, {0, 14}, {10, 18}}, kLegs.darker(0.3), 5);
}
void smallBody(draw::Canvas& c, double, double) {
    c.blob({{-56, -8}, {-30, -36}, {20, -40}, {54, -20}, {50, 20}, {10, 40}, {-36, 34}}, sm(kBrown), 0.5);
    c.ellipse(26, 8, 22, 22, draw::flat(kBrown.lighter(0.35)));
}
void smallTail(draw::Canvas& c, double, double) {
    for (double a : {-30.0, 0.0, 30.0}) {
        // The push and pop pair undoes the turn after each feather. Without it the angles would
        // add up, giving -30, -30 and 0 degrees instead of -30, 0 and 30.
        c.push();
        c.rotate(a);
        c.ellipse(-2, -8, 8, 18, sm(kBrown.darker(0.25)));
        c.pop();
    }
}
void smallWing(draw::Canvas& c, double, double) {
    c.blob({{-26, -10}, {10, -16}, {28, -4}, {14, 12}, {-20, 10}}, sm(kBrown.darker(0.15)), 0.5);
}
// The order matters: the comb and beak come before the head circle, which hides their inner edges.
// The beak starts at x 20, where the circle still reaches about 21 at the beak's corners. The
// wattle comes last and lies on top.
void smallHead(draw::Canvas& c, double, double) {
    c.circle(-8, -16, 8, sm(kComb));
    c.circle(3, -21, 9, sm(kComb));
    c.circle(14, -16, 7, sm(kComb));
    c.polygon({{20, 2}, {36, 8}, {20, 14}}, sm(kBeak));
    c.circle(0, 8, 22, sm(kBrown));
    c.ellipse(20, 24, 5, 8, sm(kComb));
}
void smallEye(draw::Canvas& c, double, double) {
    c.circle(0, 0, 5, draw::flat(kEyeInk));
    c.circle(1.5, -1.5, 1.8, draw::flat(draw::kWhite));
}
void smallEyeClosed(draw::Canvas& c, double, double) { c.curve({{-5, -1}, {0, 3}, {5, -1}}, kEyeInk, 2.5); }

Character littleHen() {
    Character ch;
    ch.name = "Little_hen";
    ch.width = 150;
    ch.height = 150;
    ch.density = 1.0;
    // Positions are in character space even for child bones; skeletonJson turns them into offsets
    // from the parent. The legs hang on the root, not the body, so a hop of the body leaves the
    // feet where they are.
    ch.bones = {
        {"root", ""},
        {"legL", "root", -8, 40, 0, 40},
        {"legR", "root", 10, 40, 0, 40},
        {"body", "root", 0, 40, 0, 60},
        {"tail", "body", -50, 86, 0, 20},
        {"head", "body", 30, 100, 0, 30},
        {"eye", "head", 36, 114},
        {"wing", "body", -10, 82, 0, 30},
    };
    // Listed from back to front: the left leg and tail come before the body, the right leg, head
    // and wing after it. The eye slot's first picture is the one shown in the setup pose.
    ch.slots = {
        {"legL", "legL", {{"hen_leg_L", -8, 22, 30, 46, smallLeg}}},
        {"tail", "tail", {{"hen_tail", -62, 98, 50, 50, smallTail}}},
        {"body", "body", {{"hen_body", -2, 72, 122, 90, smallBody}}},
        {"legR", "legR", {{"hen_leg_R", 10, 22, 30, 46, smallLeg}}},
        {"head", "head", {{"hen_head", 38, 116, 80, 76, smallHead}}},
        {"eye", "eye", {{"hen_eye", 36, 124, 16, 16, smallEye}, {"hen_eye_closed", 36, 124, 16, 16, smallEyeClosed}}},
        {"wing", "wing", {{"hen_wing", -8, 72, 62, 36, smallWing}}},
    };
    auto idle = [](double d) { return pulse("body", d, 1, 1.02, 1.03) + swing("head", d, 1, 6) + swing("tail", d, 1, 8); };
    // Three pecks at the ground: the head dips (clockwise for a hen facing right) and comes back.
    auto eating = [](double d) {
        // The fixed key times run to 1.4, so d must not be less; validate rejects bone keys that
        // go back in time. Turning and shifting the head are separate channels and may run
        // together.
        return rot("head", {{0, 0}, {0.25, -50}, {0.45, -20}, {0.7, -50}, {0.9, -20}, {1.15, -50}, {1.4, -10}, {d, 0}}) +
               move("head", {{0, 0, 0}, {0.25, 8, -22}, {1.15, 8, -22}, {1.4, 0, -4}, {d, 0, 0}}) +
               rot("body", {{0, 0}, {0.25, -12}, {1.15, -12}, {d, 0}}) + swing("tail", d, 3, 10);
    };
    auto running = [](double d) {
        // The legs get opposite angles and so swing in opposite phase. With d 1.7 a stride lasts
        // about 0.28 seconds, and the body is highest halfway through it, as the legs pass each
        // other. The body's lean needs d of at least 0.4 to keep its keys in order.
        return swing("legL", d, 6, 35) + swing("legR", d, 6, -35) + hop("body", d, 6, 0, 8) + nod("wing", d, 6, 40) +
               rot("body", {{0, 0}, {0.2, -10}, {d - 0.2, -10}, {d, 0}}) + swing("head", d, 3, 6);
    };
    auto walking = [](double d) {
        // Sway moves the head 7 units forward and then 7 back in each stride, while the body rises
        // 4 units and settles again.
        return swing("legL", d, 2, 25) + swing("legR", d, 2, -25) + sway("head", d, 2, 7, 0) + hop("body", d, 2, 0, 4) +
               swing("tail", d, 2, 8);
    };
    auto eb = [](double d) { return blink("eye", "hen_eye", "hen_eye_closed", d); };
    // The blink touches the eye slot and idle touches bones, so their sum never holds two
    // timelines for one target, which skeletonJson would refuse.
    ch.animations = {
        {"Idle", idle(1.0)},
        {"Idle_EB", idle(1.0) + eb(1.0)},
        {"eating", eating(1.7)},
        {"running", running(1.7)},
        {"walking", walking(1.0)},
    };
    return ch;
}

// ---- Hen_Exp ----------------------------------------------------------------------------------

constexpr double kBigLine = 12;
const Color kFeather = hex(0xfffdf6);
draw::Style bg(Color c) { return ink(c, kBigLine); }

void bigLeg(draw::Canvas& c, double, double) {
    c.line({{0, -40}, {0, 26}}, kLegs.darker(0.3), 30);
    c.line({{0, -40}, {0, 26}}, kLegs, 16);
    c.line({{-22, 38}, {0, 26}, {22, 38}}, kLegs.darker(0.3), 12);
}
void bigTail(draw::Canvas& c, double, double) {
    const Color fan[] = {hex(0x2f9e5b), hex(0xf28c1f), hex(0xe8332f), hex(0xf28c1f), hex(0x2f9e5b)};
    for (int i = 0; i < 5; ++i) {
        c.push();
        // The feathers turn about a point 120 below the picture's centre, at angles -72, -36, 0,
        // 36 and 72. That point is at character y 300 (420 - 120), inside the body, whose top is
        // at 372, so the body covers the fan's root.
        c.translate(0, 120);
        c.rotate(-72 + 36 * i);
        c.ellipse(0, -130, 36, 90, bg(fan[i]));
        c.pop();
    }
}
void bigBody(draw::Canvas& c, double, double) {
    c.ellipse(0, 0, 190, 150, bg(kFeather).shine());
    c.ellipse(0, 40, 110, 80, draw::flat(hex(0xfff3dc)));
}
// Side is -1 for the left wing and 1 for the right and mirrors the x values. The painter keeps its
// own copy of it, because it is called long after this function has returned.
Paint bigWing(double side) {
    return [side](draw::Canvas& c, double, double) {
        c.blob({{side * 10, -76}, {side * 46, -30}, {side * 40, 40}, {side * 4, 78}, {-side * 38, 30}, {-side * 30, -50}},
               bg(kFeather.darker(0.06)), 0.5);
        c.curve({{-side * 10, 0}, {side * 6, 30}, {side * 20, 54}}, hex(0xd9cdb8), 6);
    };
}
void bigHead(draw::Canvas& c, double, double) {
    // Comb first so the head overlaps its base, then the wattle under the beak.
    c.circle(-46, -104, 32, bg(kComb));
    c.circle(0, -124, 38, bg(kComb));
    c.circle(46, -104, 32, bg(kComb));
    c.ellipse(0, 16, 112, 102, bg(kFeather));
    c.ellipse(0, 84, 22, 34, bg(kComb));
    c.ellipse(-70, 40, 20, 12, draw::flat(hex(0xff9c9c).withAlpha(0.8)));
    c.ellipse(70, 40, 20, 12, draw::flat(hex(0xff9c9c).withAlpha(0.8)));
}
void bigEyes(draw::Canvas& c, double, double) {
    for (double x : {-40.0, 40.0}) {
        c.ellipse(x, 0, 17, 23, ink(kEyeInk, 0));
        // The glint sits to the right of the pupil's centre in both eyes instead of being
        // mirrored, so both look lit from the same side.
        c.circle(x + 6, -8, 7, draw::flat(draw::kWhite));
    }
}
// The middle of the curve is at y 12, lower than its ends at -2, so the lids sag. The happy eyes
// turn this round, with the middle at -10 and the ends at 8.
void bigEyesClosed(draw::Canvas& c, double, double) {
    for (double x : {-40.0, 40.0}) c.curve({{x - 20, -2}, {x, 12}, {x + 20, -2}}, kEyeInk, 8);
}
void bigEyesHappy(draw::Canvas& c, double, double) {
    for (double x : {-40.0, 40.0}) c.curve({{x - 20, 8}, {x, -10}, {x + 20, 8}}, kEyeInk, 8);
}
void bigEyesSad(draw::Canvas& c, double, double) {
    for (double side : {-1.0, 1.0}) {
        double x = side * 40;
        c.ellipse(x, 6, 15, 18, ink(kEyeInk, 0));
        c.circle(x + 5, 0, 5, draw::flat(draw::kWhite));
        // Brows tilted up in the middle.
        c.line({{x - side * 22, -30}, {x + side * 16, -18}}, kEyeInk, 7);
    }
}
void beakShut(draw::Canvas& c, double, double) { c.polygon({{-26, -12}, {26, -12}, {0, 26}}, bg(kBeak)); }
// The mouth is painted between the two halves of the beak, so the lower half covers the bottom of
// it.
void beakOpen(draw::Canvas& c, double, double) {
    c.polygon({{-28, -20}, {28, -20}, {0, 4}}, bg(kBeak));
    c.ellipse(0, 12, 14, 8, draw::flat(hex(0xc7343a)));
    c.polygon({{-22, 12}, {22, 12}, {0, 30}}, bg(kBeak.darker(0.1)));
}

Character henExp() {
    Character ch;
    ch.name = "Hen_Exp";
    ch.width = 520;
    ch.height = 580;
    ch.density = 0.5;
    // The wing bones sit near the top of the wing pictures, so the wings turn about the shoulder.
    // The eyes and beak have bones of their own under the head, which lets them shift while still
    // following it.
    ch.bones = {
        {"root", ""},
        {"legL", "root", -56, 80, 0, 80},
        {"legR", "root", 56, 80, 0, 80},
        {"body", "root", 0, 80, 0, 200},
        {"tail", "body", 0, 260, 0, 120},
        {"wingL", "body", -170, 280, 0, 150},
        {"wingR", "body", 170, 280, 0, 150},
        {"head", "body", 0, 340, 0, 200},
        {"eyes", "head", 0, 470},
        {"beak", "head", 0, 420},
    };
    ch.slots = {
        {"tail", "tail", {{"henx_tail", 0, 420, 480, 340, bigTail}}},
        {"legL", "legL", {{"henx_leg_L", -56, 44, 70, 100, bigLeg}}},
        {"legR", "legR", {{"henx_leg_R", 56, 44, 70, 100, bigLeg}}},
        {"body", "body", {{"henx_body", 0, 222, 400, 320, bigBody}}},
        {"wingL", "wingL", {{"henx_wing_L", -192, 210, 120, 180, bigWing(-1)}}},
        {"wingR", "wingR", {{"henx_wing_R", 192, 210, 120, 180, bigWing(1)}}},
        {"head", "head", {{"henx_head", 0, 446, 260, 320, bigHead}}},
        {"eyes", "eyes", {{"henx_eyes", 0, 470, 140, 70, bigEyes},
                          {"henx_eyes_closed", 0, 470, 140, 70, bigEyesClosed},
                          {"henx_eyes_happy", 0, 470, 140, 70, bigEyesHappy},
                          {"henx_eyes_sad", 0, 470, 140, 80, bigEyesSad}}},
        {"beak", "beak", {{"henx_beak", 0, 420, 80, 70, beakShut}, {"henx_beak_open", 0, 420, 80, 70, beakOpen}}},
    };
    auto eb = [](double d, const std::string& open = "henx_eyes") {
        // Blinks from whatever face the animation wears and ends on the plain open eyes.
        Anim a = blink("eyes", open, "henx_eyes_closed", d);
        // The last key is the one blink puts at the end of the animation. With the sad eyes as the
        // open picture, the face stays sad up to that moment and then returns to the setup
        // picture.
        a.slots.back().keys.back().name = "henx_eyes";
        return a;
    };
    auto ideal = [](double d) {
        return pulse("body", d, 1, 1.02, 1.03) + swing("head", d, 1, 4) + swing("wingL", d, 1, 4) + swing("wingR", d, 1, -4) +
               swing("tail", d, 1, 3);
    };
    auto happy = [](double d) {
        // Negative angles turn clockwise, which lifts the hanging left wing outwards; the right
        // wing takes the opposite sign. Four nods against two hops make two flaps per hop. Moving
        // the root lifts the whole hen.
        return hop("root", d, 2, 0, 40) + nod("wingL", d, 4, -45) + nod("wingR", d, 4, 45) + swing("head", d, 2, 6) +
               pulse("body", d, 2, 1.04, 0.96);
    };
    auto sad = [](double d) {
        // The signs are the reverse of those in happy, so the wings draw inwards. The tail's ease
        // of 0.5 means d must be at least 1.0; at 1.6 the other parts hold their pose from 0.4 to
        // 1.2.
        return moveHold("head", d, 0, -26, 0.4) + turnHold("head", d, 8, 0.4) + turnHold("wingL", d, 12, 0.4) +
               turnHold("wingR", d, -12, 0.4) + scale("body", {{0, 1, 1}, {0.4, 1.02, 0.95}, {d - 0.4, 1.02, 0.95}, {d, 1, 1}}) +
               turnHold("tail", d, -6, 0.5);
    };
    auto laugh = [](double d) {
        // At d 1.33 the beak opens five times between 0.1 and 1.23, about 0.11 seconds open and as
        // long shut.
        return talk("beak", "henx_beak", "henx_beak_open", 0.1, d - 0.1, 5) + swing("body", d, 5, 3) + hop("head", d, 5, 0, 10) +
               nod("wingL", d, 2, -20) + nod("wingR", d, 2, 20);
    };
    // Head down to peck twice at the grain, then up again.
    auto headDown = [](double d) {
        // The last fixed key is at 1.0, so d must not be less. The eyes' 10 units come on top of
        // the head's movement, because their bone hangs on the head.
        return move("head", {{0, 0, 0}, {0.3, 0, -90}, {0.5, 0, -55}, {0.75, 0, -90}, {1.0, 0, -45}, {d, 0, 0}}) +
               move("eyes", {{0, 0, 0}, {0.3, 0, -10}, {1.0, 0, -10}, {d, 0, 0}}) + pulse("body", d, 1, 1.03, 0.95);
    };
    // Each slot may have one timeline per animation. That is why Sad_EB hands the sad eyes to the
    // blink instead of adding a swap, and why Happy_EB moves the beak and leaves the eyes to the
    // blink.
    ch.animations = {
        {"Ideal", ideal(1.33)},
        {"Ideal_EB", ideal(1.33) + eb(1.33)},
        {"Idle", ideal(1.33)},
        {"Happy", happy(1.33) + swap("eyes", "henx_eyes", "henx_eyes_happy", 0, 1.33)},
        {"Happy_EB", happy(1.33) + talk("beak", "henx_beak", "henx_beak_open", 0.2, 1.2, 2) + eb(1.33)},
        {"Sad", sad(1.6) + swap("eyes", "henx_eyes", "henx_eyes_sad", 0, 1.6)},
        {"Sad_EB", sad(1.6) + eb(1.6, "henx_eyes_sad")},
        {"Laugh", laugh(1.33) + swap("eyes", "henx_eyes", "henx_eyes_happy", 0, 1.33)},
        {"Head_Down", headDown(1.33)},
        {"Head_Down_EB", headDown(1.33) + eb(1.33)},
    };
    return ch;
}

// The names given here must equal the ch.name set by the builders, or addRecipes lists the
// character as failed. A builder's exception is caught there, so one hen's failure does not stop
// the other.
void provide(std::vector<assetgen::Recipe>& out) {
    addRecipes(out, "Little_hen", littleHen);
    addRecipes(out, "Hen_Exp", henExp);
}
}  // namespace

ASSETGEN_PROVIDER(provide);
