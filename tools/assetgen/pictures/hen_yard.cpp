// The hen feeding yard: background with the hen house, ladder, grain sacks and grass, the conveyor
// belt (backing, wheels, belt strip), the six things riding the belt (three that hens eat, three that
// they do not), the progress bar, right and wrong marks, the level board and the thinking bubble.
//
// Pictures are pixels with y downwards; design point (x, y) lands on picture row 768 - y.
#include <cmath>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"

namespace {
using namespace draw;

const Color kSteel = hex(0x90a4ae), kSteelDark = hex(0x546e7a);

void yard(Canvas& c, double shift) {
    const double w = c.width();
    c.verticalGradient(0, 260, hex(0x81d4fa), hex(0xe1f5fe));
    c.cloud(200, 60, 160, 70, fill(kWhite, 4));
    c.cloud(620, 90, 130, 56, fill(kWhite, 4));
    c.blob({{-40, 230}, {250, 150}, {560, 200}, {820, 140}, {w + 60, 190}, {w + 60, 320}, {-40, 320}}, fill(hex(0xaed581), 5));
    c.rect(-10, 240, w + 20, 540, 0, fill(hex(0xc5a46d), 0));  // packed earth of the yard
    for (int i = 0; i < 60; ++i) c.circle(20 + (i * 89) % int(w), 260 + (i * 47) % 500, 4, flat(hex(0xa1835a)));
    c.push();
    c.translate(shift, 0);
    // Wooden fence behind the yard.
    for (double x = 10; x < 1024; x += 46) c.rect(x, 170, 22, 80, 4, fill(hex(0xfff3e0), 3));
    c.rect(0, 190, 1024, 12, 3, fill(hex(0xfff3e0), 3));
    c.rect(0, 224, 1024, 12, 3, fill(hex(0xfff3e0), 3));
    // The hen house up on stilts at the right, reached by the ladder.
    c.rect(860, 70, 150, 120, 6, fill(hex(0xe53935), 5));
    c.polygon({{845, 76}, {935, 12}, {1025, 76}}, fill(hex(0x8d6e63), 5));
    c.arc(935, 190, 30, 180, 360, fill(hex(0x3e2723), 4), true);
    c.rect(872, 190, 14, 70, 3, fill(hex(0x8d6e63), 3));
    c.rect(984, 190, 14, 70, 3, fill(hex(0x8d6e63), 3));
    c.circle(900, 110, 16, fill(hex(0xffecb3), 3));
    // A straw nest with eggs at the left.
    c.ellipse(70, 245, 60, 22, fill(hex(0xe6c35c)));
    for (double x : {50.0, 72.0, 94.0}) c.ellipse(x, 232, 12, 15, fill(hex(0xfffde7), 3));
    c.pop();
}

// Ladder up to the hen house.
void stair(Canvas& c) {
    c.inkedLine({{30, 250}, {70, 8}}, hex(0xa1662f), 9, 16);
    c.inkedLine({{100, 250}, {120, 8}}, hex(0xa1662f), 9, 16);
    for (int i = 0; i < 6; ++i) {
        double t = (i + 0.5) / 6.0, y = 250 - t * 242;
        c.inkedLine({{30 + t * 40, y}, {100 + t * 20, y}}, hex(0xd7a86e), 6, 12);
    }
}

void sack(Canvas& c) {
    c.blob({{25, 40}, {65, 30}, {105, 40}, {118, 120}, {65, 144}, {12, 120}}, fill(hex(0xd7b98e), 5).shine());
    c.blob({{40, 36}, {65, 10}, {90, 36}, {65, 44}}, fill(hex(0xd7b98e), 4));
    c.line({{44, 38}, {86, 38}}, hex(0x8d6e63), 6);
    // Grain spilling out of the top.
    for (int i = 0; i < 8; ++i) c.ellipse(50 + i * 4, 18 + (i % 3) * 3, 4, 6, fill(hex(0xffca28), 1.5));
    c.star(65, 95, 18, 8, 5, flat(hex(0xa1835a)));
}

void grass(Canvas& c) {
    c.grassStrip(40, hex(0x7cb342), 14, 40);
    for (int i = 0; i < 12; ++i) flower(c, 40 + i * 86, 44 + (i % 2) * 12, 9, paletteColor(i));
}

// The belt's steel body with the legs down to the wheels; its top edge sits at design y 510.
void beltBacking(Canvas& c) {
    c.rect(10, 46, 840, 336, 18, fill(kSteel, 6).shine());
    c.rect(10, 46, 840, 26, 10, fill(kSteelDark, 5));
    c.rect(10, 356, 840, 26, 10, fill(kSteelDark, 5));
    for (double x = 40; x < 840; x += 60) {
        c.circle(x, 59, 4, flat(hex(0xcfd8dc)));
        c.circle(x, 369, 4, flat(hex(0xcfd8dc)));
    }
    // One leg down to each wheel's axle (the backing is drawn 1.2 times as wide as this picture).
    for (double wheelX : {100.0, 270.0, 430.0, 610.0, 780.0, 930.0}) {
        const double x = (wheelX - 512) / 1.2 + 430;
        c.rect(x - 11, 380, 22, 46, 4, fill(kSteelDark, 4));
    }
}

void wheel(Canvas& c) {
    c.circle(55, 55, 50, fill(hex(0x455a64), 5));
    c.circle(55, 55, 38, fill(hex(0xffb300), 4).shine());
    for (int i = 0; i < 6; ++i) {
        double a = i * 60 * 3.14159 / 180;
        c.line({{55, 55}, {55 + std::cos(a) * 34, 55 + std::sin(a) * 34}}, hex(0xe65100), 6);
    }
    c.circle(55, 55, 10, fill(hex(0x455a64), 3));
}

// One belt strip: dark rubber with ribs; strips follow each other every 1920 points.
void belt(Canvas& c) {
    c.rect(0, 8, c.width(), 304, 0, fill(hex(0x424242), 0));
    for (double x = 0; x < c.width(); x += 80) c.rect(x + 10, 20, 16, 280, 6, flat(hex(0x5f5f5f)));
    c.rect(0, 0, c.width(), 14, 0, fill(hex(0x212121), 0));
    c.rect(0, 306, c.width(), 14, 0, fill(hex(0x212121), 0));
}

// ---- things on the belt: 1..3 are not hen food, 4..6 are ----
void boot(Canvas& c) {
    c.blob({{30, 12}, {66, 12}, {68, 70}, {100, 78}, {102, 100}, {24, 100}, {28, 60}}, fill(hex(0x1e88e5)).shine(), 0.2);
    c.rect(24, 92, 80, 10, 4, fill(hex(0x0d47a1), 3));
    c.rect(28, 10, 42, 12, 4, fill(hex(0x0d47a1), 3));
}
void ballToy(Canvas& c) {
    c.circle(55, 55, 46, fill(hex(0xe53935)).shine());
    c.curve({{14, 40}, {55, 60}, {96, 40}}, kWhite, 10);
    c.curve({{14, 70}, {55, 90}, {96, 70}}, kWhite, 10);
    c.circle(55, 55, 46, stroke(kInk, 5));
}
void toyCar(Canvas& c) {
    c.rect(8, 48, 94, 34, 12, fill(hex(0x8e24aa)).shine());
    c.polygon({{28, 50}, {40, 24}, {74, 24}, {86, 50}}, fill(hex(0x8e24aa)));
    c.polygon({{36, 48}, {44, 30}, {56, 30}, {56, 48}}, fill(hex(0xb3e5fc), 3));
    c.polygon({{62, 48}, {62, 30}, {72, 30}, {80, 48}}, fill(hex(0xb3e5fc), 3));
    c.circle(32, 84, 14, fill(hex(0x263238)));
    c.circle(80, 84, 14, fill(hex(0x263238)));
    c.circle(32, 84, 5, flat(hex(0xbdbdbd)));
    c.circle(80, 84, 5, flat(hex(0xbdbdbd)));
}
void cornCob(Canvas& c) {
    c.push();
    c.translate(55, 55);
    c.rotate(-35);
    c.ellipse(0, -4, 20, 44, fill(hex(0xffd54f)).shine());
    for (int r = -3; r <= 3; ++r)
        for (int k = -1; k <= 1; ++k) c.ellipse(k * 11, r * 11 - 4, 5, 5, flat(hex(0xffb300)));
    c.leaf(-6, 44, 50, 16, -100, fill(hex(0x7cb342), 3));
    c.leaf(6, 44, 50, 16, -80, fill(hex(0x8bc34a), 3));
    c.pop();
}
void grainBowl(Canvas& c) {
    for (int i = 0; i < 22; ++i) c.ellipse(22 + (i * 29) % 66, 30 + (i * 17) % 30, 6, 8, fill(hex(0xffca28), 2));
    c.arc(55, 56, 48, 0, 180, fill(hex(0x8d6e63)).shine(), true);
    c.ellipse(55, 56, 48, 10, fill(hex(0xa1887f), 4));
    for (int i = 0; i < 9; ++i) c.ellipse(20 + i * 9, 53 + (i % 2) * 3, 5, 6, fill(hex(0xffca28), 2));
}
void wheatEar(Canvas& c) {
    c.line({{60, 104}, {52, 20}}, hex(0x9e7a1a), 6);
    for (int g = 0; g < 6; ++g) {
        double y = 18 + g * 12, x = 52 + g * 0.8;
        c.ellipse(x - 9, y, 8, 10, fill(hex(0xf4c430), 2.5));
        c.ellipse(x + 9, y, 8, 10, fill(hex(0xf4c430), 2.5));
        c.line({{x - 12, y - 6}, {x - 20, y - 18}}, hex(0xc8961e), 2);
        c.line({{x + 12, y - 6}, {x + 20, y - 18}}, hex(0xc8961e), 2);
    }
    c.ellipse(52, 8, 6, 9, fill(hex(0xf4c430), 2.5));
    c.leaf(60, 90, 34, 12, -30, fill(hex(0x9ccc65), 3));
}

// The bar's frame; its left end stays clear for the level board, which sits there in play.
void progressBack(Canvas& c) {
    c.rect(46, 10, 270, 40, 20, fill(hex(0x6d4c41), 5));
    c.rect(54, 18, 254, 24, 12, flat(hex(0x3e2723)));
}
void progressFront(Canvas& c) {
    c.rect(2, 2, c.width() - 4, c.height() - 4, 12, fill(hex(0x76d13b), 0).shine());
    for (double x = 10; x < c.width(); x += 30) c.line({{x, 4}, {x + 12, c.height() - 4.0}}, hex(0xffffff, 0.3), 6);
}

void levelBoard(Canvas& c) {
    c.rect(40, 150, 20, 30, 0, fill(hex(0x8d5a2b), 4));
    c.rect(360, 150, 20, 30, 0, fill(hex(0x8d5a2b), 4));
    c.rect(8, 8, 404, 148, 26, fill(hex(0xe0a15a), 6).shine());
    c.rect(24, 22, 372, 120, 18, fill(hex(0xffe0b2), 4));
    for (double x : {36.0, 384.0}) c.circle(x, 32, 6, fill(hex(0x8d6e63), 2));
}

void thinkingBubble(Canvas& c) {
    c.circle(150, 112, 7, fill(kWhite, 3));
    c.circle(136, 98, 10, fill(kWhite, 3));
    c.cloud(74, 50, 136, 86, fill(kWhite, 4));
    // The hen is dreaming of corn.
    c.push();
    c.translate(19, -6);
    c.scale(1, 1);
    cornCob(c);
    c.pop();
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("HenView_bg_ipad.png", 1024, 768, [](Canvas& c) { yard(c, 0); }));
    out.push_back(picture("HenView_bg_iphone.png", 1112, 768, [](Canvas& c) { yard(c, 44); }));
    out.push_back(picture("HenView_stair.png", 130, 260, stair));
    out.push_back(picture("HenView_sack.png", 130, 150, sack));
    out.push_back(picture("HenView_grass.png", 1024, 90, grass));
    out.push_back(picture("HenView_roler_belt_bg.png", 860, 430, beltBacking));
    out.push_back(picture("HenView_wheel.png", 110, 110, wheel));
    out.push_back(picture("HenView_roler_belt.png", 1924, 320, belt));
    void (*foods[6])(Canvas&) = {boot, ballToy, toyCar, cornCob, grainBowl, wheatEar};
    for (int i = 0; i < 6; ++i) out.push_back(picture("HenView_food" + std::to_string(i + 1) + ".png", 110, 110, foods[i]));
    out.push_back(picture("HenView_progess_back.png", 320, 56, progressBack));
    out.push_back(picture("HenView_progess_front.png", 248, 28, progressFront));
    out.push_back(picture("HenView_right.png", 160, 160, [](Canvas& c) {
        c.circle(80, 80, 72, fill(hex(0x43a047), 6).shine());
        c.inkedLine({{42, 84}, {68, 112}, {118, 52}}, kWhite, 14, 24);
    }));
    out.push_back(picture("HenView_wrong.png", 160, 160, [](Canvas& c) {
        c.circle(80, 80, 72, fill(hex(0xe53935), 6).shine());
        for (auto& seg : {std::vector<Pt>{{48, 48}, {112, 112}}, std::vector<Pt>{{112, 48}, {48, 112}}}) {
            c.inkedLine(seg, kWhite, 14, 24);
        }
    }));
    out.push_back(picture("HenView_level_board.png", 420, 180, levelBoard));
    out.push_back(picture("HenView_thinking_bubble.png", 160, 124, thinkingBubble));
    dependOnDraw2(out, first);
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
