// The dress-up girl, her eyes, and every piece of clothing she can wear, with the panel thumbnails.
//
// Everything here is drawn in one "girl space": pixels of the girl picture, whose centre stands at
// design (605, 357) and which is 360 x 600, so girl space (0, 0) is design (425, 657) and y runs
// downwards. Each worn piece is its own picture centred on the design point the screen puts it at;
// drawing it in girl space and shifting makes every piece land on her body where it belongs.
#include <cmath>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"

#include <cairo.h>

namespace {
using namespace draw;

constexpr double kOriginX = 425, kOriginY = 657;  // design point of girl space (0, 0)
constexpr int kGirlW = 360, kGirlH = 600;
constexpr double kGirlCX = 605, kGirlCY = 357;

// Girl-space landmarks.
constexpr double kHeadX = 172, kHeadY = 112, kHeadR = 102;
constexpr double kEyeLX = 135, kEyeRX = 209, kEyeY = 124;
constexpr double kHandX = 22, kHandY = 300;        // her raised hand (viewer's left)
constexpr double kHand2X = 282, kHand2Y = 345;     // the hand hanging at her side
constexpr double kLegLX = 145, kLegRX = 200;       // leg centres
const Color kSkin = hex(0xffd7b5);
const Color kCheek = hex(0xff8a80, 0.55);

// A worn piece: its picture size and the design point it is centred on.
struct Slot {
    const char* icon;  // panel thumbnail pattern
    int w, h;
    double cx, cy;
};
// Categories 1..8: hair, hand, shoes, T-shirt, pants, eyebrows, glasses, cap.
const Slot kSlots[9] = {
    {},
    {"dressup_panel_hair%d.png", 320, 340, 594, 510},
    {"dressup_panel_hand%d.png", 150, 200, 389, 366},
    {"dressup_panel_shoes%d.png", 200, 80, 596, 129},
    {"dressup_panel_tshirt%d.png", 300, 170, 594, 372},
    {"dressup_panel_pent%d.png", 220, 230, 596, 257},
    {"dressup_panel_eyebrow%d.png", 54, 56, 628, 558},
    {"dressup_panel_glass%d.png", 180, 70, 598, 533},
    {"dressup_panel_cap%d.png", 300, 224, 598, 616},  // tall enough for a top hat, wide for a cowboy hat
};

// Top-left corner of a piece centred on design (cx, cy), in girl space.
Pt slotOrigin(const Slot& s) { return {s.cx - kOriginX - s.w / 2.0, kOriginY - s.cy - s.h / 2.0}; }

std::string format(const char* pattern, int a, int b = -1) {
    char buf[96];
    if (b < 0) std::snprintf(buf, sizeof buf, pattern, a);
    else std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// ---- the girl ----

void headShape(cairo_t* cr) { addCircle(cr, kHeadX, kHeadY, kHeadR); }

void drawGirl(Canvas& c) {
    // Legs and bare feet.
    for (double lx : {kLegLX, kLegRX}) {
        c.rect(lx - 19, 380, 38, 140, 16, fill(kSkin));
        c.ellipse(lx + (lx < 172 ? -6 : 6), 527, 27, 14, fill(kSkin));
    }
    // Arms: one raised out to the side holding things, one hanging.
    c.inkedLine({{112, 250}, {70, 285}, {kHandX + 8, kHandY}}, kSkin, 26, 34);
    c.inkedLine({{232, 250}, {262, 300}, {kHand2X, kHand2Y - 10}}, kSkin, 26, 34);
    c.circle(kHandX, kHandY, 17, fill(kSkin));
    c.circle(kHand2X, kHand2Y, 17, fill(kSkin));
    // Plain white vest and shorts underneath everything.
    c.rect(128, 395, 88, 10, 4, flat(kSkin));
    silhouette(c, [](cairo_t* cr) {
        addPolygon(cr, {{112, 236}, {232, 236}, {226, 350}, {118, 350}});
        addRoundRect(cr, 118, 330, 108, 70, 14);
    }, fill(hex(0xf5f5f5)));
    c.line({{172, 350}, {172, 398}}, hex(0xbdbdbd), 3);
    c.line({{120, 345}, {224, 345}}, hex(0xbdbdbd), 3);
    // Neck, ears, head.
    c.rect(154, 196, 36, 50, 10, fill(kSkin));
    c.circle(kHeadX - kHeadR + 2, kHeadY + 12, 18, fill(kSkin));
    c.circle(kHeadX + kHeadR - 2, kHeadY + 12, 18, fill(kSkin));
    c.circle(kHeadX, kHeadY, kHeadR, fill(kSkin, 5));
    // Short brown hair of her own, so she is never bald.
    clipped(c, headShape, [&] {
        c.blob({{62, 80}, {90, 30}, {172, 4}, {254, 30}, {282, 80}, {240, 58}, {172, 52}, {104, 58}},
               fill(hex(0x8d5524)));
    });
    c.arc(kHeadX, kHeadY, kHeadR, 180, 360, stroke(kInk, 5), false);
    // Nose, smile, cheeks (the eyes are separate pictures that move).
    c.ellipse(172, 150, 7, 5, flat(hex(0xf0a98a)));
    c.curve({{148, 172}, {172, 186}, {196, 172}}, kInk, 5);
    c.ellipse(112, 160, 18, 11, flat(kCheek));
    c.ellipse(232, 160, 18, 11, flat(kCheek));
}

void eyeWhite(Canvas& c) { c.ellipse(c.width() / 2.0, c.height() / 2.0, 22, 20, fill(kWhite, 3)); }

void eyeBall(Canvas& c) {
    double x = c.width() / 2.0, y = c.height() / 2.0;
    c.circle(x, y, 12, fill(hex(0x5d4037), 2));
    c.circle(x, y, 6, flat(hex(0x1a1a1a)));
    c.circle(x - 4, y - 4, 3.5, flat(kWhite));
}

// Eyelids over both eyes, centred on design (598, 534): open shows only lashes, closed covers the eyes.
void eyeLids(Canvas& c, bool closed) {
    double ox = 65 - (598 - kOriginX), oy = 25 - (kOriginY - 534);
    c.translate(ox, oy);
    for (double ex : {kEyeLX, kEyeRX}) {
        double side = ex < 172 ? -1 : 1;
        if (closed) {
            c.ellipse(ex, kEyeY, 25, 22, fill(kSkin, 3));
            c.curve({{ex - 20, kEyeY + 2}, {ex, kEyeY + 10}, {ex + 20, kEyeY + 2}}, kInk, 4);
        } else {
            c.arc(ex, kEyeY, 23, 200, 340, stroke(kInk, 4), false);
        }
        double tipX = ex + side * 22, tipY = closed ? kEyeY + 3 : kEyeY - 9;
        c.line({{tipX, tipY}, {tipX + side * 8, tipY - 7}}, kInk, 3);
    }
}

// ---- hair (category 1) ----

void hairBack(Canvas& c, int n, Color col) {
    auto longSides = [&](double len, double wave) {
        silhouette(c, [&](cairo_t* cr) {
            addSmooth(cr, {{kHeadX - 112, 80}, {kHeadX - 128 - wave, 180}, {kHeadX - 118, len}, {kHeadX - 78, len + 10},
                           {kHeadX - 70, 150}});
            addSmooth(cr, {{kHeadX + 112, 80}, {kHeadX + 128 + wave, 180}, {kHeadX + 118, len}, {kHeadX + 78, len + 10},
                           {kHeadX + 70, 150}});
        }, fill(col));
    };
    switch (n) {
        case 1: longSides(290, 0); break;
        case 2:  // pigtails with bows
            for (double s : {-1.0, 1.0}) {
                c.blob({{kHeadX + s * 95, 70}, {kHeadX + s * 150, 110}, {kHeadX + s * 160, 200}, {kHeadX + s * 130, 250},
                        {kHeadX + s * 115, 160}},
                       fill(col));
                c.circle(kHeadX + s * 102, 72, 14, fill(hex(0xff4081), 3));
            }
            break;
        case 3:  // ponytail sweeping to one side
            c.blob({{kHeadX + 80, 20}, {kHeadX + 150, 40}, {kHeadX + 150, 150}, {kHeadX + 120, 240}, {kHeadX + 108, 130},
                    {kHeadX + 95, 60}},
                   fill(col));
            c.circle(kHeadX + 112, 38, 12, fill(hex(0x29b6f6), 3));
            break;
        case 4: longSides(200, 8); break;  // bob
        case 5:                             // curls all round
            for (int i = 0; i < 12; ++i) {
                double a = (i / 11.0) * 200 - 10;
                double r = kHeadR + 18, rad = a * 3.14159 / 180;
                c.circle(kHeadX + std::cos(rad) * r * (i % 2 ? 1.0 : 1.05), kHeadY - std::sin(rad) * r * 0.9 + 40,
                         28, fill(col));
            }
            break;
        case 6:  // bun on top
            c.circle(kHeadX, -4, 40, fill(col));
            c.rect(kHeadX - 40, 22, 80, 14, 6, fill(hex(0xffeb3b), 3));
            break;
        case 7: longSides(300, 18); break;  // long and wavy
        case 8:                              // two braids
            for (double s : {-1.0, 1.0})
                for (int k = 0; k < 5; ++k)
                    c.ellipse(kHeadX + s * (100 + k * 6), 130 + k * 34, 20, 22, fill(col));
            for (double s : {-1.0, 1.0}) c.circle(kHeadX + s * 124, 305, 10, fill(hex(0xe53935), 3));
            break;
        case 9: break;  // pixie: no back hair
        case 10: longSides(280, 4); break;
    }
}

void hairTop(Canvas& c, int n, Color col) {
    // The crown over the head, with the face cut out below a fringe that stops above the eyebrows.
    c.push();
    double puff = (n == 5) ? 14 : (n == 9 ? 4 : 8);
    c.circle(kHeadX, kHeadY - 2, kHeadR + puff, fill(col, 5));
    double fringe = (n == 9) ? 64 : 78;
    {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_new_path(cr);
        addCircle(cr, kHeadX, kHeadY + 6, kHeadR - 3);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, kHeadX - 130, 300);
        if (n == 10) {  // side-swept fringe
            for (Pt p : {Pt{kHeadX - 120, 60}, Pt{kHeadX - 40, 52}, Pt{kHeadX + 60, 78}, Pt{kHeadX + 120, 100}})
                cairo_line_to(cr, p.x, p.y);
        } else {
            // Rounded locks, each hanging in a soft curve: a straight zigzag here read as a pair of
            // frowning brows over the eyes.
            const double top = fringe - 8 - (n == 4 ? 6 : 0), hang = 16;
            cairo_line_to(cr, kHeadX - 120, top);
            for (int i = 0; i < 6; ++i) {
                const double x0 = kHeadX - 120 + i * 40.0, x1 = x0 + 40;
                cairo_curve_to(cr, x0 + 6, top + hang, x1 - 6, top + hang, x1, top);
            }
        }
        cairo_line_to(cr, kHeadX + 130, 300);
        cairo_close_path(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill_preserve(cr);
        // Ink along the fringe so the cut reads as the hair's edge.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    c.pop();
    // Outline the cut edge again and add a shine streak.
    c.arc(kHeadX, kHeadY - 2, kHeadR - 20, 210, 250, stroke(col.lighter(0.45), 6), false);
}

void drawHair(Canvas& c, int n) {
    static const uint32_t colours[11] = {0, 0x8d5524, 0xffca28, 0xd84315, 0x263238, 0xff9800,
                                         0x6d4c41, 0xf48fb1, 0x4e342e, 0xfff176, 0xab47bc};
    Color col = hex(colours[n]);
    hairBack(c, n, col);
    hairTop(c, n, col);
}

// ---- things held in the hand (category 2); (133, 104) of the piece is the hand ----

void drawHandThing(Canvas& c, int n) {
    Pt o = slotOrigin(kSlots[2]);
    c.push();
    c.translate(o.x, o.y);  // back to piece space: hand at (133, 104)
    const double hx = 133, hy = 104;
    switch (n) {
        case 1:  // red balloon
            c.curve({{hx, hy}, {100, 120}, {80, 90}, {70, 80}}, kInk, 3);
            c.ellipse(60, 48, 40, 46, fill(hex(0xe53935)).shine());
            c.polygon({{54, 92}, {66, 92}, {60, 84}}, fill(hex(0xe53935), 3));
            break;
        case 2:  // sunflower
            c.line({{hx, hy + 10}, {70, 40}}, hex(0x2e7d32), 8);
            c.leaf(100, 75, 40, 18, 200, fill(hex(0x66bb6a), 3));
            flower(c, 62, 36, 34, hex(0xffd23f), hex(0x6d4c41));
            break;
        case 3:  // swirl lollipop
            c.line({{hx, hy + 6}, {70, 50}}, kWhite, 9);
            c.circle(60, 42, 36, fill(hex(0xff80ab)).shine());
            c.arc(60, 42, 22, 0, 300, stroke(kWhite, 7), false);
            c.arc(60, 42, 10, 90, 360, stroke(kWhite, 6), false);
            break;
        case 4:  // pink handbag hanging from her hand by its strap
            c.inkedLine({{hx - 58, hy + 44}, {hx - 4, hy + 2}, {hx + 4, hy + 44}}, hex(0xad1457), 5, 10);
            c.rect(hx - 68, hy + 40, 80, 62, 16, fill(hex(0xec407a)).shine());
            c.circle(hx - 28, hy + 62, 8, fill(hex(0xffd23f), 3));
            break;
        case 5:  // teddy bear
            c.circle(60, 70, 22, fill(hex(0xa1887f)));
            c.circle(100, 70, 22, fill(hex(0xa1887f)));
            c.ellipse(80, 140, 45, 50, fill(hex(0xa1887f)));
            c.circle(80, 85, 38, fill(hex(0xa1887f)).shine());
            c.ellipse(80, 96, 15, 11, fill(hex(0xd7ccc8), 3));
            c.circle(80, 92, 4, flat(kInk));
            c.circle(67, 78, 4, flat(kInk));
            c.circle(93, 78, 4, flat(kInk));
            c.ellipse(80, 145, 25, 28, flat(hex(0xd7ccc8)));
            break;
        case 6:  // umbrella
            c.line({{hx, hy}, {78, 60}}, kInk, 6);
            c.arc(78, 66, 64, 180, 360, fill(hex(0x42a5f5)).shine(), true);
            for (double x : {30.0, 62.0, 94.0}) c.line({{78, 4}, {x, 66}}, hex(0x1565c0), 3);
            c.curve({{hx, hy}, {hx + 6, hy + 20}, {hx - 8, hy + 24}}, kInk, 6);
            break;
        case 7:  // ice cream cone
            // The cone stands in her fist.
            c.polygon({{hx - 30, 70}, {hx + 10, 70}, {hx - 10, 150}}, fill(hex(0xe0a15a)));
            c.line({{hx - 24, 86}, {hx, 112}}, hex(0xa1662f), 3);
            c.line({{hx + 4, 86}, {hx - 18, 112}}, hex(0xa1662f), 3);
            c.circle(hx - 10, 58, 26, fill(hex(0xf8bbd0)).shine());
            c.circle(hx - 10, 30, 20, fill(hex(0xfff59d)));
            c.circle(hx - 10, 8, 7, fill(hex(0xe53935), 3));
            break;
        case 8:  // magic wand with a star
            c.line({{hx, hy}, {60, 50}}, hex(0x8e24aa), 8);
            c.star(50, 40, 36, 16, 5, fill(hex(0xffd23f)).shine());
            c.star(98, 26, 8, 4, 4, flat(hex(0xfff59d)));
            c.star(24, 92, 7, 3, 4, flat(hex(0xfff59d)));
            break;
        case 9:  // heart balloon
            c.curve({{hx, hy}, {100, 110}, {80, 90}, {64, 84}}, kInk, 3);
            c.heart(60, 46, 76, fill(hex(0xf06292)).shine());
            break;
        case 10:  // little flag on a stick
            c.line({{hx, hy + 20}, {hx - 40, 10}}, hex(0x8d6e63), 7);
            c.polygon({{hx - 40, 10}, {hx - 110, 26}, {hx - 46, 60}}, fill(hex(0x43a047)).shine());
            c.star(hx - 66, 32, 10, 4, 5, flat(hex(0xffd23f)));
            break;
    }
    c.pop();
}

// ---- shoes (category 3) ----

void drawShoes(Canvas& c, int n) {
    Color col = paletteColor(n + 3);
    for (double lx : {kLegLX, kLegRX}) {
        double s = lx < 172 ? -1 : 1, x = lx + s * 6, y = 527;
        switch ((n - 1) % 5) {
            case 0:  // sneaker
                c.rect(x - 32, y - 18, 64, 34, 14, fill(col).shine());
                c.rect(x - 32, y + 8, 64, 10, 5, fill(kWhite, 3));
                c.line({{x - 10, y - 12}, {x + 6, y - 4}}, kWhite, 3);
                c.line({{x - 14, y - 4}, {x + 2, y + 4}}, kWhite, 3);
                break;
            case 1:  // rain boot
                c.rect(x - 24, y - 70, 48, 80, 10, fill(col).shine());
                c.rect(x - 30, y - 4, 62, 22, 10, fill(col));
                c.rect(x - 26, y - 70, 52, 12, 5, fill(col.darker(0.2), 3));
                break;
            case 2:  // ballet flat with a bow
                c.ellipse(x, y + 2, 32, 15, fill(col).shine());
                c.ellipse(x + s * 4, y - 2, 18, 7, flat(kSkin));
                c.circle(x - s * 12, y - 8, 7, fill(kWhite, 3));
                break;
            case 3:  // sandal with straps
                c.ellipse(x, y + 8, 32, 10, fill(hex(0xd7a86e)));
                c.line({{x - 20, y - 2}, {x + 20, y - 2}}, col, 8);
                c.line({{x - 10, y - 14}, {x + 10, y + 4}}, col, 8);
                break;
            case 4:  // buckle shoe
                c.rect(x - 32, y - 16, 64, 32, 14, fill(col).shine());
                c.rect(x - 12, y - 14, 24, 12, 3, stroke(hex(0xffd23f), 4));
                break;
        }
        if (n > 5) c.circle(x + s * 18, y - 6, 6, fill(kWhite, 2));  // a dot to tell the second set apart
    }
}

// ---- T-shirts (category 4) ----

void drawShirt(Canvas& c, int n) {
    Color col = paletteColor(n - 1);
    auto body = [](cairo_t* cr) {
        addPolygon(cr, {{108, 232}, {236, 232}, {230, 352}, {114, 352}});
        addPolygon(cr, {{112, 236}, {72, 262}, {90, 292}, {120, 270}});   // sleeve on the raised arm
        addPolygon(cr, {{232, 236}, {270, 262}, {252, 296}, {226, 272}});  // sleeve on the hanging arm
    };
    silhouette(c, body, fill(col).shine());
    // Neck opening.
    c.arc(172, 232, 24, 0, 180, fill(kSkin, 4), true);
    clipped(c, body, [&] {
        switch (n) {
            case 1: c.star(172, 292, 30, 13, 5, fill(hex(0xffd23f), 3)); break;
            case 2: c.heart(172, 292, 46, fill(hex(0xff80ab), 3)); break;
            case 3:
                for (double y = 250; y < 352; y += 24) c.rect(60, y, 240, 11, 0, flat(kWhite.withAlpha(0.85)));
                break;
            case 4: flower(c, 172, 292, 28, hex(0xe53935)); break;
            case 5:
                for (int i = 0; i < 14; ++i) c.circle(118 + (i * 37) % 110, 250 + (i * 53) % 95, 7, flat(kWhite));
                break;
            case 6:
                c.circle(172, 292, 20, fill(hex(0xffee58), 3));
                for (int i = 0; i < 8; ++i) {
                    double a = i * 45 * 3.14159 / 180;
                    c.line({{172 + std::cos(a) * 26, 292 + std::sin(a) * 26}, {172 + std::cos(a) * 36, 292 + std::sin(a) * 36}},
                           hex(0xffee58), 5);
                }
                break;
            case 7:
                for (int i = 0; i < 4; ++i)
                    c.arc(172, 330, 60 - i * 12, 180, 360, stroke(paletteColor(i), 9), false);
                break;
            case 8: c.rect(140, 300, 64, 40, 8, fill(col.darker(0.25), 3)); break;  // pocket
            case 9:
                c.circle(172, 292, 24, fill(hex(0xe53935), 3));
                c.leaf(172, 268, 16, 8, -60, fill(hex(0x43a047), 2), false);
                break;
            case 10:
                for (double x = 80; x < 280; x += 28) c.line({{x, 232}, {x + 30, 352}}, kWhite.withAlpha(0.8), 8);
                break;
        }
    });
}

// ---- pants and skirts (category 5) ----

void drawPants(Canvas& c, int n) {
    Color col = paletteColor(n + 1);
    if (n == 1) col = hex(0x3f6fb5);  // jeans
    int kind = (n - 1) % 5;           // long trousers, shorts, skirt, tutu, leggings
    switch (kind) {
        case 0:
            silhouette(c, [](cairo_t* cr) {
                addRoundRect(cr, 114, 330, 116, 60, 10);
                addPolygon(cr, {{114, 370}, {172, 370}, {168, 505}, {122, 505}});
                addPolygon(cr, {{172, 370}, {230, 370}, {222, 505}, {176, 505}});
            }, fill(col).shine());
            c.line({{172, 372}, {172, 410}}, kInk, 3);
            break;
        case 1:
            silhouette(c, [](cairo_t* cr) {
                addRoundRect(cr, 114, 330, 116, 60, 10);
                addPolygon(cr, {{114, 370}, {172, 370}, {170, 430}, {118, 430}});
                addPolygon(cr, {{172, 370}, {230, 370}, {226, 430}, {174, 430}});
            }, fill(col).shine());
            c.line({{172, 372}, {172, 425}}, kInk, 3);
            break;
        case 2:
            c.polygon({{122, 330}, {222, 330}, {252, 440}, {92, 440}}, fill(col).shine());
            for (double x = 120; x < 240; x += 30) c.line({{x + 4, 340}, {x - 2 + (x - 172) * 0.2, 436}}, col.darker(0.25), 3);
            break;
        case 3: {  // frilly tutu in two layers
            for (int layer = 0; layer < 2; ++layer) {
                std::vector<Pt> pts = {{120, 332}, {224, 332}};
                double hem = layer ? 400 : 420, half = layer ? 70 : 90;
                for (int i = 0; i <= 8; ++i)
                    pts.push_back({172 + half - i * half / 4, hem + ((i % 2) ? -12 : 0)});
                c.polygon(pts, fill(layer ? col : col.lighter(0.4)).shine());
            }
            break;
        }
        case 4:
            silhouette(c, [](cairo_t* cr) {
                addRoundRect(cr, 116, 330, 112, 50, 10);
                addPolygon(cr, {{118, 360}, {170, 360}, {164, 505}, {126, 505}});
                addPolygon(cr, {{174, 360}, {226, 360}, {218, 505}, {180, 505}});
            }, fill(col));
            for (double y = 390; y < 505; y += 22) {
                c.line({{124, y}, {166, y}}, kWhite, 7);
                c.line({{178, y}, {220, y}}, kWhite, 7);
            }
            break;
    }
    // A belt so every choice reads as something worn at the waist.
    c.rect(114, 328, 116, 12, 5, fill(col.darker(0.3), 3));
    if (n > 5) c.star(172, 355, 10, 4, 5, fill(hex(0xffd23f), 2));
}

// ---- eyebrows (category 6): one brow for her right eye; the screen mirrors it for the other ----

void drawEyebrow(Canvas& c, int n, double cx, double cy) {
    static const uint32_t colours[11] = {0, 0x4e342e, 0x8d5524, 0x212121, 0xd84315, 0x6d4c41,
                                         0xffb300, 0x795548, 0x3e2723, 0xab47bc, 0x5d4037};
    Color col = hex(colours[n]);
    double w = 16 + (n % 3) * 2, lift = (n % 4) * 3;
    switch ((n - 1) % 5) {
        case 0: c.curve({{cx - w, cy + 4}, {cx, cy - 5 - lift}, {cx + w, cy + 2}}, col, 6); break;
        case 1: c.curve({{cx - w, cy + 2}, {cx, cy - 2}, {cx + w, cy + 2}}, col, 9); break;
        case 2: c.line({{cx - w, cy + 5}, {cx + w * 0.4, cy - 5 - lift}, {cx + w, cy}}, col, 6); break;
        case 3: c.curve({{cx - w, cy - 2}, {cx, cy + 4}, {cx + w, cy - 4}}, col, 7); break;
        case 4: c.ellipse(cx, cy, w, 5, fill(col, 2)); break;
    }
}

// ---- glasses (category 7) ----

void drawGlasses(Canvas& c, int n) {
    Color col = paletteColor(n + 5);
    bool dark = (n == 5 || n == 10);
    Color lens = dark ? hex(0x263238, 0.85) : hex(0xb3e5fc, 0.45);
    for (double ex : {kEyeLX, kEyeRX}) {
        switch ((n - 1) % 5) {
            case 0: c.circle(ex, kEyeY, 30, fill(lens, 7).line(col)); break;
            case 1: c.rect(ex - 32, kEyeY - 24, 64, 48, 8, fill(lens, 7).line(col)); break;
            case 2: c.heart(ex, kEyeY, 64, fill(lens, 6).line(col)); break;
            case 3: c.star(ex, kEyeY, 38, 22, 5, fill(lens, 5).line(col)); break;
            case 4: c.ellipse(ex, kEyeY, 34, 24, fill(lens, 7).line(col)); break;
        }
    }
    c.curve({{kEyeLX + 28, kEyeY - 4}, {172, kEyeY - 12}, {kEyeRX - 28, kEyeY - 4}}, col, 6);
    c.line({{kEyeLX - 30, kEyeY - 6}, {kEyeLX - 44, kEyeY - 10}}, col, 6);
    c.line({{kEyeRX + 30, kEyeY - 6}, {kEyeRX + 44, kEyeY - 10}}, col, 6);
    if (!dark) {
        c.line({{kEyeLX - 12, kEyeY - 12}, {kEyeLX - 4, kEyeY - 18}}, kWhite, 4);
        c.line({{kEyeRX - 12, kEyeY - 12}, {kEyeRX - 4, kEyeY - 18}}, kWhite, 4);
    }
}

// ---- caps and hats (category 8); the brim sits on her forehead at girl y ~ 62 ----

void drawCap(Canvas& c, int n) {
    const double x = kHeadX, brim = 62;
    switch (n) {
        case 1:  // baseball cap
            c.arc(x, brim, 100, 180, 360, fill(hex(0xe53935)).shine(), true);
            c.ellipse(x + 70, brim + 4, 70, 14, fill(hex(0xc62828)));
            c.circle(x, brim - 100, 10, fill(hex(0xc62828), 3));
            break;
        case 2:  // straw sun hat with a ribbon
            c.ellipse(x, brim + 2, 135, 26, fill(hex(0xf6d27a)));
            c.arc(x, brim - 2, 78, 180, 360, fill(hex(0xf6d27a)).shine(), true);
            c.rect(x - 78, brim - 26, 156, 20, 4, fill(hex(0xec407a), 3));
            flower(c, x + 60, brim - 16, 16, hex(0xffffff));
            break;
        case 3:  // woolly hat with a pompom
            c.arc(x, brim + 6, 100, 180, 360, fill(hex(0xf06292)).shine(), true);
            c.rect(x - 106, brim - 14, 212, 30, 12, fill(hex(0xf8bbd0)));
            c.circle(x, brim - 100, 22, fill(kWhite));
            break;
        case 4:  // cowboy hat
            c.blob({{x - 140, brim - 10}, {x, brim + 14}, {x + 140, brim - 10}, {x, brim - 2}}, fill(hex(0x8d6e63)));
            c.blob({{x - 70, brim - 4}, {x - 62, brim - 82}, {x, brim - 66}, {x + 62, brim - 82}, {x + 70, brim - 4}},
                   fill(hex(0xa1887f)).shine());
            c.rect(x - 68, brim - 24, 136, 14, 3, fill(hex(0x5d4037), 3));
            break;
        case 5:  // golden crown
            c.polygon({{x - 80, brim}, {x - 90, brim - 80}, {x - 45, brim - 40}, {x, brim - 95}, {x + 45, brim - 40},
                       {x + 90, brim - 80}, {x + 80, brim}},
                      fill(hex(0xffca28)).shine());
            for (double dx : {-45.0, 0.0, 45.0}) c.circle(x + dx, brim - 18, 9, fill(paletteColor(int(dx / 45) + 1), 3));
            break;
        case 6:  // beret
            c.ellipse(x + 10, brim - 28, 118, 40, fill(hex(0x1e88e5)).shine());
            c.line({{x + 10, brim - 68}, {x + 14, brim - 82}}, kInk, 6);
            break;
        case 7:  // party hat
            c.polygon({{x - 60, brim}, {x, brim - 118}, {x + 60, brim}}, fill(hex(0x7e57c2)).shine());
            for (int i = 0; i < 3; ++i) c.circle(x - 20 + i * 20, brim - 20 - (i % 2) * 40, 7, fill(hex(0xffd23f), 2));
            c.circle(x, brim - 118, 12, fill(hex(0xff7043), 3));
            break;
        case 8:  // flower crown
            c.curve({{x - 105, brim + 10}, {x, brim - 20}, {x + 105, brim + 10}}, hex(0x43a047), 10);
            for (int i = 0; i < 5; ++i)
                flower(c, x - 84 + i * 42, brim - 4 - (i == 2 ? 12 : (i % 2) * 8), 18, paletteColor(i * 2 + 6));
            break;
        case 9:  // top hat
            c.ellipse(x, brim, 110, 18, fill(hex(0x37474f)));
            c.rect(x - 62, brim - 105, 124, 104, 8, fill(hex(0x455a64)).shine());
            c.rect(x - 62, brim - 30, 124, 18, 0, fill(hex(0xe53935), 3));
            break;
        case 10:  // bunny ears headband
            for (double s : {-1.0, 1.0}) {
                c.ellipse(x + s * 40, brim - 70, 22, 56, fill(kWhite));
                c.ellipse(x + s * 40, brim - 66, 10, 40, flat(hex(0xf8bbd0)));
            }
            c.inkedCurve({{x - 100, brim + 18}, {x, brim - 6}, {x + 100, brim + 18}}, hex(0xf48fb1), 10, 16);
            break;
    }
}

// Draws piece n of category c in girl space.
void drawPiece(Canvas& cv, int cat, int n) {
    switch (cat) {
        case 1: drawHair(cv, n); break;
        case 2: drawHandThing(cv, n); break;
        case 3: drawShoes(cv, n); break;
        case 4: drawShirt(cv, n); break;
        case 5: drawPants(cv, n); break;
        // The brow sits a little above its picture's centre: between the fringe and the rims of glasses.
        case 6: drawEyebrow(cv, n, 628 - kOriginX, kOriginY - 569); break;
        case 7: drawGlasses(cv, n); break;
        case 8: drawCap(cv, n); break;
    }
}

// A little bald head behind thumbnails of things worn on the head, so hair and hats read as such.
void thumbHead(Canvas& c, double scaleBack) {
    (void)scaleBack;
    c.circle(kHeadX, kHeadY, kHeadR, fill(kSkin, 5));
    c.circle(kEyeLX, kEyeY, 9, flat(kInk));
    c.circle(kEyeRX, kEyeY, 9, flat(kInk));
    c.curve({{148, 172}, {172, 186}, {196, 172}}, kInk, 5);
}

// Thumbnail: the piece (or, for the head pieces, a little head wearing it) fitted into the icon.
void drawThumb(Canvas& c, int cat, int n, double sz = 84) {
    // Girl-space box each thumbnail shows.
    struct Box { double x, y, w, h; };
    Box box;
    switch (cat) {
        case 1: box = {20, -30, 310, 340}; break;
        case 2: box = {-111, 191, 150, 200}; break;
        case 3: box = {90, 450, 170, 100}; break;
        case 4: box = {60, 222, 224, 140}; break;
        case 5: box = {86, 322, 172, 190}; break;
        case 6: box = {60, 70, 226, 80}; break;
        case 7: box = {70, 40, 210, 150}; break;
        default: box = {30, -70, 290, 250}; break;
    }
    double k = std::min(sz / box.w, sz / box.h) * 0.92;
    c.push();
    c.translate(sz / 2.0, sz / 2.0);
    c.scale(k, k);
    c.translate(-(box.x + box.w / 2), -(box.y + box.h / 2));
    if (cat == 1) {
        // Hair has the face cut out of it; draw it apart and lay it over the head.
        cairo_push_group(c.cr());
        drawPiece(c, cat, n);
        cairo_pattern_t* hair = cairo_pop_group(c.cr());
        thumbHead(c, k);
        cairo_set_source(c.cr(), hair);
        cairo_paint(c.cr());
        cairo_pattern_destroy(hair);
        c.pop();
        return;
    }
    if (cat == 6 || cat == 7 || cat == 8) thumbHead(c, k);
    if (cat == 6) {
        drawEyebrow(c, n, kEyeRX, kEyeY - 32);
        c.push();
        c.translate(2 * 172, 0);
        c.scale(-1, 1);
        drawEyebrow(c, n, kEyeRX, kEyeY - 32);
        c.pop();
    } else {
        drawPiece(c, cat, n);
    }
    c.pop();
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("dressup_char.png", kGirlW, kGirlH, [](Canvas& c) {
        c.translate(kGirlCX - kGirlW / 2.0 - kOriginX, kOriginY - (kGirlCY + kGirlH / 2.0));
        drawGirl(c);
    }));
    out.push_back(picture("dressup_chareye_iner_whitepart_l.png", 50, 44, eyeWhite));
    out.push_back(picture("dressup_chareye_iner_whitepart_r.png", 50, 44, eyeWhite));
    out.push_back(picture("dressup_chareye-ball_left.png", 28, 28, eyeBall));
    out.push_back(picture("dressup_chareye-ball_right.png", 28, 28, eyeBall));
    out.push_back(picture("dressup_chareye_blink_1.png", 130, 50, [](Canvas& c) { eyeLids(c, false); }));
    out.push_back(picture("dressup_chareye_blink_2.png", 130, 50, [](Canvas& c) { eyeLids(c, true); }));
    for (int cat = 1; cat <= 8; ++cat) {
        const Slot& s = kSlots[cat];
        for (int n = 1; n <= 10; ++n) {
            out.push_back(picture(format("dressup_char_item%d_%d.png", cat, n), s.w, s.h, [cat, n](Canvas& c) {
                Pt o = slotOrigin(kSlots[cat]);
                c.translate(-o.x, -o.y);
                drawPiece(c, cat, n);
            }));
            out.push_back(picture(format(s.icon, n), 84, 84, [cat, n](Canvas& c) { drawThumb(c, cat, n); }));
        }
        // The category's button in the left column: a bright round badge with a typical piece.
        out.push_back(picture(format("dressup_mainbutton_%d.png", cat), 100, 100, [cat](Canvas& c) {
            c.circle(50, 50, 46, fill(paletteColor(cat + 1).lighter(0.35), 5).shine());
            c.circle(50, 50, 38, flat(kWhite.withAlpha(0.85)));
            c.push();
            c.translate(14, 14);
            drawThumb(c, cat, cat == 1 ? 2 : 1, 72);
            c.pop();
        }));
        // Nothing worn: an empty picture too small to grab.
        out.push_back(picture(format("dressup_char_item%d_%d.png", cat, 11), 2, 2, [](Canvas&) {}));
    }
    dependOnDraw2(out, first);
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
