// The horse wash: the yard, the pieces laid over the horse's body (its invisible body patch, dirt,
// wet coat, loose hair, foam and water drops) and the four tools (sponge, shower, hair dryer and
// its air, brush). The birds flying over it are the farm map's.
//
// Pictures are pixels with y downwards. The shower and the dryer are flipped by the game, so they
// are drawn facing left; each carries its long hose or cord inside the picture, which puts the
// nozzle where the game expects it relative to the hand: the shower head 150..180 points right of
// and 120..150 above the hand, the dryer nozzle 210 right of and 130 above it (at (1425, 648) of
// the dryer, where the air sits).
#include <cmath>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"

#include <cairo.h>

namespace {
using namespace draw;

void yard(Canvas& c, double shift) {
    const double w = c.width();
    c.blob({{-60, 330}, {260, 280}, {600, 320}, {900, 270}, {w + 60, 310}, {w + 60, 420}, {-60, 420}}, fill(hex(0xaed581), 5));
    c.rect(-10, 350, w + 20, 430, 0, fill(hex(0x8bc34a), 0));
    c.push();
    c.translate(shift, 0);
    // Stable on the left: red walls, white trim, open half door.
    c.rect(20, 200, 230, 190, 0, fill(hex(0xc62828), 5));
    c.polygon({{0, 206}, {135, 110}, {270, 206}}, fill(hex(0x6d4c41), 5));
    c.rect(90, 270, 90, 120, 0, fill(hex(0x4e342e), 4));
    c.rect(90, 330, 90, 60, 0, fill(hex(0xffffff), 4));
    c.line({{90, 330}, {180, 390}}, hex(0xc62828), 6);
    c.line({{180, 330}, {90, 390}}, hex(0xc62828), 6);
    c.circle(135, 165, 18, fill(hex(0xfff59d), 4));
    // Fence across the back.
    for (double x = 290; x < 1024; x += 50) c.rect(x, 300, 20, 90, 4, fill(hex(0xfff3e0), 3));
    c.rect(280, 320, 750, 14, 4, fill(hex(0xfff3e0), 3));
    c.rect(280, 356, 750, 14, 4, fill(hex(0xfff3e0), 3));
    // Bucket and hay bale.
    c.rect(860, 470, 120, 80, 14, fill(hex(0xffd54f), 5));
    for (double y : {490.0, 520.0}) c.line({{866, y}, {974, y}}, hex(0xc8961e), 4);
    c.polygon({{60, 470}, {130, 470}, {120, 540}, {70, 540}}, fill(hex(0x90a4ae), 5));
    c.ellipse(95, 470, 35, 8, fill(hex(0x4fc3f7), 3));
    c.pop();
    // A washing area of paving stones where the horse stands.
    c.ellipse(w / 2 + 60, 720, 420, 90, fill(hex(0xbcaaa4), 5));
    for (int i = 0; i < 10; ++i) c.ellipse(w / 2 - 250 + i * 62, 715 + (i % 2) * 16, 26, 12, flat(hex(0xa1887f)));
    for (int i = 0; i < 14; ++i) flower(c, 30 + (i * 151) % int(w - 60), 430 + (i * 67) % 200, 10, paletteColor(i));
}

// The horse's body patch that the dirt, coat and spots are laid on (the game never shows it).
void bodyPatch(Canvas& c) {
    c.ellipse(280, 200, 260, 150, fill(hex(0xc98b4f), 5));
}

void dirt(Canvas& c) {
    const double spots[][3] = {{60, 70, 40}, {150, 50, 46}, {250, 80, 52}, {330, 60, 38}, {90, 160, 50}, {200, 150, 44},
                               {300, 170, 50}, {150, 220, 36}, {260, 225, 32}, {350, 140, 30}, {40, 200, 28}};
    for (auto& s : spots) {
        std::vector<Pt> pts;
        for (int k = 0; k < 9; ++k) {
            double a = k * 40 * 3.14159 / 180, r = s[2] * (k % 2 ? 0.75 : 1.0);
            pts.push_back({s[0] + std::cos(a) * r, s[1] + std::sin(a) * r * 0.8});
        }
        c.blob(pts, fill(hex(0x6d4c2e, 0.9), 3).line(hex(0x4e3420)));
        c.circle(s[0] + s[2] * 0.9, s[1] - s[2] * 0.6, s[2] * 0.15, fill(hex(0x6d4c2e), 2));
    }
}

void wetCoat(Canvas& c) {
    c.rect(6, 6, 428, 278, 90, fill(hex(0x81d4fa, 0.35), 0));
    for (int i = 0; i < 6; ++i)
        c.curve({{60 + i * 60.0, 60 + (i % 2) * 20.0}, {80 + i * 60.0, 140}, {70 + i * 60.0, 230 - (i % 2) * 20.0}},
                hex(0xffffff, 0.6), 6);
    for (int i = 0; i < 14; ++i) c.ellipse(40 + (i * 83) % 360, 50 + (i * 47) % 190, 5, 8, fill(hex(0xb3e5fc, 0.8), 2).line(hex(0x0288d1)));
}

// Loose hair to comb out; drawn light so the game's red tint makes it reddish brown.
void looseHair(Canvas& c) {
    for (int i = 0; i < 60; ++i) {
        double x = 30 + (i * 97) % 380, y = 40 + (i * 59) % 210, d = (i % 2 ? 1 : -1) * 14;
        c.curve({{x, y}, {x + 12, y + d}, {x + 26, y}, {x + 36, y + d * 0.6}}, hex(0xffd8b0), 4);
    }
}

void foam(Canvas& c) {
    const double b[][3] = {{55, 55, 28}, {30, 60, 20}, {80, 58, 22}, {45, 34, 18}, {70, 36, 17}, {56, 76, 18}, {20, 42, 12},
                           {92, 40, 12}};
    for (auto& p : b) c.circle(p[0], p[1], p[2], fill(hex(0xffffff), 3).line(hex(0x90caf9)).shine());
    for (auto& p : b) c.circle(p[0] - p[2] * 0.35, p[1] - p[2] * 0.35, p[2] * 0.2, flat(hex(0xe3f2fd)));
}

void droplet(Canvas& c) {
    c.ellipse(12, 22, 9, 10, fill(hex(0x4fc3f7), 2.5).line(hex(0x0277bd)));
    c.polygon({{4, 19}, {12, 2}, {20, 19}}, flat(hex(0x4fc3f7)));
    c.line({{4, 19}, {12, 2}, {20, 19}}, hex(0x0277bd), 2.5);
    c.circle(9, 20, 2.5, flat(kWhite));
}

void sponge(Canvas& c) {
    c.rect(10, 16, 130, 84, 22, fill(hex(0xffeb3b), 5).shine());
    for (int i = 0; i < 9; ++i) c.circle(30 + (i * 41) % 100, 34 + (i * 23) % 52, 5 + (i % 3), flat(hex(0xfbc02d)));
    for (int i = 0; i < 4; ++i) c.circle(20 + i * 34, 12 + (i % 2) * 6, 9, fill(kWhite, 2).line(hex(0x90caf9)));
}

void brush(Canvas& c) {
    c.rect(20, 18, 130, 48, 20, fill(hex(0xa1662f), 5).shine());
    c.rect(30, 64, 110, 14, 4, fill(hex(0x6d4c41), 4));
    for (double x = 36; x < 136; x += 10) c.line({{x, 78}, {x, 108}}, hex(0x4e342e), 5);
    c.rect(50, 28, 70, 20, 8, fill(hex(0xe53935), 3));
}

void hoseLine(Canvas& c, std::vector<Pt> pts, Color col, double width) {
    c.curve(pts, kInk, width + 8);
    c.curve(pts, col, width);
}

// Hand shower on a long garden hose: the head at the top left, the hand holds it at (150, 122).
void showerPipe(Canvas& c) {
    hoseLine(c, {{220, 200}, {330, 330}, {520, 380}, {650, 520}, {860, 560}, {1000, 700}}, hex(0x43a047), 22);
    c.inkedLine({{70, 70}, {226, 204}}, hex(0xb0bec5), 24, 34);
    c.circle(150, 122, 10, fill(hex(0x78909c), 3));
    c.push();
    c.translate(50, 50);
    c.rotate(-45);
    c.ellipse(0, 0, 22, 52, fill(hex(0x90a4ae), 5).shine());
    c.ellipse(-10, 0, 8, 40, fill(hex(0xeceff1), 3));
    for (int i = -2; i <= 2; ++i) c.circle(-10, i * 14.0, 2.5, flat(kInk));
    c.pop();
}

// Hair dryer on a long curly cord: nozzle at the left edge (x 5, y 42), the hand at (214, 172).
void dryer(Canvas& c) {
    std::vector<Pt> cord;
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        double x = 222 + t * (1430 - 222), y = 250 + t * (690 - 250);
        cord.push_back({x + std::sin(i * 1.6) * 14, y + std::cos(i * 1.6) * 14});
    }
    hoseLine(c, cord, hex(0x7e57c2), 7);
    c.rect(186, 90, 56, 160, 22, fill(hex(0xec407a), 5).shine());
    c.rect(196, 210, 36, 14, 5, fill(hex(0xffffff), 3));
    c.rect(10, 8, 240, 70, 30, fill(hex(0xf06292), 5).shine());
    c.circle(250, 43, 54, fill(hex(0xec407a), 5).shine());
    c.circle(250, 43, 34, fill(hex(0xad1457), 4));
    for (int i = 0; i < 4; ++i) c.line({{226 + i * 16.0, 20}, {226 + i * 16.0, 66}}, hex(0xf8bbd0), 4);
    c.rect(4, 14, 28, 58, 8, fill(hex(0x6a1b9a), 4));
}

// Warm air streaming out of the nozzle, in four steps of its flow.
void air(Canvas& c, int frame) {
    for (int k = 0; k < 3; ++k) {
        double y = 40 + k * 30, ph = frame * 22 + k * 13;
        std::vector<Pt> pts;
        for (int i = 0; i <= 5; ++i) pts.push_back({120 + i * 22.0, y + std::sin((i * 60 + ph * 6) * 3.14159 / 180) * 8});
        c.curve(pts, hex(0xffffff, 0.9), 8);
        c.curve(pts, hex(0xb3e5fc, 0.9), 4);
        double px = 150 + std::fmod(ph * 3.0, 80);
        c.circle(px, y + 4, 7, fill(hex(0xffffff, 0.8), 2).line(hex(0x81d4fa)));
    }
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("HourseView_bg_front_ipad.png", 1024, 768, [](Canvas& c) { yard(c, 0); }));
    out.push_back(picture("HourseView_bg_front_iphon.png", 1112, 768, [](Canvas& c) { yard(c, 44); }));
    out.push_back(picture("HourseView_HourseBody_.png", 560, 400, bodyPatch));
    out.push_back(picture("horseview_dirt.png", 390, 260, dirt));
    out.push_back(picture("HourseView_water_sceen.png", 440, 290, wetCoat));
    out.push_back(picture("HourseView_hair_body.png", 440, 290, looseHair));
    out.push_back(picture("HourseView_Foam_1.png", 110, 100, foam));
    out.push_back(picture("HourseView_Water_Droplet.png", 24, 34, droplet));
    out.push_back(picture("HourseView_sponge.png", 150, 110, sponge));
    out.push_back(picture("HourseView_brush.png", 170, 120, brush));
    out.push_back(picture("HourseView_water-pipe.png", 1000, 720, showerPipe));
    out.push_back(picture("HourseView_dryer-off.png", 1430, 690, dryer));
    for (int f = 1; f <= 4; ++f)
        out.push_back(picture("HourseView_air_0" + std::to_string(f) + ".png", 240, 140, [f](Canvas& c) { air(c, f); }));
    dependOnDraw2(out, first);
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
