// The wheat harvest: sky, the farmyard in front, swaying trees, clouds, the three fields with their
// stubble, the wheat sheaves, the scythe and the circular wipe between fields.
//
// Pictures are pixels with y downwards; a design point (x, y) of the screen lands on row 768 - y. The
// stubble of each field is drawn at the foot of every sheaf that field lays out, so cut wheat leaves
// its stump exactly where it stood.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Classes/HarvestFieldLayout.h"
#include "draw/Draw.h"
#include "draw/Draw2.h"

#include <cairo.h>

namespace {
using namespace draw;

// Sheaf positions of the three fields (design points, the sheaf's centre): the screen's own table.
template <class F>
void forEachSheaf(int n, F&& f) {
    auto each = [&](const auto& places) {
        for (const harvest_layout::Place& p : places) f(double(p.x), double(p.y));
    };
    if (n == 1) each(harvest_layout::kField1);
    else if (n == 2) each(harvest_layout::kField2);
    else each(harvest_layout::kField3);
}

constexpr int kSheafW = 80, kSheafH = 110;
constexpr int kFieldW = 720, kFieldH = 440;
constexpr int kStubW = 700, kStubH = 420;
constexpr double kStubCX = harvest_layout::kStubbleCentre.x, kStubCY = harvest_layout::kStubbleCentre.y;

const Color kGold = hex(0xf4c430), kGoldDark = hex(0xc8961e);

void sky(Canvas& c) {
    c.verticalGradient(0, c.height(), hex(0x4fc3f7), hex(0xe1f5fe));
    c.radialGlow(420, 90, 130, hex(0xfff59d, 0.8), hex(0xfff59d, 0));
    c.circle(420, 90, 52, fill(hex(0xffd23f), 5).shine());
}

// The farmyard in front of the sky: hills, a farmhouse, a red barn, fences and grass.
void front(Canvas& c, double shift) {
    const double w = c.width();
    c.blob({{-60, 260}, {180, 170}, {420, 215}, {700, 160}, {980, 205}, {w + 80, 170}, {w + 80, 420}, {-60, 420}},
           fill(hex(0x9ccc65), 5));
    c.rect(-10, 225, w + 20, 560, 0, fill(hex(0x7cb342), 0));
    c.blob({{-60, 236}, {300, 214}, {700, 222}, {w + 80, 210}, {w + 80, 300}, {-60, 300}}, fill(hex(0x7cb342), 0));
    c.push();
    c.translate(shift, 0);
    house(c, 60, 120, 150, 110, hex(0xfff3e0), hex(0xe53935));
    // Red barn on the right.
    c.rect(880, 110, 130, 120, 0, fill(hex(0xc62828), 5));
    c.polygon({{868, 114}, {945, 50}, {1022, 114}}, fill(hex(0x8e2424), 5));
    c.rect(915, 160, 60, 70, 0, fill(hex(0xffffff), 4));
    c.line({{915, 160}, {975, 230}}, hex(0xc62828), 6);
    c.line({{975, 160}, {915, 230}}, hex(0xc62828), 6);
    // Fences either side of the field.
    for (double x = 20; x < 180; x += 34) c.rect(x, 250, 12, 50, 3, fill(hex(0xffffff), 3));
    c.rect(10, 260, 180, 10, 3, fill(hex(0xffffff), 3));
    for (double x = 890; x < 1020; x += 34) c.rect(x, 250, 12, 50, 3, fill(hex(0xffffff), 3));
    c.rect(880, 260, 150, 10, 3, fill(hex(0xffffff), 3));
    c.pop();
    // Flowers and tufts in the grass below.
    for (int i = 0; i < 16; ++i) {
        double x = 30 + (i * 137) % int(w - 40), y = 600 + (i * 53) % 150;
        if (i % 3 == 0) flower(c, x, y, 12, paletteColor(i));
        else c.polygon({{x - 12, y + 8}, {x - 4, y - 14}, {x, y + 2}, {x + 6, y - 16}, {x + 12, y + 8}}, fill(hex(0x558b2f), 3));
    }
}

// A ploughed plot in perspective, one look per field. Its front edge runs just below the front row
// of sheaves, so no bare soil lies in front of the wheat.
void field(Canvas& c, int n) {
    static const uint32_t soil[3] = {0xa1662f, 0x8d4f28, 0xb07a3c};
    Color col = hex(soil[n - 1]);
    std::vector<Pt> shape;
    if (n == 1) shape = {{140, 12}, {590, 12}, {700, 372}, {20, 372}};
    else if (n == 2) shape = {{110, 6}, {610, 6}, {710, 382}, {360, 400}, {10, 382}};
    else shape = {{150, 14}, {570, 8}, {705, 362}, {520, 392}, {30, 382}};
    c.blob(shape, fill(col, 6), 0.25);
    clipped(c, [&](cairo_t* cr) { addSmooth(cr, shape, 0.25); }, [&] {
        for (int i = 0; i < 9; ++i) {
            double t = i / 8.0;
            c.line({{150 + t * 430 - 40, 10}, {20 + t * 680, 440}}, col.darker(0.25), 5);
        }
    });
}

// Short cut stalks at the foot of every sheaf of field n.
void stubble(Canvas& c, int n) {
    forEachSheaf(n, [&](double px, double py) {
        double x = px - kStubCX + kStubW / 2.0, y = (kStubCY + kStubH / 2.0) - (py - kSheafH / 2.0 + 12);
        for (int k = -2; k <= 2; ++k) {
            double sx = x + k * 8;
            c.inkedLine({{sx, y}, {sx + k * 2, y - 16 + std::abs(k) * 3}}, kGold, 3, 6);
        }
    });
}

// A standing sheaf of ripe wheat.
void sheaf(Canvas& c) {
    const double base = kSheafH - 6;
    const double tops[5][2] = {{14, 24}, {28, 12}, {40, 6}, {52, 12}, {66, 24}};
    for (auto& t : tops) c.curve({{40, base}, {(40 + t[0]) / 2, base - 40}, {t[0], t[1] + 20}}, hex(0x9e7a1a), 6);
    for (auto& t : tops) {
        double tx = t[0], ty = t[1] + 10;
        for (int g = 0; g < 4; ++g) {
            c.ellipse(tx - 5, ty + g * 8, 5, 7, fill(kGold, 2));
            c.ellipse(tx + 5, ty + g * 8, 5, 7, fill(kGold, 2));
        }
        c.line({{tx, ty - 4}, {tx, ty - 14}}, kGoldDark, 2);
    }
    c.rect(24, base - 36, 32, 10, 4, fill(hex(0x8d6e63), 3));  // the twine round the sheaf
}

// Scythe: wooden shaft with two grips; the hand holds it at (176, 180) (anchor 0.8, 0.4) and the blade
// curves out over the top left, about 120 points above the hand.
void scythe(Canvas& c) {
    c.inkedLine({{196, 292}, {168, 30}}, hex(0xa1662f), 11, 18);
    c.inkedLine({{150, 130}, {210, 138}}, hex(0x8d5a2b), 8, 14);
    c.circle(176, 180, 9, fill(hex(0x8d5a2b), 3));
    // Blade: a long curved steel crescent.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 170, 30);
    cairo_curve_to(cr, 120, 10, 40, 30, 8, 110);
    cairo_curve_to(cr, 60, 60, 120, 48, 168, 52);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0.80, 0.84, 0.88);
    cairo_fill(cr);
    c.curve({{160, 36}, {100, 28}, {40, 60}}, kWhite, 4);
    c.rect(158, 22, 24, 30, 4, fill(hex(0x616161), 3));
}

// Dark cover with a round hole in its middle: at scale 1 it hides the screen but for the hole, at
// scale 17 the hole is wider than the screen.
void circleWipe(Canvas& c) {
    c.clear(hex(0x1a1033));
    erase(c, [&](cairo_t* cr) { addCircle(cr, c.width() / 2.0, c.height() / 2.0, 42); });
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("HarvestView_sky_ipad.png", 1024, 768, sky));
    out.push_back(picture("HarvestView_sky_iphon.png", 1112, 768, sky));
    out.push_back(picture("HarvestView_bg_front_ipad.png", 1024, 768, [](Canvas& c) { front(c, 0); }));
    out.push_back(picture("HarvestView_bg_front_iphon.png", 1112, 768, [](Canvas& c) { front(c, 44); }));
    out.push_back(picture("HarvestView_tree1.png", 140, 200, [](Canvas& c) { tree(c, 70, 198, 196, hex(0x43a047), true); }));
    out.push_back(picture("HarvestView_tree2.png", 120, 170, [](Canvas& c) { tree(c, 60, 168, 166, hex(0x66bb6a)); }));
    const int cloudW[3] = {220, 180, 260}, cloudH[3] = {120, 100, 130};
    for (int i = 0; i < 3; ++i) {
        int w = cloudW[i], h = cloudH[i];
        out.push_back(picture("HarvestView_cloud0" + std::to_string(i + 1) + ".png", w, h,
                              [w, h](Canvas& c) { c.cloud(w / 2.0, h / 2.0, w - 16, h - 16, fill(kWhite, 4)); }));
    }
    for (int n = 1; n <= 3; ++n) {
        out.push_back(picture("HarvestView_farm0" + std::to_string(n) + ".png", kFieldW, kFieldH,
                              [n](Canvas& c) { field(c, n); }));
        out.push_back(picture("HarvestView_farm" + std::to_string(n) + "_cutting.png", kStubW, kStubH,
                              [n](Canvas& c) { stubble(c, n); }));
    }
    out.push_back(picture("HarvestView_wheat_02.png", kSheafW, kSheafH, sheaf));
    out.push_back(picture("HarvestView_scythe.png", 220, 300, scythe));
    out.push_back(picture("HarvestView_circle_wipe.png", 1136, 800, circleWipe));
    dependOnDraw2(out, first);
    assetgen::dependOn(out, first, {"Classes/HarvestFieldLayout.h"});  // the stubble follows the stalk places
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
