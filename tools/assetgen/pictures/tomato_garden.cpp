// The tomato garden: sky, meadow with the vegetable bed, front grass, trees and corn, the basket of
// saplings, the holes and soil patches, the watering can and its water, the tomato plant (stem,
// six leaves), the tomato and the calendar clock.
//
// Pictures are pixels with y downwards; design point (x, y) lands on picture row 768 - y.
#include <cmath>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"

namespace {
using namespace draw;

const Color kLeaf = hex(0x43a047), kLeafLight = hex(0x7cb342), kStem = hex(0x558b2f);
const Color kSoil = hex(0xc8955a), kSoilWet = hex(0x6d4322);

// The sun sits between the first two background trees, where the clouds drift past it.
void sky(Canvas& c, double shift) {
    c.verticalGradient(0, c.height(), hex(0x29b6f6), hex(0xe1f5fe));
    c.radialGlow(510 + shift, 84, 130, hex(0xfff59d, 0.8), hex(0xfff59d, 0));
    c.circle(510 + shift, 84, 50, fill(hex(0xffd23f), 5).shine());
}

// Where the meadow meets the sky: the game stands the background trees on this line (their
// trunks reach a little below it), and the third tree on the far hill at the right.
const std::vector<Pt> kHorizon = {{-60, 186}, {26, 194}, {81, 219}, {136, 228}, {240, 246}, {351, 256},
                                  {500, 262}, {666, 244}, {800, 238}, {1010, 256}, {1090, 250}};

// Meadow from the horizon down, with the dug bed where the five plants go.
void meadow(Canvas& c, double shift) {
    c.push();
    c.translate(shift, 0);
    c.blob({{700, 300}, {790, 200}, {903, 152}, {990, 170}, {1100, 230}, {1100, 320}}, fill(hex(0xaed581), 5));
    std::vector<Pt> near = kHorizon;
    near.push_back({1090, 820});
    near.push_back({-60, 820});
    c.blob(near, fill(hex(0x9ccc65), 5), 0.3);
    c.blob({{200, 400}, {500, 380}, {930, 400}, {980, 560}, {930, 680}, {520, 700}, {160, 680}, {130, 540}},
           fill(hex(0xb9824a), 6), 0.4);
    for (int r = 0; r < 5; ++r) c.curve({{170, 430 + r * 55.0}, {560, 420 + r * 55.0}, {960, 430 + r * 55.0}}, hex(0x9a6a3a), 4);
    c.pop();
}

void frontGrass(Canvas& c) {
    const double w = c.width();
    c.grassStrip(712, hex(0x7cb342), 16, int(w / 40));
    for (int i = 0; i < int(w / 60); ++i) {
        double x = 20 + i * 60.0 + (i % 3) * 9, h = 40 + (i * 13) % 30;
        c.polygon({{x - 20, 770}, {x - 12, 770 - h}, {x - 2, 752}, {x + 8, 770 - h * 1.1}, {x + 14, 752}, {x + 26, 768 - h * 0.8},
                   {x + 28, 770}},
                  fill(i % 2 ? hex(0x689f38) : hex(0x8bc34a), 3));
    }
    for (int i = 0; i < 8; ++i) flower(c, 60 + i * w / 8, 736 - (i % 2) * 14, 12, paletteColor(i * 3));
}

void corn(Canvas& c) {
    c.inkedLine({{50, 198}, {50, 20}}, kStem, 6, 12);
    c.leaf(50, 160, 56, 16, -150, fill(kLeafLight, 3));
    c.leaf(50, 130, 56, 16, -30, fill(kLeafLight, 3));
    c.leaf(50, 90, 50, 14, -160, fill(kLeaf, 3));
    c.leaf(50, 60, 46, 14, -20, fill(kLeaf, 3));
    c.push();
    c.translate(64, 104);
    c.rotate(20);
    c.ellipse(0, 0, 13, 30, fill(hex(0xffd54f)).shine());
    for (int r = -2; r <= 2; ++r) c.line({{-8, r * 10.0}, {8, r * 10.0}}, hex(0xffb300), 3);
    c.leaf(0, 30, 36, 12, -100, fill(kLeafLight, 3));
    c.pop();
    c.line({{50, 20}, {44, 4}}, hex(0xc8961e), 3);
    c.line({{50, 20}, {58, 6}}, hex(0xc8961e), 3);
}

void basketBack(Canvas& c) {
    c.ellipse(135, 70, 126, 40, fill(hex(0x8d5a2b), 5));
    c.ellipse(135, 70, 108, 28, flat(hex(0x5d3a1a)));
    c.rect(10, 70, 250, 120, 30, fill(hex(0xa1662f), 5));
}
void basketFront(Canvas& c) {
    c.blob({{6, 14}, {274, 14}, {256, 130}, {220, 154}, {60, 154}, {24, 130}}, fill(hex(0xc68642), 6).shine(), 0.3);
    for (int r = 0; r < 4; ++r) c.curve({{12, 40 + r * 28.0}, {140, 50 + r * 28.0}, {268, 40 + r * 28.0}}, hex(0x8d5a2b), 4);
    for (double x = 40; x < 260; x += 40) c.line({{x, 16}, {x + (x - 140) * 0.1, 150}}, hex(0x8d5a2b), 4);
    c.rect(0, 6, 280, 22, 10, fill(hex(0xa1662f), 5));
}
void soilHeap(Canvas& c) {
    c.blob({{10, 110}, {40, 30}, {115, 8}, {190, 30}, {220, 110}}, fill(kSoil.darker(0.1), 5), 0.6);
    for (int i = 0; i < 14; ++i) c.circle(30 + (i * 53) % 170, 40 + (i * 31) % 60, 4, flat(hex(0x8d5a2b)));
}

// A sapling ready to plant: young leaves on a thin stem, its root ball at the very bottom so that
// it sits in the hole's pit once planted.
void sapling(Canvas& c) {
    c.inkedLine({{30, 158}, {30, 30}}, kStem, 5, 10);
    c.leaf(30, 120, 26, 14, -155, fill(kLeaf, 3));
    c.leaf(30, 104, 26, 14, -25, fill(kLeaf, 3));
    c.leaf(30, 78, 27, 15, -150, fill(kLeafLight, 3));
    c.leaf(30, 62, 27, 15, -30, fill(kLeafLight, 3));
    c.leaf(30, 40, 24, 13, -140, fill(kLeaf, 3));
    c.leaf(30, 40, 24, 13, -40, fill(kLeaf, 3));
    c.leaf(30, 32, 26, 12, -90, fill(kLeafLight, 3));
    c.ellipse(30, 161, 19, 7, fill(hex(0x5d3a1a), 3));
}

// A hole dug for a sapling; the pit lies right of the middle, where the planted sapling stands.
void hole(Canvas& c) {
    c.ellipse(65, 38, 60, 28, fill(kSoil, 4));
    c.ellipse(92, 30, 30, 15, fill(hex(0x4e2f17), 4));
}
void soilPatch(Canvas& c, bool wet) {
    Color col = wet ? kSoilWet : kSoil;
    c.blob({{10, 40}, {40, 12}, {110, 10}, {142, 38}, {112, 70}, {40, 70}}, fill(col, 4));
    for (int i = 0; i < 8; ++i) c.circle(30 + (i * 37) % 90, 26 + (i * 19) % 34, 4, flat(col.darker(0.25)));
    if (wet)
        for (int i = 0; i < 3; ++i) c.ellipse(45 + i * 30, 34 + (i % 2) * 10, 9, 4, flat(hex(0x90caf9, 0.7)));
}

// The planted sapling grown a little: stem with four leaves standing on the soil.
void youngPlant(Canvas& c) {
    c.inkedLine({{55, 178}, {55, 40}}, kStem, 6, 12);
    const double leaves[][3] = {{150, 40, -150}, {140, 40, -30}, {100, 44, -160}, {90, 44, -20}, {50, 40, -120}, {46, 40, -60}};
    for (auto& l : leaves) c.leaf(55, l[0], l[1], 18, l[2], fill(kLeaf, 3));
    c.circle(72, 70, 7, fill(hex(0xffeb3b), 2));
}

// The watering can tipped forward to pour. The game holds it by a point above its handle and lets
// the water fall from the rose at the end of the spout, at (212, 87) of the picture.
void wateringCan(Canvas& c) {
    const Color body = hex(0x29b6f6), dark = hex(0x0288d1);
    c.push();
    c.translate(92, 104);
    c.rotate(16);
    c.arc(-8, -44, 40, 190, 350, stroke(kInk, 14), false);
    c.arc(-8, -44, 40, 190, 350, stroke(dark, 7), false);
    c.rect(-64, -46, 128, 92, 22, fill(body, 6).shine());
    c.rect(-64, -46, 128, 16, 8, fill(dark, 4));
    flower(c, -6, 4, 20, kWhite);
    c.pop();
    // The spout rises from the low front of the can to the rose.
    c.polygon({{140, 150}, {150, 126}, {206, 80}, {216, 94}}, fill(body, 5));
    c.push();
    c.translate(212, 90);
    c.rotate(40);
    c.rect(-9, -15, 20, 30, 6, fill(dark, 4));
    for (int i = -1; i <= 1; ++i) c.circle(7, i * 8.0, 2.2, flat(hex(0xe1f5fe)));
    c.pop();
}
// Falling water: a fan of drops.
void waterStream(Canvas& c) {
    for (int i = 0; i < 12; ++i) {
        double x = 16 + (i % 4) * 20 + (i / 4) * 4, y = 14 + (i / 4) * 38 + (i % 2) * 10;
        c.push();
        c.translate(x, y);
        c.ellipse(0, 4, 7, 10, fill(hex(0x4fc3f7), 2.5).line(hex(0x0277bd)));
        c.polygon({{-5, 0}, {0, -12}, {5, 0}}, flat(hex(0x4fc3f7)));
        c.pop();
    }
}

// The plant's stem on its mound of earth (the bottom middle is where the game stands it), with the
// twigs the tomatoes hang from and the twigs that lead out to the leaves round the edges.
void branch(Canvas& c) {
    const double h = c.height();
    c.ellipse(65, h - 12, 54, 12, fill(hex(0x6d4322), 4));
    auto twig = [&](std::vector<Pt> pts, double width) { c.inkedCurve(pts, kStem, width, width + 6); };
    // Out to the leaves on the left and the right, and the crown.
    twig({{62, 240}, {30, 224}, {4, 232}}, 6);
    twig({{62, 150}, {30, 136}, {4, 130}}, 6);
    twig({{64, 260}, {100, 250}, {126, 258}}, 6);
    twig({{63, 190}, {96, 176}, {126, 170}}, 6);
    twig({{63, 130}, {96, 128}, {126, 122}}, 6);
    twig({{62, 46}, {40, 36}, {20, 40}}, 6);
    twig({{62, 46}, {90, 34}, {112, 30}}, 6);
    // Where the tomatoes hang, left high and low, right high and low.
    twig({{62, 130}, {30, 100}, {8, 84}}, 6);
    twig({{64, 280}, {28, 250}, {2, 228}}, 6);
    twig({{62, 100}, {88, 70}, {102, 50}}, 6);
    twig({{64, 236}, {86, 208}, {97, 184}}, 6);
    c.inkedCurve({{65, h - 14}, {60, h - 180}, {68, h - 320}, {62, 24}}, kStem, 9, 15);
}

// A tomato leaf: leaflets along a midrib from the middle of the left edge, all inside the picture
// whatever way the game turns or flips it.
void tomatoLeaf(Canvas& c, int n) {
    const double w = c.width(), mid = c.height() / 2;
    const Color col = (n % 2) ? kLeaf : kLeafLight;
    struct Leaflet {
        double at, len, wid, angle;
    };
    std::vector<Leaflet> parts;
    switch (n) {
        case 1: parts = {{20, 26, 20, -55}, {20, 26, 20, 55}, {48, 30, 22, -45}, {48, 30, 22, 45}, {66, 46, 32, 0}}; break;
        case 2: parts = {{8, 100, 50, 0}}; break;
        case 3: parts = {{28, 32, 22, -40}, {28, 32, 22, 40}, {50, 60, 36, 0}}; break;
        case 4: parts = {{22, 34, 24, -50}, {54, 32, 22, 50}, {60, 50, 34, -8}}; break;
        case 5: parts = {{16, 26, 18, -60}, {16, 26, 18, 60}, {40, 28, 20, -50}, {40, 28, 20, 50}, {62, 46, 30, 6}}; break;
        default: parts = {{14, 30, 20, 55}, {36, 32, 22, -50}, {58, 50, 34, 10}}; break;
    }
    c.line({{6, mid}, {w * 0.6, mid}}, kInk, 7);
    c.line({{6, mid}, {w * 0.6, mid}}, kStem, 3);
    for (auto& p : parts) c.leaf(p.at, mid, p.len, p.wid, p.angle, fill(col, 3));
}

void tomato(Canvas& c) {
    c.blob({{40, 14}, {66, 20}, {76, 46}, {62, 70}, {40, 74}, {16, 70}, {4, 46}, {14, 20}}, fill(hex(0xe53935), 5).shine());
    c.star(40, 18, 18, 6, 5, fill(hex(0x43a047), 3));
    c.line({{40, 14}, {44, 2}}, kStem, 5);
}

// Alarm clock that counts the days; the day number is shown in its lower face by the game.
void clock(Canvas& c, double hourDeg, double minuteDeg) {
    c.circle(34, 30, 22, fill(hex(0xffca28), 4));
    c.circle(116, 30, 22, fill(hex(0xffca28), 4));
    c.line({{40, 148}, {30, 158}}, kInk, 8);
    c.line({{110, 148}, {120, 158}}, kInk, 8);
    c.circle(75, 90, 64, fill(hex(0xe53935), 6).shine());
    c.circle(75, 90, 52, fill(kWhite, 3));
    for (int i = 0; i < 12; ++i) {
        double a = i * 30 * 3.14159 / 180;
        c.circle(75 + std::sin(a) * 44, 90 - std::cos(a) * 44, 2.5, flat(kInk));
    }
    c.rect(45, 100, 60, 36, 6, fill(hex(0xfff8e1), 2.5));  // window for the day number
    auto hand = [&](double deg, double len, double wid) {
        double a = deg * 3.14159 / 180;
        c.line({{75, 78}, {75 + std::sin(a) * len, 78 - std::cos(a) * len}}, kInk, wid);
    };
    hand(hourDeg, 22, 6);
    hand(minuteDeg, 32, 4);
    c.circle(75, 78, 5, fill(hex(0xffca28), 2));
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("tomotoview_sky_ipad.png", 1024, 768, [](Canvas& c) { sky(c, 0); }));
    out.push_back(picture("tomotoview_sky_iphon.png", 1112, 768, [](Canvas& c) { sky(c, 44); }));
    out.push_back(picture("tomotoview_bg_grass_ipad.png", 1024, 768, [](Canvas& c) { meadow(c, 0); }));
    out.push_back(picture("tomotoview_bg_grass_iphone.png", 1112, 768, [](Canvas& c) { meadow(c, 44); }));
    out.push_back(picture("tomotoview_glass_w_ipad.png", 1024, 768, frontGrass));
    out.push_back(picture("tomotoview_glass_w_iphone.png", 1112, 768, frontGrass));
    out.push_back(picture("tomotoview_bg_tree01.png", 116, 150, [](Canvas& c) { tree(c, 58, 148, 146, hex(0x2e7d32)); }));
    out.push_back(picture("tomotoview_corn.png", 100, 200, corn));
    out.push_back(picture("tomatoview_basket_back.png", 270, 200, basketBack));
    out.push_back(picture("tomatoview_basket_front1.png", 280, 160, basketFront));
    out.push_back(picture("tomatoview_sand1.png", 230, 120, soilHeap));
    out.push_back(picture("tomatoview_seed_01.png", 60, 170, sapling));
    out.push_back(picture("tomatoview_seed_02.png", 110, 180, youngPlant));
    out.push_back(picture("tomatoview_dark_dirt_sand.png", 130, 70, hole));
    out.push_back(picture("tomatoview_dirt_sand.png", 150, 80, [](Canvas& c) { soilPatch(c, false); }));
    out.push_back(picture("tomatoview_water_sand.png", 150, 80, [](Canvas& c) { soilPatch(c, true); }));
    out.push_back(picture("tomatoview_watering_can.png", 260, 170, wateringCan));
    out.push_back(picture("tomatoview_water_anim_1.png", 100, 130, waterStream));
    out.push_back(picture("tomatoview_branch.png", 130, 460, branch));
    for (int n = 1; n <= 6; ++n)
        out.push_back(picture("tomatoview_leaf0" + std::to_string(n) + ".png", 120, 80, [n](Canvas& c) { tomatoLeaf(c, n); }));
    out.push_back(picture("tomatoview_tomato01.png", 80, 78, tomato));
    const double hands[3][2] = {{0, 90}, {120, 240}, {240, 30}};
    const char* frames[3] = {"tomatoview_clock01.png", "tomatoview_clock02.png", "tomatoview_clock05.png"};
    for (int i = 0; i < 3; ++i) {
        double h = hands[i][0], m = hands[i][1];
        out.push_back(picture(frames[i], 150, 160, [h, m](Canvas& c) { clock(c, h, m); }));
    }
    dependOnDraw2(out, first);
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
