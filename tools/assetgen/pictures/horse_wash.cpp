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
#include <functional>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"
#include "skeletons/HorseBody.h"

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

// A small fixed sequence of draws, so the pictures come out the same on every run.
struct Dice {
    uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    }
    double between(double lo, double hi) { return lo + (hi - lo) * next(); }
};

// Where the pictures lie on the body picture, as the washing screen lays them (with their sizes).
constexpr horsebody::Overlay kPatch{280, 200, 1.0, horsebody::kPatchW, horsebody::kPatchH};
constexpr horsebody::Overlay kDirt{312, 180, 1.3, 390, 260};
constexpr horsebody::Overlay kCoat{275, 203, 1.2, 480, 300};

// The barrel's outline pulled in by `inset` units towards its centre (character space).
std::vector<Pt> barrelInside(double inset) {
    std::vector<Pt> pts = horsebody::outline();
    const double sx = (horsebody::kRx - inset) / horsebody::kRx, sy = (horsebody::kRy - inset) / horsebody::kRy;
    for (auto& p : pts) p = {horsebody::kCx + (p.x - horsebody::kCx) * sx, horsebody::kCy + (p.y - horsebody::kCy) * sy};
    return pts;
}

// The neck where it stands in front of the barrel (character space, as the horse's neck picture
// draws it in its rest pose, a little wider for its sway, down to just above the spots under its
// foot): the coat lies on the barrel, so the neck in front of it stays clean.
std::vector<Pt> neckOverBarrel() {
    const Pt ring[] = {{-90, 84}, {-74, 100}, {0, 104}, {64, 102}, {72, 60}, {90, -30}, {-66, -30}};
    std::vector<Pt> pts;
    for (auto p : ring) pts.push_back({262 + p.x, 548 - p.y});
    return pts;
}

// Paints `body` clipped to the horse's barrel as seen through overlay `o`: up to the inner edge of
// its ink outline, so the outline stays crisp and nothing spills past the horse, and off the neck
// in front of it.
void onBarrel(Canvas& c, const horsebody::Overlay& o, const std::function<void()>& body) {
    const auto outline = o.pixels(barrelInside(horsebody::kEdge / 2 - 1));
    const auto neck = o.pixels(neckOverBarrel());
    clipped(c, [&](cairo_t* cr) { addPolygon(cr, outline); }, body);
    erase(c, [&](cairo_t* cr) { addSmooth(cr, neck, 0.4); });
}

// A random point of the barrel (character space), `margin` units inside its edge.
Pt pointOnBarrel(Dice& d, double margin) {
    for (;;) {
        Pt p{d.between(horsebody::kCx - horsebody::kRx, horsebody::kCx + horsebody::kRx),
             d.between(horsebody::kCy - horsebody::kRy, horsebody::kCy + horsebody::kRy)};
        if (horsebody::inside(p.x, p.y, margin)) return p;
    }
}

// The body picture the coat and the spots are laid on (the game keeps it transparent).
void bodyPatch(Canvas& c) {
    c.polygon(kPatch.pixels(horsebody::outline()), fill(hex(0xc98b4f), 5));
}

// Mud all over the barrel: a grimy film, thick splats with drips, and flecks.
void dirt(Canvas& c) {
    onBarrel(c, kDirt, [&] {
        c.clear(hex(0x6d4c2e, 0.35));
        Dice d{7};
        for (int i = 0; i < 16; ++i) {
            Pt at = kDirt.pixel(pointOnBarrel(d, 30));
            double r = d.between(20, 40);
            std::vector<Pt> pts;
            for (int k = 0; k < 11; ++k) {
                double a = k * 2 * M_PI / 11, rr = r * d.between(0.6, 1.0);
                pts.push_back({at.x + std::cos(a) * rr, at.y + std::sin(a) * rr * 0.8});
            }
            c.blob(pts, fill(hex(0x5d3f24, 0.95), 3).line(hex(0x3e2a18)));
            c.ellipse(at.x - r * 0.25, at.y - r * 0.25, r * 0.35, r * 0.2, flat(hex(0x8d6e4c, 0.8)));
            if (i % 3 == 0) c.line({{at.x + r * 0.2, at.y + r * 0.5}, {at.x + r * 0.25, at.y + r * 0.5 + d.between(14, 26)}},
                                   hex(0x5d3f24, 0.95), 7);
            for (int k = 0; k < 3; ++k)
                c.circle(at.x + d.between(-1.6, 1.6) * r, at.y + d.between(-1.4, 1.4) * r, d.between(2.5, 5),
                         flat(hex(0x5d3f24, 0.9)));
        }
    });
}

// A wet, shining coat: a blue sheen, long gloss streaks, runnels and drops. Faded by the dryer to a
// quarter of its strength, what stays is the gloss of a clean horse.
void wetCoat(Canvas& c) {
    onBarrel(c, kCoat, [&] {
        c.clear(hex(0x81d4fa, 0.30));
        const double top = kCoat.pixel({0, horsebody::kCy + horsebody::kRy}).y;
        for (int i = 0; i < 3; ++i) {
            double y = top + 30 + i * 26, x0 = 70 + i * 30, x1 = 400 - i * 40;
            c.curve({{x0, y + 10}, {(x0 + x1) / 2, y - 6}, {x1, y + 10}}, hex(0xffffff, 0.85 - i * 0.2), 12 - i * 3);
        }
        Dice d{11};
        for (int i = 0; i < 9; ++i) {
            double x = 60 + i * 42 + d.between(-8, 8), y = top + d.between(110, 160);
            c.curve({{x, y}, {x + 4, y + 40}, {x - 2, y + 80}}, hex(0x4fc3f7, 0.55), 4);
        }
        for (int i = 0; i < 18; ++i) {
            Pt p = kCoat.pixel(pointOnBarrel(d, 25));
            c.ellipse(p.x, p.y, 5, 7, fill(hex(0xe1f5fe, 0.9), 2).line(hex(0x4fc3f7)));
            c.circle(p.x - 1.5, p.y - 2.5, 1.8, flat(kWhite));
        }
    });
}

// Loose, shaggy hair all over the barrel, drawn in greys: the game tints it red, so the greys come
// out as the dark reddish brown of a horse's shed coat.
void looseHair(Canvas& c) {
    onBarrel(c, kCoat, [&] {
        Dice d{5};
        for (int i = 0; i < 420; ++i) {
            Pt p = kCoat.pixel(pointOnBarrel(d, 6));
            double lean = d.between(-0.6, 0.6), len = d.between(12, 22), g = d.between(0.30, 0.52);
            Color col{g, g, g, 1};
            for (int k = -1; k <= 1; ++k) {
                double x = p.x + k * 4;
                c.curve({{x, p.y}, {x + lean * len * 0.5 + 3, p.y + len * 0.5}, {x + lean * len, p.y + len}}, col, 3);
            }
        }
    });
}

// A little heap of lather; the spots are 50 points apart, so neighbouring heaps touch.
void foam(Canvas& c) {
    const double b[][3] = {{55, 50, 17}, {38, 54, 13}, {72, 55, 13}, {47, 36, 11}, {66, 37, 11}, {56, 68, 11}, {30, 40, 8},
                           {82, 40, 8},  {40, 70, 7},  {72, 71, 7}};
    for (auto& p : b) c.circle(p[0], p[1], p[2], fill(hex(0xffffff, 0.95), 2.5).line(hex(0x90caf9)).shine());
    for (auto& p : b) c.circle(p[0] - p[2] * 0.35, p[1] - p[2] * 0.35, p[2] * 0.22, flat(hex(0xe3f2fd)));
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

// Hand shower on a long garden hose. The game flips it and holds it at 15 % / 17 % of the picture
// from its top left, (210, 150); the spray starts 165 right of and 120 above the hand, where the
// rose at the top left faces down and to the right once flipped.
void showerPipe(Canvas& c) {
    hoseLine(c, {{226, 166}, {330, 330}, {560, 400}, {700, 560}, {980, 620}, {1150, 760}, {1400, 860}}, hex(0x43a047), 22);
    c.inkedLine({{110, 72}, {222, 162}}, hex(0xb0bec5), 22, 32);
    c.rect(196, 134, 40, 40, 12, fill(hex(0x78909c), 3));
    c.push();
    c.translate(76, 48);
    c.rotate(-40);
    c.polygon({{-14, -26}, {40, -14}, {40, 14}, {-14, 26}}, fill(hex(0x90a4ae), 5));
    c.ellipse(-18, 0, 16, 46, fill(hex(0xb0bec5), 5).shine());
    c.ellipse(-22, 0, 7, 36, fill(hex(0xeceff1), 3));
    for (int i = -2; i <= 2; ++i) c.circle(-22, i * 13.0, 2.5, flat(kInk));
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
    out.push_back(picture("HourseView_water_sceen.png", 480, 300, wetCoat));
    out.push_back(picture("HourseView_hair_body.png", 480, 300, looseHair));
    out.push_back(picture("HourseView_Foam_1.png", 110, 100, foam));
    out.push_back(picture("HourseView_Water_Droplet.png", 24, 34, droplet));
    out.push_back(picture("HourseView_sponge.png", 150, 110, sponge));
    out.push_back(picture("HourseView_brush.png", 170, 120, brush));
    out.push_back(picture("HourseView_water-pipe.png", 1400, 880, showerPipe));
    out.push_back(picture("HourseView_dryer-off.png", 1430, 690, dryer));
    for (int f = 1; f <= 4; ++f)
        out.push_back(picture("HourseView_air_0" + std::to_string(f) + ".png", 240, 140, [f](Canvas& c) { air(c, f); }));
    dependOnDraw2(out, first);
    assetgen::dependOn(out, first, {"tools/assetgen/skeletons/HorseBody.h"});
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
