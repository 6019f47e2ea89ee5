// The sheep shearing meadow: the sheep assembled from body, legs, face and its features, the wool
// the child shaves off, the clipper, and the meadow around them (girl, house, trees, sky).
//
// The screen places the parts in design points (y up); the sizes and in-picture positions below
// follow from those placements, so the parts meet: the face is 220×250 with its eye holes where the
// eye whites go, the wool pictures are made from the very dots the shearing counts.
#include <cairo.h>

#include <cmath>

#include "draw/Draw.h"

namespace {
using namespace draw;

const Color kFaceSkin = hex(0xf6dcc3);
const Color kLegSkin = hex(0xe9c7a6);
const Color kWool = hex(0xfdfbf5);
const Color kShornBody = hex(0xf4e6d4);

// Face picture and the feature positions inside it (image pixels, y down), from the face-relative
// placements of the screen: (w/2 − 60, h/2 + 57) and so on, with w = 220, h = 250.
constexpr int kFaceW = 220, kFaceH = 250;
constexpr Pt kEyeL = {kFaceW / 2.0 - 60, kFaceH / 2.0 - 57};
constexpr Pt kEyeR = {kFaceW / 2.0 + 37, kFaceH / 2.0 - 35};
constexpr double kHoleRx = 23, kHoleRy = 29;

// The wool dots in design points, dot n at (X, Y − 120): 1..96 body, 97..106 head.
constexpr Pt kDots[106] = {
    {261.35, 558.61}, {288.26, 589.58}, {326.20, 608.55}, {362.19, 617.55}, {401.10, 609.52}, {431.10, 584.55},
    {447.15, 546.61}, {435.15, 514.68}, {455.09, 608.55}, {495.95, 609.52}, {533.89, 625.49}, {577.82, 635.46},
    {616.73, 643.49}, {634.73, 659.46}, {659.70, 638.46}, {688.72, 615.52}, {719.69, 591.52}, {749.52, 564.61},
    {779.51, 535.67}, {814.53, 524.65}, {832.53, 495.71}, {813.56, 461.82}, {785.51, 439.85}, {765.57, 406.86},
    {778.54, 377.92}, {750.65, 359.92}, {725.68, 335.04}, {686.77, 348.01}, {657.75, 343.95}, {621.76, 349.95},
    {584.96, 357.98}, {547.02, 354.98}, {515.08, 346.95}, {478.12, 354.98}, {443.10, 368.92}, {423.15, 388.94},
    {434.18, 420.88}, {467.09, 402.89}, {493.03, 382.95}, {506.97, 416.83}, {529.02, 386.92}, {538.91, 441.80},
    {552.86, 411.89}, {572.96, 383.92}, {611.87, 391.94}, {648.84, 381.89}, {687.75, 379.95}, {720.66, 374.92},
    {742.71, 403.86}, {744.65, 442.85}, {766.54, 474.79}, {793.45, 494.73}, {756.65, 503.73}, {736.55, 530.64},
    {708.66, 549.61}, {679.64, 575.55}, {650.78, 596.55}, {621.76, 614.55}, {587.88, 596.55}, {564.85, 594.52},
    {532.91, 584.55}, {498.06, 570.61}, {471.95, 574.58}, {480.06, 536.64}, {468.06, 502.68}, {506.97, 512.73},
    {524.97, 541.67}, {556.91, 552.61}, {589.82, 559.58}, {618.84, 570.61}, {653.70, 552.61}, {683.69, 531.70},
    {708.66, 501.70}, {727.63, 476.74}, {711.74, 442.85}, {704.77, 412.86}, {667.80, 416.83}, {678.67, 441.80},
    {684.67, 465.79}, {671.70, 489.71}, {646.73, 509.73}, {618.84, 526.67}, {576.85, 519.70}, {560.96, 507.70},
    {542.97, 494.73}, {543.94, 466.77}, {574.91, 475.76}, {599.87, 493.76}, {627.76, 473.74}, {647.70, 465.79},
    {641.86, 426.88}, {607.82, 420.88}, {582.85, 420.88}, {566.96, 440.83}, {591.93, 450.80}, {614.79, 453.80},
    {289.40, 541.67}, {325.23, 541.67}, {358.14, 540.62}, {383.11, 533.64}, {405.16, 528.70}, {415.05, 551.64},
    {390.08, 565.58}, {370.14, 584.55}, {346.14, 570.61}, {313.23, 573.61},
};

// One outlined union of circles, one per dot (dots first..last, the dot's n picks its radius),
// filled with `colour`. `toImage` maps a design point to the picture.
template <class Map, class Radius>
void dotUnion(Canvas& c, int first, int last, Map toImage, Radius radius, const Color& colour) {
    cairo_t* cr = c.cr();
    auto circles = [&](double grow) {
        cairo_new_path(cr);
        for (int n = first; n <= last; ++n) {
            Pt d = kDots[n - 1];
            Pt p = toImage({d.x, d.y - 120});
            cairo_new_sub_path(cr);
            cairo_arc(cr, p.x, p.y, radius(n) + grow, 0, 6.2832);
        }
    };
    circles(3);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
    cairo_fill(cr);
    circles(0);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, 1);
    cairo_fill(cr);
}

// Fleece: a puff round every dot, so every dot sits on wool.
template <class Map>
void fleece(Canvas& c, int first, int last, double r, Map toImage) {
    dotUnion(c, first, last, toImage, [r](int n) { return r * (0.9 + 0.2 * std::sin(n * 2.3)); }, kWool);
    cairo_t* cr = c.cr();
    // Curls and a soft grey shade on the lower half of each puff.
    for (int n = first; n <= last; ++n) {
        Pt d = kDots[n - 1];
        Pt p = toImage({d.x, d.y - 120});
        cairo_new_path(cr);
        cairo_arc(cr, p.x + 4, p.y + 4, r * 0.45, 0.3, 2.6);
        cairo_set_source_rgba(cr, 0.75, 0.72, 0.68, 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

void bodyWool(Canvas& c) {
    // Picture centred on design (620, 420).
    fleece(c, 1, 96, 40, [&](Pt d) { return Pt{c.width() / 2.0 + d.x - 620, c.height() / 2.0 - (d.y - 420)}; });
}

void headWool(Canvas& c) {
    // Placed at design (w/2 + 270, h/2 + 400) = (380, 525), turned 10 degrees clockwise.
    const double a = 10 * 3.14159265 / 180, ca = std::cos(a), sa = std::sin(a);
    fleece(c, 97, 106, 30, [&](Pt d) {
        double dx = d.x - 380, dy = d.y - 525;
        double lx = dx * ca - dy * sa, ly = dx * sa + dy * ca;
        return Pt{c.width() / 2.0 + lx, c.height() / 2.0 - ly};
    });
}

// The shorn body has the fleece's own outline, a little inside it, so wherever the clipper takes
// the wool off there is sheep underneath. Picture centred on design (570, 360), where the body sits.
void sheepBody(Canvas& c) {
    double w = c.width(), h = c.height();
    auto toImage = [&](Pt d) { return Pt{w / 2.0 + d.x - 570, h / 2.0 - (d.y - 360)}; };
    // Little tail on the right, behind the body.
    Pt tail = toImage({860, 400});
    c.circle(tail.x, tail.y, 24, fill(kShornBody));
    dotUnion(c, 1, 96, toImage, [](int) { return 34.0; }, kShornBody);
    // Short stubble where the fleece was.
    for (int n = 1; n <= 96; n += 3) {
        Pt p = toImage({kDots[n - 1].x, kDots[n - 1].y - 120});
        c.curve({{p.x - 6, p.y}, {p.x, p.y - 5}, {p.x + 6, p.y}}, kShornBody.darker(0.15), 3);
    }
}

void sheepLeg(Canvas& c, bool far) {
    double w = c.width(), h = c.height();
    Color skin = far ? kLegSkin.darker(0.12) : kLegSkin;
    // The leg is drawn over the body, so its top fades out: on a shorn sheep it grows out of the belly
    // instead of showing a rounded end there.
    cairo_t* cr = c.cr();
    cairo_push_group(cr);
    c.rect(w / 2 - 16, 6, 32, h - 36, 16, fill(skin));
    // Knee crease and hoof.
    c.curve({{w / 2 - 8, h * 0.5}, {w / 2, h * 0.53}, {w / 2 + 8, h * 0.5}}, skin.darker(0.3), 3);
    c.rect(w / 2 - 21, h - 40, 42, 34, 10, fill(hex(0x4a3426)));
    c.line({{w / 2, h - 30}, {w / 2, h - 10}}, hex(0x2b1d14), 3);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, h * 0.45);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
}

void sheepFace(Canvas& c) {
    double w = kFaceW, h = kFaceH;
    // Head seen three-quarters, looking left: wide forehead, snout at the lower left.
    c.blob({{120, 8}, {190, 30}, {212, 105}, {192, 190}, {120, 240}, {50, 236}, {12, 185}, {8, 110}, {30, 35}},
           fill(kFaceSkin, 5));
    // Snout patch and rosy cheeks.
    c.ellipse(78, 160, 56, 44, flat(kFaceSkin.lighter(0.35)));
    c.circle(150, 160, 18, flat(hex(0xff9a9a, 0.55)));
    c.circle(22, 150, 12, flat(hex(0xff9a9a, 0.55)));
    // Eye holes: the eye whites and eyeballs show through them from behind.
    cairo_t* cr = c.cr();
    for (Pt e : {kEyeL, kEyeR}) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        c.ellipse(e.x, e.y, kHoleRx, kHoleRy, flat(kWhite));
        cairo_restore(cr);
        c.ellipse(e.x, e.y, kHoleRx, kHoleRy, stroke(kInk, 4));
    }
    (void)w;
    (void)h;
}

void eyeWhite(Canvas& c) { c.ellipse(c.width() / 2.0, c.height() / 2.0, kHoleRx + 3, kHoleRy + 3, fill(kWhite, 3)); }

void eyeBall(Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    c.ellipse(cx, cy, 12, 15, fill(hex(0x3b2a20), 0));
    c.circle(cx - 4, cy - 6, 4.5, flat(kWhite));
    c.circle(cx + 4, cy + 5, 2, flat(kWhite.withAlpha(0.8)));
}

// Eyelid frame `k` of 0..3: 0 open (lashes only), 3 shut. The picture hangs from its top edge,
// `lidTop` pixels above the eye centre.
void eyelid(Canvas& c, int k, double lidTop) {
    double cx = c.width() / 2.0, cy = lidTop + 2;
    double rx = kHoleRx + 3, ry = kHoleRy + 3;
    double edge = cy - ry + (2 * ry) * (k / 3.0);
    cairo_t* cr = c.cr();
    if (k > 0) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx + 1, ry + 1);
        cairo_arc(cr, 0, 0, 1, 0, 6.2832);
        cairo_restore(cr);
        cairo_clip(cr);
        c.rect(0, 0, c.width(), edge, 0, flat(kFaceSkin.darker(0.05)));
        cairo_restore(cr);
        c.ellipse(cx, cy, rx, ry, stroke(kInk, 3));
    }
    // The lid's lower edge with three lashes.
    double half = rx * std::sqrt(std::max(0.0, 1 - std::pow((edge - cy) / ry, 2)));
    if (k == 0) half = rx * 0.8, edge = cy - ry + 2;
    c.curve({{cx - half, edge}, {cx, edge + (k == 3 ? 4 : 2)}, {cx + half, edge}}, kInk, 4);
    for (int i = -1; i <= 1; ++i) {
        double x = cx + i * half * 0.55;
        c.line({{x, edge}, {x + i * 4 - 2, edge - 9}}, kInk, 3);
    }
}

void ear(Canvas& c, bool left) {
    double w = c.width(), h = c.height();
    double ang = left ? 195 : -15;
    double x = left ? w - 8 : 8;
    c.leaf(x, h / 2, w - 16, h * 0.8, ang, fill(kFaceSkin), false);
    c.leaf(x + (left ? -8 : 8), h / 2, w - 34, h * 0.42, ang, flat(hex(0xffb3b3)), false);
}

void nose(Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    c.blob({{cx - 20, cy - 9}, {cx + 20, cy - 9}, {cx + 6, cy + 12}, {cx - 6, cy + 12}}, fill(hex(0xe57c8a), 3).shine());
}

// Lips, drawn large (the screen shows them at half size): 1 happy, 2 calm, 3 puzzled.
void lips(Canvas& c, int kind) {
    double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    Color mouth = hex(0xa3323f);
    if (kind == 1) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 44, cy - 12);
        cairo_curve_to(cr, cx - 30, cy + 30, cx + 30, cy + 30, cx + 44, cy - 12);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, mouth.r, mouth.g, mouth.b, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        c.ellipse(cx, cy + 12, 16, 7, flat(hex(0xff7f8f)));
    } else if (kind == 2) {
        c.curve({{cx - 38, cy - 4}, {cx, cy + 12}, {cx + 38, cy - 4}}, kInk, 7);
    } else {
        c.curve({{cx - 40, cy + 4}, {cx - 20, cy - 8}, {cx, cy + 6}, {cx + 20, cy - 8}, {cx + 40, cy + 4}}, kInk, 7);
        c.ellipse(cx + 30, cy - 16, 5, 7, flat(hex(0x7fc8ff)));
    }
}

// Electric clipper: handle at the grip point (85 % across, 30 % up), cutting head up and to the left
// where the screen's erasing brush sits (120 left and 92 up from the grip).
void shaver(Canvas& c, int frame) {
    const Pt grip = {153, 112}, head = {33, 20};
    double ang = std::atan2(head.y - grip.y, head.x - grip.x) * 180 / 3.14159265;
    double len = std::hypot(head.x - grip.x, head.y - grip.y);
    double jig = (frame == 2) ? 2 : (frame == 3) ? -2 : 0;
    c.push();
    c.translate(grip.x + jig, grip.y);
    c.rotate(ang);
    // Body from behind the grip to the head.
    c.rect(-30, -24, len + 12, 48, 24, fill(hex(0x3d8bfd)).shine());
    c.rect(len * 0.25, -10, 34, 20, 10, fill(hex(0xffd23f), 3));  // switch
    c.circle(-8, 0, 7, fill(hex(0xff5252), 3));                    // power light
    // Blade head across the end, with teeth.
    c.rect(len - 18, -34, 26, 68, 8, fill(hex(0xc9d1d9)));
    for (int i = 0; i < 6; ++i) {
        double y = -28 + i * 11 + jig;
        c.line({{len + 8, y}, {len + 18, y}}, hex(0x6b7785), 5);
    }
    c.pop();
    if (frame > 1) {
        // Buzz lines.
        for (int i = 0; i < 3; ++i) {
            double off = 10 + i * 9 + (frame == 3 ? 4 : 0);
            c.curve({{head.x - off + 20, head.y + 50 + i * 6}, {head.x - off + 10, head.y + 44 + i * 6}}, kInk, 2.5);
        }
    }
}

void meadowSky(Canvas& c) {
    c.verticalGradient(0, c.height(), hex(0x4fb3ff), hex(0xc9ecff));
    c.radialGlow(c.width() - 150, 110, 120, hex(0xfff6a0, 0.9), hex(0xfff6a0, 0));
    c.circle(c.width() - 150, 110, 56, fill(hex(0xffd23f), 5).shine());
}

void meadowGround(Canvas& c) {
    double w = c.width(), h = c.height();
    // Far hills, a fence line, then the near meadow (design y 0..430, so the image from y 338 down).
    c.blob({{-60, h}, {-60, 330}, {w * 0.25, 260}, {w * 0.55, 320}, {w * 0.8, 250}, {w + 60, 300}, {w + 60, h}},
           fill(hex(0x8fd46b)), 0.4);
    for (double x = 470; x < w; x += 70) c.rect(x, 300, 14, 60, 4, fill(hex(0xc98b52), 3));
    c.rect(450, 314, w - 450 + 10, 12, 4, fill(hex(0xc98b52), 3));
    c.rect(450, 340, w - 450 + 10, 12, 4, fill(hex(0xc98b52), 3));
    c.grassStrip(350, hex(0x6cc24a), 16);
    const Color petals[] = {hex(0xff6fa8), hex(0xffffff), hex(0xffd23f), hex(0xb57bff)};
    for (int i = 0; i < 22; ++i) {
        double x = std::fmod(37 + i * 211.0, w), y = 400 + std::fmod(i * 83.0, h - 420);
        flower(c, x, y, 11 + (i % 3) * 2, petals[i % 4]);
    }
    for (int i = 0; i < 40; ++i) {
        double x = std::fmod(i * 151.0, w), y = 380 + std::fmod(i * 67.0, h - 390);
        c.line({{x, y}, {x - 4, y - 12}}, hex(0x3f8f2f), 3);
        c.line({{x + 6, y}, {x + 9, y - 10}}, hex(0x3f8f2f), 3);
    }
}

void sheepHouse(Canvas& c) { house(c, 30, 150, c.width() - 60, c.height() - 160, hex(0xf4d58d), hex(0xd9453b)); }

void sheepPictures(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("SHEEP_VIEW_sky_ipad.png", 1024, 768, meadowSky));
    out.push_back(picture("SHEEP_VIEW_sky_iphon.png", 1112, 768, meadowSky));
    // The screens put the meadow at (511, 385): two points more on every side cover the screen's
    // last row and column too.
    out.push_back(picture("SHEEP_VIEW_bg_ipad.png", 1028, 772, meadowGround));
    out.push_back(picture("SHEEP_VIEW_bg_iphon.png", 1116, 772, meadowGround));
    out.push_back(picture("SHEEP_VIEW_house.png", 280, 330, sheepHouse));
    out.push_back(picture("SHEEP_VIEW_tree01.png", 260, 340, [](Canvas& c) { tree(c, 130, 335, 330, hex(0x4cae4c), true); }));
    out.push_back(picture("SHEEP_VIEW_tree02.png", 240, 320, [](Canvas& c) { tree(c, 120, 315, 310, hex(0x5cc35a)); }));
    // The girl stands in the left part of her picture, in front of her house: the sheep's face
    // (its left edge about 225 points from the screen's left) never hides hers.
    out.push_back(picture("SHEEP_VIEW_gril.png", 420, 420, [](Canvas& c) {
        girl(c, 96, 414, 372);
        // A basket for the wool at her feet.
        c.polygon({{150, 360}, {236, 360}, {224, 414}, {162, 414}}, fill(hex(0xc98b52), 4));
        for (int i = 1; i < 4; ++i) c.line({{150 + i * 21.5, 362}, {162 + i * 15.5, 412}}, hex(0x8b5a2b), 3);
        c.cloud(193, 352, 70, 30, fill(hex(0xfdfbf5), 3));
    }));
    out.push_back(picture("SHEEP_VIEW_Sheep_body.png", 720, 460, sheepBody));
    out.push_back(picture("SHEEP_VIEW_body_hair.png", 800, 480, bodyWool));
    out.push_back(picture("SHEEP_VIEW_head_hair.png", 260, 320, headWool));
    out.push_back(picture("SHEEP_VIEW_Sheep_Face.png", kFaceW, kFaceH, sheepFace));
    out.push_back(picture("SHEEP_VIEW_Sheep_eye_white_L.png", 56, 68, eyeWhite));
    out.push_back(picture("SHEEP_VIEW_Sheep_eye_white_R.png", 56, 68, eyeWhite));
    out.push_back(picture("SHEEP_VIEW_Sheep_eye_ball_L.png", 30, 34, eyeBall));
    out.push_back(picture("SHEEP_VIEW_Sheep_eye_ball_R.png", 30, 34, eyeBall));
    // Lid tops: left 32 above its eye centre (89 − 57), right 38 (73 − 35).
    for (int k = 0; k <= 3; ++k) {
        out.push_back(picture("SHEEP_VIEW_eye_L_" + std::to_string(k) + ".png", 64, 74,
                              [k](Canvas& c) { eyelid(c, k, 32); }));
        out.push_back(picture("SHEEP_VIEW_eye_R_" + std::to_string(k) + ".png", 64, 80,
                              [k](Canvas& c) { eyelid(c, k, 38); }));
    }
    out.push_back(picture("SHEEP_VIEW_Sheep_nose.png", 50, 36, nose));
    for (int k = 1; k <= 3; ++k)
        out.push_back(picture("SHEEP_VIEW_Sheep_" + std::to_string(k) + "_lips.png", 120, 70, [k](Canvas& c) { lips(c, k); }));
    out.push_back(picture("SHEEP_VIEW_Sheep_ear_L.png", 90, 56, [](Canvas& c) { ear(c, true); }));
    out.push_back(picture("SHEEP_VIEW_Sheep_ear_R.png", 90, 56, [](Canvas& c) { ear(c, false); }));
    out.push_back(picture("SHEEP_VIEW_Sheep_front_lag_L.png", 56, 140, [](Canvas& c) { sheepLeg(c, true); }));
    out.push_back(picture("SHEEP_VIEW_Sheep_front_lag_R.png", 56, 140, [](Canvas& c) { sheepLeg(c, false); }));
    out.push_back(picture("SHEEP_VIEW_Sheep_behind_lag_L.png", 56, 140, [](Canvas& c) { sheepLeg(c, true); }));
    out.push_back(picture("SHEEP_VIEW_Sheep_behind_lag_R.png", 56, 140, [](Canvas& c) { sheepLeg(c, false); }));
    for (int k = 1; k <= 3; ++k)
        out.push_back(picture("SHEEP_VIEW_shaver_" + std::to_string(k) + ".png", 180, 160, [k](Canvas& c) { shaver(c, k); }));
}
}  // namespace

ASSETGEN_PROVIDER(sheepPictures);
