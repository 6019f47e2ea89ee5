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

void sky(Canvas& c) {
    c.verticalGradient(0, c.height(), hex(0x29b6f6), hex(0xe1f5fe));
    c.radialGlow(c.width() - 150, 100, 140, hex(0xfff59d, 0.8), hex(0xfff59d, 0));
    c.circle(c.width() - 150, 100, 54, fill(hex(0xffd23f), 5).shine());
}

// Meadow from the horizon down, with the dug bed where the five plants go.
void meadow(Canvas& c, double shift) {
    const double w = c.width();
    c.blob({{-60, 250}, {200, 200}, {520, 236}, {800, 196}, {w + 60, 230}, {w + 60, 400}, {-60, 400}}, fill(hex(0x9ccc65), 5));
    c.rect(-10, 262, w + 20, 520, 0, fill(hex(0x7cb342), 0));
    c.blob({{-60, 270}, {400, 252}, {w + 60, 262}, {w + 60, 320}, {-60, 320}}, fill(hex(0x7cb342), 0));
    c.push();
    c.translate(shift, 0);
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

// A sapling ready to plant: a small root ball at the bottom and young leaves on top.
void sapling(Canvas& c) {
    c.inkedLine({{30, 140}, {30, 40}}, kStem, 5, 10);
    c.leaf(30, 60, 30, 14, -150, fill(kLeafLight, 3));
    c.leaf(30, 80, 28, 13, -30, fill(kLeaf, 3));
    c.leaf(30, 110, 24, 12, -160, fill(kLeaf, 3));
    c.leaf(30, 40, 34, 14, -90, fill(kLeafLight, 3));
    c.ellipse(30, 152, 24, 15, fill(hex(0x8d5a2b), 4));
}

// A hole dug for a sapling (the sapling goes in a little right of the middle).
void hole(Canvas& c) {
    c.ellipse(65, 38, 60, 28, fill(kSoil, 4));
    c.ellipse(90, 38, 30, 16, fill(hex(0x4e2f17), 4));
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

// The watering can tipped forward to pour; its spout ends at the bottom right.
void wateringCan(Canvas& c) {
    c.push();
    c.translate(110, 90);
    c.rotate(18);
    c.rect(-70, -50, 140, 100, 24, fill(hex(0x29b6f6), 6).shine());
    c.arc(-20, -50, 44, 180, 360, stroke(kInk, 14), false);
    c.arc(-20, -50, 44, 180, 360, stroke(hex(0x0288d1), 7), false);
    c.polygon({{60, 20}, {140, 40}, {146, 28}, {60, -10}}, fill(hex(0x29b6f6), 5));
    c.rect(138, 20, 24, 30, 6, fill(hex(0x0288d1), 4));
    flower(c, -10, 0, 20, hex(0xffffff));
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

// The plant's stem with side twigs where the leaves are hung (origin bottom middle when placed).
void branch(Canvas& c) {
    const double h = c.height();
    auto twig = [&](std::vector<Pt> pts) {
        c.inkedCurve(pts, kStem, 8, 14);
    };
    twig({{65, h}, {60, h - 200}, {70, h - 330}, {62, h - 445}});
    twig({{64, h - 200}, {30, h - 230}, {6, h - 245}});
    twig({{62, h - 280}, {26, h - 320}, {6, h - 340}});
    twig({{66, h - 230}, {110, h - 240}, {126, h - 236}});
    twig({{68, h - 290}, {104, h - 316}, {126, h - 330}});
    twig({{68, h - 380}, {30, h - 410}, {20, h - 420}});
    twig({{68, h - 380}, {100, h - 416}, {116, h - 426}});
}

// Six tomato leaves of different shapes.
void tomatoLeaf(Canvas& c, int n) {
    const double w = c.width(), h = c.height();
    Color col = (n % 2) ? kLeaf : kLeafLight;
    switch (n) {
        case 1: c.leaf(8, h / 2, w - 16, h * 0.5, 0, fill(col, 3)); break;
        case 2:
            c.leaf(8, h / 2, w * 0.6, h * 0.4, -20, fill(col, 3));
            c.leaf(w * 0.35, h / 2, w * 0.6, h * 0.42, 15, fill(col, 3));
            break;
        case 3:
            for (int i = 0; i < 3; ++i) c.leaf(8, h / 2, w * (0.55 + i * 0.15), h * 0.35, -30 + i * 30, fill(col, 3));
            break;
        case 4: c.leaf(8, h / 2, w - 16, h * 0.7, 0, fill(col, 3)); break;
        case 5:
            c.leaf(8, h / 2, w * 0.8, h * 0.45, -12, fill(col, 3));
            c.leaf(w * 0.2, h / 2 + 8, w * 0.5, h * 0.3, 35, fill(col.lighter(0.2), 3));
            break;
        default:
            c.leaf(8, h / 2, w - 16, h * 0.55, 0, fill(col, 3));
            c.leaf(w * 0.4, h / 2, w * 0.4, h * 0.3, -60, fill(col, 3));
            break;
    }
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
    c.rect(55, 102, 40, 32, 6, fill(hex(0xfff8e1), 2.5));  // window for the day number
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
    out.push_back(picture("tomotoview_sky_ipad.png", 1024, 768, sky));
    out.push_back(picture("tomotoview_sky_iphon.png", 1112, 768, sky));
    out.push_back(picture("tomotoview_bg_grass_ipad.png", 1024, 768, [](Canvas& c) { meadow(c, 0); }));
    out.push_back(picture("tomotoview_bg_grass_iphone.png", 1112, 768, [](Canvas& c) { meadow(c, 44); }));
    out.push_back(picture("tomotoview_glass_w_ipad.png", 1024, 768, frontGrass));
    out.push_back(picture("tomotoview_glass_w_iphone.png", 1112, 768, frontGrass));
    out.push_back(picture("tomotoview_bg_tree01.png", 130, 180, [](Canvas& c) { tree(c, 65, 178, 176, hex(0x2e7d32)); }));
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
