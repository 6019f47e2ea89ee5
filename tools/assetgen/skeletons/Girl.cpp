// The little farm girl in her four looks ("Girl_1" to "Girl_4"): same girl, other hair, dress and boots.
// She stands facing us, feet at the origin, about 350 units tall.
#include "skeletons/Rig.h"

#include <string>

namespace {
using namespace rig;
using draw::Color;
using draw::hex;

constexpr double kLine = 4.5;
const Color kSkin = hex(0xffd9b8), kCheek = hex(0xff8f8f), kMouth = hex(0xd8434b), kWhite = draw::kWhite;

// Everything that differs between the girls. Bones, picture names and animations are common to all
// looks, so another girl needs only another row in kLooks.
struct Look {
    const char* name;
    Color hair, dress, boots, bow;
    bool strawHat;
};
// The fields are filled by position, and four colours in a row would swap without a compile error:
// hair, dress, boots, bow.
const Look kLooks[] = {
    {"Girl_1", hex(0x8a4b22), hex(0xe8403a), hex(0x4a7bd0), hex(0xff4f7b), false},
    {"Girl_2", hex(0xf2c14e), hex(0x3d8bff), hex(0xe8403a), hex(0xff79c6), false},
    {"Girl_3", hex(0xd9682b), hex(0x45b649), hex(0xf3c623), hex(0xffe14d), true},
    {"Girl_4", hex(0x3b2a20), hex(0xa25bd6), hex(0x3fbf9f), hex(0xffa43b), false},
};

draw::Style in(Color c) { return ink(c, kLine); }

// A limb as a thick outlined stroke.
void limb(draw::Canvas& c, const std::vector<draw::Pt>& pts, Color col, double width) {
    // The wider ink stroke must come first; the coloured one on top leaves kLine of ink showing on
    // each side. A leg of width 16 gets 16 + 9 = 25 of ink, so 4.5 remains at either edge.
    c.line(pts, draw::kInk, width + 2 * kLine);
    c.line(pts, col, width);
}

// side points away from the body here, -1 for the left leg and 1 for the right, and moves only the
// boot's toe. The look is captured by value, so the painter does not depend on the caller's
// reference when it runs later.
Paint leg(const Look& l, double side) {
    return [l, side](draw::Canvas& c, double, double) {
        limb(c, {{0, -50}, {0, 14}}, kSkin, 16);
        // A rubber boot with its toe turned a little outwards.
        c.rect(-11, 4, 22, 34, 6, in(l.boots));
        c.ellipse(side * 4, 38, 16, 9, in(l.boots));
        // The cuff comes last because it overlaps the top of the boot, which starts at y 4.
        c.rect(-12, 2, 24, 8, 3, in(l.boots.lighter(0.35)));
    };
}

Paint dress(const Look& l) {
    return [l](draw::Canvas& c, double, double) {
        c.blob({{-30, -56}, {30, -56}, {46, -10}, {66, 48}, {0, 56}, {-66, 48}, {-46, -10}}, in(l.dress), 0.25);
        // Apron with a pocket, white collar, two buttons.
        c.blob({{-30, -4}, {30, -4}, {40, 44}, {0, 50}, {-40, 44}}, in(kWhite), 0.3);
        c.rect(-12, 12, 24, 18, 5, in(l.dress.lighter(0.5)));
        c.ellipse(-14, -54, 18, 9, in(kWhite));
        c.ellipse(14, -54, 18, 9, in(kWhite));
        c.circle(0, -34, 4, in(kWhite));
        c.circle(0, -20, 4, in(kWhite));
    };
}

// Unlike in leg() and pigtail(), side points towards the body: the left arm gets 1 and the right
// arm -1. The shoulder leans inwards by 5 and the hand outwards by about 4.
Paint arm(const Look& l, double side) {
    return [l, side](draw::Canvas& c, double, double) {
        limb(c, {{side * 5, -30}, {-side * 3, 30}}, kSkin, 13);
        c.circle(-side * 4, 34, 9, in(kSkin));
        // The sleeve is painted last to cover the upper end of the bare arm, so that it seems to
        // come out of the dress.
        c.circle(side * 5, -32, 14, in(l.dress));
    };
}

void hairCap(draw::Canvas& c, const Look& l) {
    c.ellipse(0, 2, 70, 66, in(l.hair));
}

Paint head(const Look& l) {
    return [l](draw::Canvas& c, double, double) {
        // The hair goes behind the face: the cap is 70 by 66 and the face has a radius of 58, so a
        // rim of hair stays visible round it. The fringe is then laid over the face.
        hairCap(c, l);
        c.circle(0, 14, 58, in(kSkin));
        c.ellipse(-34, 34, 11, 7, draw::flat(kCheek.withAlpha(0.75)));
        c.ellipse(34, 34, 11, 7, draw::flat(kCheek.withAlpha(0.75)));
        c.ellipse(0, 26, 5, 4, draw::flat(hex(0xf2a98a)));
        // Fringe over the forehead.
        c.blob({{-62, 6}, {-56, -36}, {-20, -60}, {24, -60}, {58, -36}, {64, 6}, {40, -18}, {14, -10}, {-10, -22}, {-38, -12}},
               in(l.hair), 0.45);
        // The hat lies over the fringe. Its crown reaches y -86, beyond the 75 that a 150 high
        // picture has above its centre, so build() makes the head 180 high for this look. The
        // centre stays at 272, so the face keeps its place.
        if (l.strawHat) {
            c.ellipse(0, -46, 84, 16, in(hex(0xf1d27a)));
            c.blob({{-44, -48}, {-38, -78}, {0, -86}, {38, -78}, {44, -48}}, in(hex(0xf1d27a)), 0.4);
            c.rect(-44, -58, 88, 10, 3, in(hex(0xe8403a)));
        }
    };
}

// side points away from the head, -1 on the left and 1 on the right. Only the hair and its strand
// are rotated; pop() comes before the bow, which therefore stays upright.
Paint pigtail(const Look& l, double side) {
    return [l, side](draw::Canvas& c, double, double) {
        c.push();
        c.rotate(side * 18);
        c.ellipse(-side * 2, 8, 18, 30, in(l.hair));
        c.curve({{-side * 6, -6}, {0, 10}, {-side * 4, 26}}, l.hair.darker(0.35), 3);
        c.pop();
        // A bow where the pigtail meets the head.
        c.polygon({{side * 14, -26}, {side * 2, -36}, {side * 2, -16}}, in(l.bow));
        c.polygon({{side * 14, -26}, {side * 26, -36}, {side * 26, -16}}, in(l.bow));
        c.circle(side * 14, -26, 5, in(l.bow.lighter(0.3)));
    };
}

// What she holds at work: a ripe tomato, a bunch of wheat.
void tomatoProp(draw::Canvas& c, double, double) {
    c.circle(0, 3, 14, in(hex(0xe8332f)));
    c.circle(-5, -2, 4, draw::flat(hex(0xff8a80)));
    c.star(0, -10, 9, 4, 5, in(hex(0x3fa34d)).width(2));
}
// The stalks are rotated about the picture's centre, so they cross there and fan out above and
// below. The red band is painted after the loop to lie over all three.
void wheatProp(draw::Canvas& c, double, double) {
    for (double a : {-14.0, 0.0, 14.0}) {
        c.push();
        c.rotate(a);
        c.line({{0, 40}, {0, -14}}, hex(0xc99a2e), 4);
        // Four pairs of grains, from y -18 up to -42. With a radius of 6 the top pair ends near
        // -48, just inside the 50 that the 100 high picture offers, so a fifth pair would not fit.
        for (int i = 0; i < 4; ++i) {
            c.ellipse(-4, -18 - i * 8.0, 3.5, 6, in(hex(0xf2c14e)).width(2));
            c.ellipse(4, -18 - i * 8.0, 3.5, 6, in(hex(0xf2c14e)).width(2));
        }
        c.pop();
    }
    c.rect(-9, 10, 18, 8, 3, in(hex(0xe8403a)).width(2.5));
}

void eyesOpen(draw::Canvas& c, double, double) {
    for (double x : {-22.0, 22.0}) {
        c.ellipse(x, 0, 8.5, 11.5, ink(hex(0x3a2418), 0));
        c.circle(x + 3, -4, 3.5, draw::flat(kWhite));
    }
}
void eyesClosed(draw::Canvas& c, double, double) {
    for (double x : {-22.0, 22.0}) c.curve({{x - 10, -1}, {x, 6}, {x + 10, -1}}, hex(0x3a2418), 4);
}
// Angles run clockwise from the right because y points downwards, so 25 to 155 is the lower part
// of the circle and gives a smile.
void mouthSmile(draw::Canvas& c, double, double) { c.arc(0, -8, 14, 25, 155, ink(kMouth, 4)); }
void mouthGrin(draw::Canvas& c, double, double) {
    c.arc(0, -6, 15, 0, 180, in(kMouth));
    c.ellipse(0, 4, 7, 3.5, draw::flat(hex(0xff9aa5)));
}
void mouthOpen(draw::Canvas& c, double, double) {
    c.ellipse(0, 0, 9, 11, in(kMouth));
    c.ellipse(0, 5, 5, 3, draw::flat(hex(0xff9aa5)));
}

// The animation table every girl shares. Happy ones show the open grin, _EB ones blink as well.
std::vector<std::pair<std::string, Anim>> girlAnimations() {
    // Keys the mouth slot for the whole duration. It must not be added to hello(), which already
    // drives that slot through talk().
    auto grin = [](double d) { return swap("mouth", "girl_mouth", "girl_grin", 0, d); };
    auto eb = [](double d, int times = 1) { return blink("eyes", "girl_eyes", "girl_eyes_closed", d, times); };
    auto breathe = [](double d) {
        return pulse("body", d, 1, 1.0, 1.025) + swing("head", d, 1, 3) + swing("armL", d, 1, 4) +
               swing("armR", d, 1, -4) + swing("pigtailL", d, 1, 5) + swing("pigtailR", d, 1, -5);
    };
    // The sign of deg chooses the side: 14 turns the head left and moves the eyes by -8, while -14
    // does the reverse. The rest is scaled from deg, so 14 gives the pigtails 8.4 and the body
    // 2.1.
    auto look = [](double d, double deg) {
        return turnHold("head", d, deg, 0.35) + moveHold("eyes", d, deg > 0 ? -8 : 8, 1, 0.3) +
               swing("pigtailL", d, 1, deg * 0.6) + swing("pigtailR", d, 1, deg * 0.6) + swing("body", d, 1, deg * 0.15);
    };
    auto down = [](double d) {
        return moveHold("eyes", d, 0, -7, 0.4) + moveHold("head", d, 0, -6, 0.4) + pulse("body", d, 1, 1.0, 0.97) +
               swing("head", d, 2, 3) + swing("armL", d, 1, 3) + swing("armR", d, 1, -3);
    };
    auto hello = [](double d) {
        // The arm goes up to 140 and waves between 140 and 112. The last fixed key is at 2.2, so d
        // must be larger; the table uses 2.53.
        return rot("armR", {{0, 0}, {0.4, 140}, {0.7, 112}, {1.0, 140}, {1.3, 112}, {1.6, 140}, {1.9, 112}, {2.2, 120}, {d, 0}}) +
               swing("head", d, 1, -6) + hop("root", d, 1, 0, 8) + talk("mouth", "girl_mouth", "girl_open", 0.45, 1.65, 3);
    };
    auto armsUp = [](double d, double jump) {
        // Positive angles turn anticlockwise, so the right arm rises outwards with 125 and the
        // left one needs -125. The hop is on the root, which carries the whole figure.
        return turnHold("armL", d, -125, 0.35) + turnHold("armR", d, 125, 0.35) + moveHold("eyes", d, 0, 6, 0.3) +
               hop("root", d, 2, 0, jump) + swing("pigtailL", d, 2, 12) + swing("pigtailR", d, 2, -12);
    };
    auto dance = [](double d) {
        // The arms take turns: the left one is up at 0.5 and down again by 1.0, when the right one
        // starts, to peak at 1.5. So d must be above 1.5.
        return swing("body", d, 2, 7) + sway("root", d, 1, 8, 0) + swing("head", d, 2, -6) +
               rot("armL", {{0, 0}, {0.5, -120}, {1.0, 0}, {d, 0}}) + rot("armR", {{0, 0}, {1.0, 0}, {1.5, 120}, {d, 0}}) +
               swing("pigtailL", d, 2, 14) + swing("pigtailR", d, 2, 14);
    };
    auto cheer = [](double d) {
        return hop("root", d, 2, 0, 40) + nod("armL", d, 2, -130) + nod("armR", d, 2, 130) +
               swing("pigtailL", d, 2, 16) + swing("pigtailR", d, 2, -16) + pulse("body", d, 2, 1.03, 0.96);
    };
    auto calmSway = [](double d) {
        return swing("body", d, 1, 6) + swing("head", d, 1, 7) + swing("armL", d, 1, -15) + swing("armR", d, 1, -15) +
               swing("pigtailL", d, 1, 10) + swing("pigtailR", d, 1, 10);
    };
    // Swinging a scythe through the wheat: both arms sweep together, the body follows.
    auto wheat = [](double d) {
        // Both arms have keys at the same times and move the same way, the right from 70 to -20
        // while the left goes from 30 to -40. The wheat is shown from the start and taken away at
        // d, so it does not stay in her hand for the next animation.
        return rot("armR", {{0, 0}, {0.5, 70}, {1.0, -20}, {1.5, 70}, {d, 0}}) +
               rot("armL", {{0, 0}, {0.5, 30}, {1.0, -40}, {1.5, 30}, {d, 0}}) + swing("body", d, 2, -6) +
               show("prop", {{0, "girl_wheat"}, {d, std::nullopt}}) +
               swing("head", d, 2, 4);
    };
    // Bending to a tomato plant and holding the tomato up.
    auto tomato = [](double d) {
        // The bend is made by squashing the body to 0.94 and lowering the head, with no turn of
        // the body. The tomato appears at 0.9, while the arm is still low, and then rises with it
        // until 1.3. The empty key at 0 keeps the hand free before the picking.
        return rot("armR", {{0, 0}, {0.5, 35}, {0.9, 35}, {1.3, 120}, {1.7, 120}, {d, 0}}) +
               show("prop", {{0, std::nullopt}, {0.9, "girl_tomato"}, {d, std::nullopt}}) +
               move("head", {{0, 0, 0}, {0.5, 0, -8}, {0.9, 0, -8}, {1.3, 0, 2}, {d, 0, 0}}) +
               moveHold("eyes", d, 5, -3, 0.5) + scale("body", {{0, 1, 1}, {0.5, 1, 0.94}, {0.9, 1, 0.94}, {1.3, 1, 1.02}, {d, 1, 1}});
    };
    // Each row adds parts that were made with the same duration; keep these equal when changing
    // one, or a blink or grin would end at another time than the movement.
    return {
        {"Ideal_Normal", breathe(2.0)},
        {"Ideal_Normal_EB", breathe(2.0) + eb(2.0)},
        {"Ideal_Happy", breathe(2.0) + hop("root", 2.0, 2, 0, 10) + grin(2.0)},
        {"Looking_Left_Happy_Normal", look(1.66, 14)},
        {"Looking_Left_Happy_EB", look(1.66, 14) + grin(1.66) + eb(1.66)},
        {"Looking_Right_Happy", look(1.66, -14) + grin(1.66)},
        {"Looking_Right_Happy_EB", look(1.66, -14) + grin(1.66) + eb(1.66)},
        {"Down_Normal", down(2.0)},
        {"Down_Happy", down(2.0) + grin(2.0)},
        {"Hello_Happy_EB", hello(2.53) + eb(2.53)},
        {"Up_Happy", armsUp(2.0, 22) + grin(2.0)},
        {"Up_Happy_EB", armsUp(2.0, 22) + grin(2.0) + eb(2.0)},
        {"Extra_EB", dance(2.0) + grin(2.0) + eb(2.0)},
        {"Fully_Happy", cheer(2.0) + grin(2.0)},
        {"Fully_Normal_EB", calmSway(2.0) + eb(2.0, 2)},
        {"Wheat", wheat(2.0) + grin(2.0)},
        {"Wheat_EB", wheat(2.0) + grin(2.0) + eb(2.0)},
        {"Tomato", tomato(2.0) + grin(2.0)},
        {"Tomato_EB", tomato(2.0) + grin(2.0) + eb(2.0)},
    };
}

// Only the painters, the name and the head's height depend on the look. The skeleton stays the
// same, which is what lets one animation table drive all the girls.
Character build(const Look& l) {
    Character ch;
    ch.name = l.name;
    ch.width = 200;
    ch.height = 360;
    ch.density = 1.25;
    ch.bones = {
        {"root", ""},
        {"legL", "root", -18, 100, 0, 100},
        {"legR", "root", 18, 100, 0, 100},
        {"body", "root", 0, 100, 0, 110},
        {"armL", "body", -42, 200, 0, 80},
        {"armR", "body", 42, 200, 0, 80},
        {"head", "body", 0, 208, 0, 120},
        {"pigtailL", "head", -58, 292, 0, 50},
        {"pigtailR", "head", 58, 292, 0, 50},
        {"eyes", "head", 0, 274},
        {"mouth", "head", 0, 240},
    };
    // Back to front: pigtails behind the head, and the dress over the legs, whose upper ends at y
    // 102 are hidden by a hem that reaches down to 96. The prop comes last and hangs on armR,
    // close to the hand at about (54, 128), so it follows the arm without keys of its own.
    ch.slots = {
        {"pigtailL", "pigtailL", {{"girl_pigtail_L", -72, 268, 52, 84, pigtail(l, -1)}}},
        {"pigtailR", "pigtailR", {{"girl_pigtail_R", 72, 268, 52, 84, pigtail(l, 1)}}},
        {"legL", "legL", {{"girl_leg_L", -18, 52, 46, 110, leg(l, -1)}}},
        {"legR", "legR", {{"girl_leg_R", 18, 52, 46, 110, leg(l, 1)}}},
        {"body", "body", {{"girl_dress", 0, 152, 146, 124, dress(l)}}},
        {"armL", "armL", {{"girl_arm_L", -50, 162, 46, 96, arm(l, 1)}}},
        {"armR", "armR", {{"girl_arm_R", 50, 162, 46, 96, arm(l, -1)}}},
        {"head", "head", {{"girl_head", 0, 272, 180, l.strawHat ? 180.0 : 150.0, head(l)}}},
        {"eyes", "eyes", {{"girl_eyes", 0, 274, 76, 32, eyesOpen}, {"girl_eyes_closed", 0, 274, 76, 32, eyesClosed}}},
        {"mouth", "mouth", {{"girl_mouth", 0, 240, 44, 30, mouthSmile},
                            {"girl_grin", 0, 240, 44, 30, mouthGrin},
                            {"girl_open", 0, 240, 44, 30, mouthOpen}}},
        {"prop", "armR", {{"girl_tomato", 56, 118, 36, 40, tomatoProp}, {"girl_wheat", 58, 150, 52, 100, wheatProp}}, true},
    };
    // These animations find bones, slots and pictures by name, so renaming one above means
    // renaming it in girlAnimations() too.
    ch.animations = girlAnimations();
    return ch;
}

void provide(std::vector<assetgen::Recipe>& out) {
    // The lambda holds a reference to an element of kLooks, which lives as long as the program, so
    // it stays valid after the loop. Looping over copies would leave it dangling if it were called
    // later.
    for (const Look& l : kLooks) addRecipes(out, l.name, [&l] { return build(l); });
}
}  // namespace

ASSETGEN_PROVIDER(provide);
