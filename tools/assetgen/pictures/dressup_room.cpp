// The dress-up room: wallpapered walls and a wooden floor, a shelf of toys, a rocking horse, the
// carpet she stands on, the two panel frames, the choice button, and the Done button.
//
// Pictures are in pixels with y downwards; the room's design points (y upwards) map to picture row
// 768 - y. The shelves and the stool stand where the screen puts the toys.
#include <cmath>
#include <string>

#include "draw/Draw.h"
#include "draw/Draw2.h"

namespace {
using namespace draw;

const Color kWood = hex(0xc68642), kWoodDark = hex(0x8d5a2b);

void room(Canvas& c, double shift) {
    const double w = c.width();
    // Wallpaper with soft stripes and little hearts.
    c.verticalGradient(0, 470, hex(0xfde2f3), hex(0xf8c8e8));
    for (double x = 20; x < w; x += 64) c.rect(x, 0, 24, 470, 0, flat(hex(0xffffff, 0.35)));
    for (int i = 0; i < 40; ++i) c.heart(40 + (i * 97) % int(w), 30 + (i * 61) % 400, 14, flat(hex(0xf48fb1, 0.5)));
    // Window with sky and curtains.
    c.push();
    c.translate(shift, 0);
    c.rect(335, 50, 150, 180, 10, fill(hex(0x9be7ff), 6));
    c.cloud(385, 110, 70, 34, fill(kWhite, 3));
    c.circle(450, 85, 16, fill(hex(0xffd23f), 3));
    c.line({{410, 50}, {410, 230}}, kInk, 5);
    c.line({{335, 140}, {485, 140}}, kInk, 5);
    c.rect(320, 40, 180, 14, 6, fill(kWoodDark));
    c.blob({{322, 50}, {360, 50}, {346, 150}, {356, 240}, {320, 240}}, fill(hex(0xba68c8)));
    c.blob({{498, 50}, {460, 50}, {474, 150}, {464, 240}, {498, 240}}, fill(hex(0xba68c8)));
    // Floor skirting, wooden floor boards.
    c.rect(-10 - shift, 462, w + 20, 16, 0, fill(hex(0xffffff), 4));
    c.pop();
    c.rect(-10, 476, w + 20, 310, 0, fill(kWood, 0));
    for (double y = 476; y < 768; y += 48) c.line({{0, y}, {w, y}}, kWoodDark, 3);
    for (int row = 0; row < 7; ++row)
        for (double x = (row % 2) * 90; x < w; x += 180)
            c.line({{x, 476 + row * 48.0}, {x, 476 + row * 48.0 + 48}}, kWoodDark, 3);
    c.push();
    c.translate(shift, 0);
    // The bookcase: two shelves carrying the toys at design y ~610 and ~520.
    c.rect(700, 150, 220, 20, 4, fill(kWood));
    c.rect(745, 240, 130, 18, 4, fill(kWood));
    c.polygon({{706, 170}, {724, 170}, {715, 200}}, fill(kWoodDark, 3));
    c.polygon({{896, 170}, {914, 170}, {905, 200}}, fill(kWoodDark, 3));
    c.polygon({{752, 258}, {768, 258}, {760, 282}}, fill(kWoodDark, 3));
    c.polygon({{852, 258}, {868, 258}, {860, 282}}, fill(kWoodDark, 3));
    // A little stool for the ball at design (356, 370).
    c.rect(310, 436, 96, 18, 6, fill(hex(0x4fc3f7)));
    c.rect(318, 452, 12, 62, 4, fill(hex(0x0288d1)));
    c.rect(386, 452, 12, 62, 4, fill(hex(0x0288d1)));
    // A framed picture of a sun.
    c.rect(560, 40, 110, 80, 6, fill(hex(0xfff8e1), 6));
    c.circle(615, 80, 20, fill(hex(0xffb300), 3));
    c.pop();
}

// Toys sit with their bottom on the picture's bottom edge (their shelf or stool).
void teddy(Canvas& c) {
    Color fur = hex(0xa1664a);
    c.circle(22, 18, 13, fill(fur, 3));
    c.circle(58, 18, 13, fill(fur, 3));
    c.ellipse(40, 64, 26, 20, fill(fur, 3));
    c.circle(40, 34, 22, fill(fur, 3).shine());
    c.ellipse(40, 42, 10, 7, fill(hex(0xd7b59a), 2));
    c.circle(40, 39, 3, flat(kInk));
    c.circle(32, 29, 3, flat(kInk));
    c.circle(48, 29, 3, flat(kInk));
    c.circle(20, 72, 9, fill(fur, 3));
    c.circle(60, 72, 9, fill(fur, 3));
    c.rect(30, 52, 20, 6, 3, fill(hex(0xe53935), 2));
}
void ball(Canvas& c) {
    c.circle(40, 40, 36, fill(kWhite));
    for (int i = 0; i < 3; ++i)
        c.arc(40, 40, 34, i * 120, i * 120 + 60, flat(paletteColor(i * 3)), true);
    c.circle(40, 40, 36, stroke(kInk, 4));
    c.circle(40, 40, 8, fill(kWhite, 3));
    c.ellipse(28, 24, 8, 5, flat(hex(0xffffff, 0.7)));
}
void duck(Canvas& c) {
    c.ellipse(42, 56, 32, 20, fill(hex(0xffeb3b)).shine());
    c.circle(28, 30, 18, fill(hex(0xffeb3b)));
    c.polygon({{10, 30}, {-2, 36}, {12, 40}}, fill(hex(0xff9800), 3));
    c.circle(24, 26, 3.5, flat(kInk));
    c.ellipse(50, 52, 14, 8, fill(hex(0xfdd835), 3));
}
void blocks(Canvas& c) {
    const char* letters[3] = {"A", "B", "C"};
    const double pos[3][2] = {{4, 38}, {42, 38}, {23, 2}};
    for (int i = 0; i < 3; ++i) {
        c.rect(pos[i][0], pos[i][1], 34, 34, 4, fill(paletteColor(i * 2)).shine());
        c.text(letters[i], pos[i][0] + 17, pos[i][1] + 28, 26, Font::Rounded, fill(kWhite, 2));
    }
}

// The rocking horse, tilted by `angle` about the middle of its rockers.
void rockingHorse(Canvas& c, double angle) {
    c.push();
    c.translate(100, 180);
    c.rotate(angle);
    c.translate(-100, -180);
    Color body = hex(0xffffff), mane = hex(0xff7043), wood = hex(0xd84315);
    c.inkedCurve({{10, 160}, {100, 190}, {190, 160}}, wood, 9, 16);
    for (double x : {50.0, 80.0, 120.0, 150.0}) c.line({{x, 110}, {x + (x < 100 ? -6 : 6), 172}}, kInk, 12);
    for (double x : {50.0, 80.0, 120.0, 150.0}) c.line({{x, 110}, {x + (x < 100 ? -6 : 6), 172}}, wood.lighter(0.3), 6);
    c.ellipse(100, 100, 62, 30, fill(body).shine());  // body
    c.polygon({{160, 96}, {176, 40}, {150, 30}, {134, 90}}, fill(body));  // neck
    c.ellipse(164, 36, 28, 18, fill(body));          // head
    c.polygon({{150, 22}, {156, 4}, {162, 22}}, fill(body, 3));  // ear
    c.circle(170, 30, 3.5, flat(kInk));
    c.circle(186, 42, 2.5, flat(kInk));
    c.blob({{146, 22}, {128, 40}, {132, 80}, {142, 86}, {146, 50}}, fill(mane, 3));  // mane
    c.blob({{40, 92}, {14, 110}, {18, 140}, {34, 110}}, fill(mane, 3));              // tail
    c.rect(78, 66, 46, 24, 8, fill(hex(0x1e88e5), 3));                                // saddle
    c.line({{140, 60}, {110, 78}}, hex(0x1e88e5), 4);                                  // reins
    c.pop();
}

void panelBack(Canvas& c) {
    c.rect(6, 6, c.width() - 12, c.height() - 12, 30, fill(hex(0xfff3e0), 6));
    // Soft wells behind the two scrolling columns (design x 60..160 and 180..280, y 130..600).
    c.rect(34, 72, 112, 478, 18, flat(hex(0xffe0b2)));
    c.rect(154, 72, 112, 478, 18, flat(hex(0xffe0b2)));
}

// The frame laid over the columns: wood with two windows (design x 60..160 / 180..280, y 130..600).
void panelTop(Canvas& c) {
    c.rect(6, 20, c.width() - 12, c.height() - 34, 30, fill(hex(0xf48fb1), 6).shine());
    erase(c, [](cairo_t* cr) {
        addRoundRect(cr, 41, 75, 100, 470, 14);
        addRoundRect(cr, 161, 75, 100, 470, 14);
    });
    c.rect(41, 75, 100, 470, 14, stroke(kInk, 5));
    c.rect(161, 75, 100, 470, 14, stroke(kInk, 5));
    // A bow on top.
    c.polygon({{150, 22}, {100, 2}, {104, 46}}, fill(hex(0xab47bc), 4));
    c.polygon({{150, 22}, {200, 2}, {196, 46}}, fill(hex(0xab47bc), 4));
    c.circle(150, 22, 12, fill(hex(0xce93d8), 4));
    for (double y = 560; y < 575; y += 20) c.star(150, y + 6, 10, 4, 5, fill(hex(0xffd23f), 3));
}

void recipes(std::vector<assetgen::Recipe>& out) {
    const size_t first = out.size();
    out.push_back(picture("dressup_bg_ipad.png", 1024, 768, [](Canvas& c) { room(c, 0); }));
    out.push_back(picture("dressup_bg_iphone5.png", 1112, 768, [](Canvas& c) { room(c, 44); }));
    out.push_back(picture("dressup_bg_carpet.png", 460, 130, [](Canvas& c) {
        c.ellipse(230, 65, 224, 60, fill(hex(0x7e57c2), 5));
        c.ellipse(230, 65, 190, 46, fill(hex(0x9575cd), 3));
        c.ellipse(230, 65, 150, 32, stroke(hex(0xffd54f), 5));
        for (int i = 0; i < 8; ++i) c.star(110 + i * 34, 65 + (i % 2 ? 8 : -8), 7, 3, 5, flat(hex(0xffd54f)));
    }));
    out.push_back(picture("dressup_bg_toy1.png", 80, 86, [](Canvas& c) { c.translate(0, 4); teddy(c); }));
    out.push_back(picture("dressup_bg_toy2.png", 80, 80, ball));
    out.push_back(picture("dressup_bg_toy3.png", 80, 80, [](Canvas& c) { c.translate(4, 2); duck(c); }));
    out.push_back(picture("dressup_bg_toy4.png", 80, 74, blocks));
    const double angles[5] = {0, -6, 0, 6, 0};
    for (int i = 0; i < 5; ++i) {
        double a = angles[i];
        out.push_back(picture("dressup_bg_horse" + std::to_string(i + 1) + ".png", 200, 200,
                              [a](Canvas& c) { rockingHorse(c, a); }, std::to_string(a)));
    }
    out.push_back(picture("dressup_bg_panel_back.png", 300, 580, panelBack));
    out.push_back(picture("dressup_bg_panel_top.png", 300, 600, panelTop));
    out.push_back(picture("dressup_bg_button.png", 100, 100, [](Canvas& c) {
        c.rect(5, 5, 90, 90, 22, fill(kWhite, 5).line(hex(0xec407a)));
        c.rect(12, 12, 76, 76, 16, flat(hex(0xfce4ec)));
    }));
    out.push_back(picture("done.png", 120, 120, [](Canvas& c) {
        c.circle(60, 60, 54, fill(hex(0x43a047), 6).shine());
        c.inkedLine({{32, 62}, {52, 84}, {90, 38}}, kWhite, 11, 20);
    }));
    dependOnDraw2(out, first);
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
