// The memory game: a picnic-table background, the card back and the card faces (each a different
// hat a child can name), the cards' hit areas, and the wheat seeds, sacks and plants around the table.
// Cards are 190×210 so that six, shown at 1.04 scale, fit the 3×2 grid (230 and 240 points apart).
#include <algorithm>
#include <cmath>

#include "draw/Draw.h"

namespace {
using namespace draw;
constexpr int kCardW = 190, kCardH = 210;

// 1112 wide: the table in the middle 1024 (where the cards are dealt), and 44 more points of barn
// wall on each side, which the wide-phone shift of the screen brings into sight.
void tableBackground(Canvas& c) {
    double w = c.width(), h = c.height(), m = (w - 1024) / 2;
    // Barn wall planks, then the table top with a checked cloth under the cards.
    c.clear(hex(0xc8844a));
    for (double x = std::fmod(m, 64.0); x < w; x += 64) c.line({{x, 0}, {x, h}}, hex(0x9c5f2e), 4);
    // The table stands on two legs; its top is centred on the card grid (slots from 340 to 600
    // points up, cards 219 high: picture rows 63 to 537), not on the screen.
    for (double x : {m + 210, m + 1024 - 250}) c.rect(x, 560, 40, h - 560 + 10, 8, fill(hex(0x6d4322), 5));
    const double top = 40, bottom = 560;  // the cloth
    c.rect(m + 120, top - 26, 1024 - 240, bottom - top + 52, 30, fill(hex(0x8d5a2b), 6));
    c.rect(m + 150, top, 1024 - 300, bottom - top, 20, fill(hex(0xfff8ec), 5));
    // The checks stop at the cloth's edge (the last row and column are cut to fit).
    const double left = m + 150, right = m + 1024 - 150;
    for (double x = left; x < right; x += 48)
        for (double y = top; y < bottom; y += 48)
            if ((int((x - left) / 48) + int((y - top) / 48)) % 2 == 0)
                c.rect(x, y, std::min(48.0, right - x), std::min(48.0, bottom - y), 0, flat(hex(0xe53935, 0.22)));
    c.rect(m + 150, top, 1024 - 300, bottom - top, 20, stroke(kInk, 5));
}

void cardFrame(Canvas& c, Color face) {
    c.rect(6, 8, kCardW - 10, kCardH - 12, 18, flat(hex(0x000000, 0.2)));
    c.rect(4, 4, kCardW - 10, kCardH - 12, 18, fill(face, 5));
}

void cardBack(Canvas& c) {
    cardFrame(c, hex(0x2e9e4f));
    c.rect(18, 18, kCardW - 38, kCardH - 40, 12, stroke(kWhite.withAlpha(0.8), 4));
    // A big sunflower in the middle and little stars around.
    double cx = kCardW / 2.0 - 1, cy = kCardH / 2.0 - 3;
    for (int i = 0; i < 10; ++i) c.leaf(cx, cy, 48, 22, i * 36, fill(hex(0xffd23f), 3), false);
    c.circle(cx, cy, 20, fill(hex(0x8b5a2b), 3));
    c.star(34, 34, 10, 4, 4, flat(kWhite));
    c.star(kCardW - 38, kCardH - 40, 10, 4, 4, flat(kWhite));
    c.text("?", kCardW - 40, 40, 34, Font::Rounded, fill(hex(0xffd23f), 3));
}

// Hats, drawn centred on (cx, cy) about 130 wide.
void strawHat(Canvas& c, double cx, double cy) {
    c.ellipse(cx, cy + 22, 72, 22, fill(hex(0xf2c94c)));
    c.blob({{cx - 40, cy + 20}, {cx - 34, cy - 22}, {cx, cy - 34}, {cx + 34, cy - 22}, {cx + 40, cy + 20}}, fill(hex(0xf2c94c)).shine());
    c.rect(cx - 40, cy + 4, 80, 14, 4, fill(hex(0xe53935), 3));
    flower(c, cx + 30, cy + 8, 10, hex(0xffffff));
}
void cowboyHat(Canvas& c, double cx, double cy) {
    c.blob({{cx - 75, cy + 4}, {cx - 40, cy + 30}, {cx, cy + 34}, {cx + 40, cy + 30}, {cx + 75, cy + 4}, {cx + 40, cy + 18}, {cx, cy + 22}, {cx - 40, cy + 18}},
           fill(hex(0x9c5a2c)));
    c.blob({{cx - 36, cy + 20}, {cx - 38, cy - 30}, {cx - 12, cy - 40}, {cx, cy - 28}, {cx + 12, cy - 40}, {cx + 38, cy - 30}, {cx + 36, cy + 20}},
           fill(hex(0xb5713c)).shine());
    c.rect(cx - 37, cy + 2, 74, 12, 3, fill(hex(0x3b2414), 3));
}
void cap(Canvas& c, double cx, double cy) {
    c.ellipse(cx + 40, cy + 20, 48, 14, fill(hex(0x1565c0)));
    c.arc(cx - 6, cy + 22, 52, 180, 360, fill(hex(0x1e88e5)).shine());
    c.circle(cx - 6, cy - 30, 7, fill(hex(0xffd23f), 3));
    c.star(cx - 8, cy - 2, 14, 6, 5, fill(kWhite, 3));
}
void topHat(Canvas& c, double cx, double cy) {
    c.ellipse(cx, cy + 32, 66, 14, fill(hex(0x333333)));
    c.rect(cx - 40, cy - 48, 80, 82, 8, fill(hex(0x444444)).shine());
    c.rect(cx - 40, cy + 8, 80, 16, 0, fill(hex(0x8e24aa), 3));
}
void partyHat(Canvas& c, double cx, double cy) {
    c.polygon({{cx - 45, cy + 38}, {cx, cy - 52}, {cx + 45, cy + 38}}, fill(hex(0xff6fa8)).shine());
    const uint32_t dots[] = {0xffd23f, 0x42a5f5, 0x66bb6a, 0xffffff};
    for (int i = 0; i < 6; ++i) c.circle(cx - 20 + (i % 3) * 20, cy - 2 + (i / 3) * 24 - (i % 3 == 1 ? 10 : 0), 6, fill(hex(dots[i % 4]), 2));
    c.star(cx, cy - 56, 14, 6, 5, fill(hex(0xffd23f), 3));
    c.rect(cx - 48, cy + 32, 96, 12, 6, fill(hex(0x42a5f5), 3));
}
void beanie(Canvas& c, double cx, double cy) {
    c.arc(cx, cy + 20, 52, 180, 360, fill(hex(0x66bb6a)).shine());
    for (int i = -2; i <= 2; ++i) c.line({{cx + i * 18, cy - 20 + std::abs(i) * 6}, {cx + i * 18, cy + 14}}, hex(0x3e8e41), 4);
    c.rect(cx - 56, cy + 14, 112, 24, 10, fill(hex(0xfff176)));
    c.circle(cx, cy - 38, 16, fill(hex(0xffffff)));
}

using HatFn = void (*)(Canvas&, double, double);
const HatFn kHats[6] = {strawHat, cowboyHat, cap, topHat, partyHat, beanie};
const uint32_t kCardFaces[6] = {0xfff3c4, 0xffe0cc, 0xdcefff, 0xf1e4ff, 0xffe3f0, 0xe4f8dc};

void wheatStalk(Canvas& c, double x, double baseY, double h, double lean) {
    c.curve({{x, baseY}, {x + lean * 0.5, baseY - h * 0.5}, {x + lean, baseY - h}}, hex(0x8a6d1f), 9);
    c.curve({{x, baseY}, {x + lean * 0.5, baseY - h * 0.5}, {x + lean, baseY - h}}, hex(0xe8c25a), 5);
    for (int i = 0; i < 5; ++i) {
        double t = 0.72 + i * 0.07;
        double px = x + lean * t, py = baseY - h * t;
        c.leaf(px, py, 26, 13, -120, fill(hex(0xf2c94c), 3), false);
        c.leaf(px, py, 26, 13, -60, fill(hex(0xf2c94c), 3), false);
    }
    c.ellipse(x + lean, baseY - h - 8, 8, 14, fill(hex(0xf2c94c), 3));
}

void memoryPictures(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("MEMORY_GAME_BG_IPAD.png", 1112, 768, tableBackground));
    out.push_back(picture("SC_Card_Image_1.png", kCardW, kCardH, cardBack));
    // The hit areas of cards: the card's outline as a plain shape.
    out.push_back(picture("SC_Card_Image_Hide.png", kCardW, kCardH, [](Canvas& c) { c.rect(4, 4, kCardW - 10, kCardH - 12, 18, flat(hex(0xffffff, 0.35))); }));
    for (int i = 1; i <= 6; ++i)
        out.push_back(picture("hat_open_" + std::to_string(i) + ".png", kCardW, kCardH, [i](Canvas& c) {
            cardFrame(c, hex(kCardFaces[i - 1]));
            kHats[i - 1](c, kCardW / 2.0 - 1, kCardH / 2.0);
        }));
    // A small heap of wheat grains.
    out.push_back(picture("wheat_seeds-1.png", 70, 56, [](Canvas& c) {
        const double g[][2] = {{20, 40}, {35, 44}, {50, 40}, {28, 28}, {43, 29}, {36, 16}, {14, 30}, {56, 28}};
        for (int i = 0; i < 8; ++i) c.ellipse(g[i][0], g[i][1], 9, 6, fill(hex(0xe0a43a), 3).shine());
    }));
    // Grain sacks, tied at the top, each with a different patch or label.
    const uint32_t sackColours[4] = {0xd9b98a, 0xcfae7c, 0xe0c79d, 0xc9a56f};
    for (int i = 1; i <= 4; ++i)
        out.push_back(picture("wheat_bag-" + std::to_string(i) + ".png", 130, 150, [i, sackColours](Canvas& c) {
            Color s = hex(sackColours[i - 1]);
            c.blob({{30, 40}, {100, 40}, {122, 110}, {104, 146}, {26, 146}, {8, 110}}, fill(s).shine());
            c.blob({{40, 44}, {46, 10}, {65, 22}, {84, 10}, {90, 44}}, fill(s));
            c.rect(36, 34, 58, 12, 5, fill(hex(0x8b5a2b), 3));
            if (i % 2) wheatStalk(c, 65, 130, 50, 4);
            else c.rect(45, 80, 40, 34, 4, fill(s.darker(0.15), 3));
            if (i == 4) c.text("3", 65, 97, 28, Font::Rounded, fill(hex(0x8b5a2b), 0));
        }));
    out.push_back(picture("wheat_plant.png", 180, 300, [](Canvas& c) {
        for (int i = 0; i < 5; ++i) wheatStalk(c, 30 + i * 6, 296, 210 + (i % 3) * 25, -10 + i * 22);
        for (int i = 0; i < 3; ++i) c.leaf(40, 290, 90, 20, -60 - i * 12, fill(hex(0x7cb342), 3), false);
    }));
}
}  // namespace

ASSETGEN_PROVIDER(memoryPictures);
