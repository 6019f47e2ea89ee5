// The tractor drive: the far countryside strip and the road strip that scroll and repeat every
// 2048 points, five kinds of trees, two stars to collect, four obstacles to steer round, the life
// heart, the crash flash, the steering hint (arrows and circle) and the tractor's invisible hit box.
//
// Pictures are pixels with y downwards. The countryside strip is 900 high, centred on design y 345,
// so its row r is design y 795 - r; trees stand on its hill tops near design y 550..620. The road
// strip is 460 high, centred on design y 173 (row r is design y 403 - r). Both tile seamlessly.
#include <cmath>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"

namespace {
using namespace draw;
constexpr double kPi = 3.14159265358979323846;

// Rolling hills in layers, periodic over the strip's width so strips join without a seam.
void countryside(Canvas& c) {
    const double w = c.width();
    auto hills = [&](double base, double amp, int waves, double phase, Color col) {
        // One step past each edge, so the outline's closing sides fall outside the picture and
        // the strips join without a dark seam.
        std::vector<Pt> pts;
        for (int i = -1; i <= 65; ++i) {
            double x = w * i / 64.0;
            pts.push_back({x, base - amp * (0.5 + 0.5 * std::sin(2 * kPi * waves * i / 64.0 + phase))});
        }
        pts.push_back({w * 65 / 64.0, 910});
        pts.push_back({-w / 64.0, 910});
        c.polygon(pts, fill(col, 5));
    };
    hills(260, 60, 3, 0.5, hex(0xaed581));
    // A knoll under each tree the game stands on this strip (their feet at these rows), so no tree floats.
    const double knolls[][2] = {{3, 251}, {478, 234}, {435, 226}, {1671, 242}, {1547, 196}, {1022, 248}, {2051, 251}};
    for (auto& k : knolls) c.ellipse(k[0], k[1] + 34, 120, 40, fill(hex(0xaed581), 5));
    for (auto& k : knolls) c.ellipse(k[0], k[1] + 40, 124, 40, flat(hex(0xaed581)));
    hills(320, 50, 5, 2.0, hex(0x9ccc65));
    // Patchwork fields on the near slope.
    for (int i = 0; i < 8; ++i) {
        double x = i * w / 8 + 40;
        c.rect(x, 318 + (i % 2) * 30, 180, 60, 14, fill(i % 2 ? hex(0xffe082) : hex(0x8bc34a), 4));
        for (int k = 1; k < 4; ++k) c.line({{x + 10, 318 + (i % 2) * 30 + k * 15.0}, {x + 170, 318 + (i % 2) * 30 + k * 15.0}},
                                          i % 2 ? hex(0xffb300) : hex(0x689f38), 3);
    }
    c.rect(0, 520, w, 380, 0, fill(hex(0x7cb342), 0));
    // A farmhouse and a windmill far away.
    house(c, 700, 250, 110, 80, hex(0xfff3e0), hex(0xe53935));
    c.rect(1600, 200, 40, 110, 4, fill(hex(0xeeeeee), 4));
    for (int i = 0; i < 4; ++i) {
        double a = i * 90 + 20;
        c.push();
        c.translate(1620, 200);
        c.rotate(a);
        c.rect(-6, -70, 12, 70, 4, fill(hex(0xffffff), 3));
        c.pop();
    }
    c.circle(1620, 200, 8, fill(hex(0x8d6e63), 3));
}

// The dirt road with grass verges, tyre tracks and pebbles (period 128 along x).
void land(Canvas& c) {
    const double w = c.width();
    c.rect(-10, 0, w + 20, 470, 0, fill(hex(0x7cb342), 0));
    c.rect(-10, 30, w + 20, 400, 0, fill(hex(0xd7a86e), 5));
    for (double y : {140.0, 320.0}) c.rect(-10, y, w + 20, 22, 0, flat(hex(0xc4935a)));
    for (double x = 0; x < w; x += 128) {
        c.rect(x + 20, 226, 70, 10, 5, flat(hex(0xfff3e0)));
        c.circle(x + 100, 80 + std::fmod(x * 0.37, 40), 6, fill(hex(0xa1887f), 2));
        c.circle(x + 50, 380 + std::fmod(x * 0.21, 30), 5, fill(hex(0xa1887f), 2));
    }
    for (double x = 0; x < w; x += 64) {
        c.polygon({{x + 4, 30}, {x + 14, 6}, {x + 22, 30}}, fill(hex(0x558b2f), 2));
        c.polygon({{x + 30, 440}, {x + 40, 466}, {x + 50, 440}}, fill(hex(0x558b2f), 2));
    }
}

void pine(Canvas& c) {
    double w = c.width(), h = c.height();
    c.rect(w / 2 - 9, h - 40, 18, 38, 3, fill(hex(0x8b5a2b), 4));
    for (int i = 0; i < 3; ++i) {
        double top = 6 + i * (h - 60) / 3.0, bot = top + (h - 40) / 2.0;
        double half = w * (0.28 + i * 0.1);
        c.polygon({{w / 2, top}, {w / 2 + half, bot}, {w / 2 - half, bot}}, fill(hex(0x2e7d32), 4));
    }
}
void bush(Canvas& c) {
    double w = c.width(), h = c.height();
    c.cloud(w / 2, h * 0.55, w - 10, h * 0.7, fill(hex(0x558b2f), 4).shine());
    for (int i = 0; i < 3; ++i) c.circle(w * (0.3 + i * 0.2), h * (0.5 + (i % 2) * 0.12), 6, fill(hex(0xf06292), 2));
}

// Collectibles: bright stars with a happy sparkle.
void starThing(Canvas& c, Color col) {
    c.radialGlow(55, 55, 54, col.lighter(0.5).withAlpha(0.8), col.withAlpha(0));
    c.star(55, 57, 46, 21, 5, fill(col, 5).shine());
    c.circle(46, 54, 4, flat(kInk));
    c.circle(64, 54, 4, flat(kInk));
    c.curve({{46, 66}, {55, 72}, {64, 66}}, kInk, 3);
}
// Obstacles: heavy, dull, clearly in the way.
void rock(Canvas& c) {
    c.blob({{14, 96}, {10, 60}, {34, 26}, {70, 18}, {98, 48}, {102, 96}}, fill(hex(0x9e9e9e), 5).shine(), 0.4);
    c.line({{40, 50}, {54, 62}, {50, 80}}, hex(0x616161), 4);
    c.ellipse(56, 100, 46, 6, flat(hex(0x000000, 0.2)));
}
void cone(Canvas& c) {
    c.rect(12, 88, 86, 16, 4, fill(hex(0xff6d00), 4));
    c.polygon({{42, 10}, {68, 10}, {86, 90}, {24, 90}}, fill(hex(0xff6d00), 5));
    c.polygon({{36, 38}, {74, 38}, {78, 56}, {32, 56}}, flat(kWhite));
    c.polygon({{42, 10}, {68, 10}, {86, 90}, {24, 90}}, stroke(kInk, 5));
}
void barrier(Canvas& c) {
    c.rect(16, 50, 10, 56, 3, fill(hex(0x757575), 3));
    c.rect(84, 50, 10, 56, 3, fill(hex(0x757575), 3));
    c.rect(4, 22, 102, 34, 6, fill(kWhite, 5));
    clipped(c, [](cairo_t* cr) { addRoundRect(cr, 4, 22, 102, 34, 6); }, [&] {
        for (double x = -20; x < 110; x += 26) c.polygon({{x, 56}, {x + 13, 56}, {x + 33, 22}, {x + 20, 22}}, flat(hex(0xe53935)));
    });
    c.rect(4, 22, 102, 34, 6, stroke(kInk, 5));
}
void logPile(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        double x = 10 + i * 30 + (i == 2 ? -15 : 0), y = i == 2 ? 36 : 70;
        if (i == 2) x = 40;
        c.rect(x - 6, y - 18, 70, 36, 18, fill(hex(0x8d5a2b), 4));
        c.circle(x - 4, y, 17, fill(hex(0xd7a86e), 4));
        c.circle(x - 4, y, 8, stroke(hex(0xa1662f), 3));
    }
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("TractorView_bg_back_ipad.png", 2048, 900, countryside));
    out.push_back(picture("TractorView_land.png", 2048, 460, land));
    out.push_back(picture("TractorView_tree1.png", 150, 170, [](Canvas& c) { tree(c, 75, 168, 166, hex(0x43a047)); }));
    out.push_back(picture("TractorView_tree2.png", 110, 190, pine));
    out.push_back(picture("TractorView_tree3.png", 140, 160, [](Canvas& c) { tree(c, 70, 158, 156, hex(0x66bb6a), true); }));
    out.push_back(picture("TractorView_tree4.png", 120, 90, bush));
    out.push_back(picture("TractorView_tree5.png", 90, 100, [](Canvas& c) { tree(c, 45, 98, 96, hex(0x9ccc65)); }));
    out.push_back(picture("TractorView_Obj_1.png", 110, 110, [](Canvas& c) { starThing(c, hex(0xffd23f)); }));
    out.push_back(picture("TractorView_Obj_2.png", 110, 110, [](Canvas& c) { starThing(c, hex(0xffa726)); }));
    out.push_back(picture("TractorView_Obj_3.png", 110, 110, rock));
    out.push_back(picture("TractorView_Obj_4.png", 110, 110, cone));
    out.push_back(picture("TractorView_Obj_5.png", 110, 110, barrier));
    out.push_back(picture("TractorView_Obj_6.png", 110, 110, logPile));
    // The tractor's hit box: invisible. The game stands it at (373, 300) with anchor (0.7, 0.8)
    // and squeezes it to 0.7 of its height, so 180 x 180 covers the tractor from its wheels to
    // the farmer's shoulders (design x 247..427, y 199..325 at the start): what hits the
    // tractor on screen is what the game counts as a hit.
    out.push_back(picture("TractorView_Obj_7.png", 180, 180, [](Canvas&) {}));
    out.push_back(picture("TractorView_life_panel_button.png", 72, 66, [](Canvas& c) {
        c.heart(36, 34, 62, fill(hex(0xe91e63), 5).shine());
    }));
    out.push_back(picture("TractorView_particle.png", 64, 64, [](Canvas& c) {
        c.radialGlow(32, 32, 32, hex(0xffffff, 1), hex(0xffeb3b, 0));
        c.star(32, 32, 28, 12, 8, flat(hex(0xfff59d, 0.7)));
    }));
    out.push_back(picture("Tractor_View_circle.png", 100, 100, [](Canvas& c) {
        c.circle(50, 50, 44, fill(hex(0xffffff, 0.5), 5).line(hex(0xff7043)));
        c.circle(50, 50, 16, fill(hex(0xff7043), 3));
    }));
    out.push_back(picture("tractoView_arrow.png", 80, 100, [](Canvas& c) {
        c.polygon({{40, 6}, {76, 50}, {54, 50}, {54, 94}, {26, 94}, {26, 50}, {4, 50}}, fill(hex(0xffca28), 5).shine());
    }));
    dependOnDraw2(out, first);
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
