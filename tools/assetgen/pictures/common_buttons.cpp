// Buttons and popups every screen shares: the settings row (home, gear, share, music, sound, next and
// previous arrows), the language chooser (popup box, close button, the eleven language buttons), the
// dimmed popup backdrop, and the plain helper pictures (brush disc, shadow, hit area, hint marks).
#include <cairo.h>

#include <cmath>

#include "draw/Draw.h"

namespace {
using namespace draw;
constexpr double kPi = 3.14159265358979;

// A round button face about 100 points across: coloured disc, white rim, gloss.
void buttonDisc(Canvas& c, Color base) {
    // A 100-point picture gives radius 45. The darker disc sits 3 lower and ends at 98, so it
    // still fits inside the picture.
    double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 5;
    c.circle(cx, cy + 3, r, flat(base.darker(0.35)));  // lower edge for depth
    c.circle(cx, cy, r, fill(base, 5));
    c.circle(cx, cy, r - 8, stroke(kWhite.withAlpha(0.7), 4));
    c.ellipse(cx - r * 0.25, cy - r * 0.45, r * 0.45, r * 0.22, flat(kWhite.withAlpha(0.3)));
}

Style symbol() { return fill(kWhite, 4); }

// Here, as in the other symbols, s is roughly half the symbol's size about (cx, cy). The walls
// start 2 above the roof's base so that the two shapes overlap, and the door goes on last.
void homeSymbol(Canvas& c, double cx, double cy, double s) {
    c.polygon({{cx - s, cy}, {cx, cy - s * 0.95}, {cx + s, cy}}, symbol());
    c.rect(cx - s * 0.7, cy - 2, s * 1.4, s * 0.95, 3, symbol());
    c.rect(cx - s * 0.18, cy + s * 0.35, s * 0.36, s * 0.58, 3, fill(hex(0xf39c34), 3));
}

void gearSymbol(Canvas& c, double cx, double cy, double s) {
    std::vector<Pt> pts;
    for (int i = 0; i < 32; ++i) {
        double a = i * 2 * kPi / 32;
        // Points come in fours, two on the outer radius and two on the inner one, so 32 points
        // make 8 teeth. With s = 28 the radii are 28 and 20.7.
        double r = (i % 4 < 2) ? s : s * 0.74;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.polygon(pts, symbol());
    c.circle(cx, cy, s * 0.32, fill(hex(0x7b8794), 4));
}

void shareSymbol(Canvas& c, double cx, double cy, double s) {
    Pt a = {cx + s * 0.6, cy - s * 0.6}, b = {cx - s * 0.6, cy}, d = {cx + s * 0.6, cy + s * 0.6};
    // The lines go first so that the dots cover their ends and the corner at b.
    c.inkedLine({a, b, d}, kWhite, 7, 14);
    for (Pt p : {a, b, d}) c.circle(p.x, p.y, s * 0.3, symbol());
}

void arrowSymbol(Canvas& c, double cx, double cy, double s, bool right) {
    // k mirrors the x offsets about cx. With cx = 50 and s = 28 the tip is at 73.8 for right and
    // 26.2 for left.
    double k = right ? 1 : -1;
    c.polygon({{cx - k * s * 0.8, cy - s * 0.3}, {cx + k * s * 0.05, cy - s * 0.3}, {cx + k * s * 0.05, cy - s * 0.75},
               {cx + k * s * 0.85, cy}, {cx + k * s * 0.05, cy + s * 0.75}, {cx + k * s * 0.05, cy + s * 0.3},
               {cx - k * s * 0.8, cy + s * 0.3}},
              symbol());
}

void noteSymbol(Canvas& c, double cx, double cy, double s) {
    c.polygon({{cx - s * 0.35, cy + s * 0.45}, {cx - s * 0.35, cy - s * 0.7}, {cx + s * 0.6, cy - s * 0.9},
               {cx + s * 0.6, cy + s * 0.3}, {cx + s * 0.45, cy + s * 0.3}, {cx + s * 0.45, cy - s * 0.5},
               {cx - s * 0.2, cy - s * 0.35}, {cx - s * 0.2, cy + s * 0.45}},
              symbol());
    // The two heads are drawn after the stems and beam, covering the stems' lower ends.
    c.ellipse(cx - s * 0.5, cy + s * 0.5, s * 0.3, s * 0.22, symbol());
    c.ellipse(cx + s * 0.33, cy + s * 0.35, s * 0.3, s * 0.22, symbol());
}

void speakerSymbol(Canvas& c, double cx, double cy, double s, bool on) {
    c.polygon({{cx - s * 0.9, cy - s * 0.3}, {cx - s * 0.45, cy - s * 0.3}, {cx + s * 0.05, cy - s * 0.8},
               {cx + s * 0.05, cy + s * 0.8}, {cx - s * 0.45, cy + s * 0.3}, {cx - s * 0.9, cy + s * 0.3}},
              symbol());
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_t* cr = c.cr();
            // Without a new path, cairo_arc would join its start to any current point with a
            // straight line. The two waves have radii 0.65 s and 0.95 s.
            cairo_new_path(cr);
            cairo_arc(cr, cx + s * 0.05, cy, s * (0.35 + 0.3 * i), -0.8, 0.8);
            cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
            cairo_set_line_width(cr, 12);
            // The path is kept so that the same arc can be stroked again: white 5 wide over ink 12
            // wide leaves 3.5 of ink on each side.
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    }
}

void crossOut(Canvas& c, double cx, double cy, double s) {
    c.inkedLine({{cx - s, cy - s}, {cx + s, cy + s}}, hex(0xff3b3b), 8, 16);
}

// symbolFn is anything callable with a canvas, a centre and a size. It runs after the disc, so the
// symbol lies on top; size 28 keeps it inside the white rim, whose radius is 37.
template <class F>
assetgen::Recipe button(const std::string& file, uint32_t colour, F symbolFn) {
    // Captured by value, because button's parameters are gone once it returns.
    return picture(file, 100, 100, [colour, symbolFn](Canvas& c) {
        buttonDisc(c, hex(colour));
        symbolFn(c, 50.0, 50.0, 28.0);
    });
}

// The chooser's eleven buttons, by chooser index: each language's own name for itself.
struct LanguageButton {
    const char* name;
    // Must be a face that covers the script of the name.
    Font font;
    uint32_t colour;
};
// The position is the number in the file name: entry 0 becomes Language_0.png and entry 10,
// English, Language_10.png. Reordering entries changes which language each file shows. The loop in
// commonPictures repeats the count of 11.
const LanguageButton kLanguages[11] = {
    {"中文", Font::CJK, 0xe53935},        {"Français", Font::Sans, 0x1e88e5},   {"Deutsch", Font::Sans, 0xfbc02d},
    {"Español", Font::Sans, 0xfb8c00},    {"Русский", Font::Sans, 0x3949ab},    {"한국어", Font::CJK, 0x00acc1},
    {"日本語", Font::CJK, 0xd81b60},       {"Nederlands", Font::Sans, 0xf4511e}, {"العربية", Font::Arabic, 0x43a047},
    {"हिन्दी", Font::Devanagari, 0xff7043}, {"English", Font::Sans, 0x8e24aa},
};

void languageButton(Canvas& c, const LanguageButton& l) {
    double w = c.width(), h = c.height();
    // At 260 by 150 the face spans y 6 to 140 and this darker copy y 10 to 144, leaving 4 points
    // showing below. The radius is half the height, which makes the ends fully round. The text's y
    // of h / 2 - 2 = 73 is the middle of the face, not of the picture.
    c.rect(6, 10, w - 12, h - 16, (h - 16) / 2, flat(hex(l.colour).darker(0.35)));
    c.rect(6, 6, w - 12, h - 16, (h - 16) / 2, fill(hex(l.colour), 5));
    c.rect(18, 14, w - 36, (h - 16) * 0.35, (h - 16) * 0.17, flat(kWhite.withAlpha(0.25)));
    double size = c.fitText(l.name, w - 50, 62, l.font);
    c.text(l.name, w / 2, h / 2 - 2, size, l.font, fill(kWhite, 4));
}

// The chooser's panel, drawn upright (the chooser turns it a quarter turn): a cream board in a
// wooden frame with bolts at the corners.
void popupBox(Canvas& c) {
    double w = c.width(), h = c.height();
    c.rect(8, 8, w - 16, h - 16, 40, fill(hex(0xb5733c), 6));
    c.rect(34, 34, w - 68, h - 68, 26, fill(hex(0xfff4d6), 5));
    for (Pt p : {Pt{26, 26}, Pt{w - 26, 26}, Pt{26, h - 26}, Pt{w - 26, h - 26}}) c.circle(p.x, p.y, 10, fill(hex(0xffd23f), 3));
    // i % 2 picks the left or right column and i / 2, a whole number, picks one of four rows. At
    // 620 by 780 the columns are x 60 and 560, and the rows run from y 80 to 700.
    for (int i = 0; i < 8; ++i) c.star(60 + (i % 2) * (w - 120), 80 + (i / 2) * (h - 160) / 3, 10, 5, 5, flat(hex(0xffc94d, 0.7)));
}

void closeButton(Canvas& c) {
    buttonDisc(c, hex(0xe53935));
    double cx = c.width() / 2.0, cy = c.height() / 2.0, s = c.width() * 0.2;
    // Both ink strokes come before both white ones; otherwise the second ink stroke would cut
    // across the white at the centre. Widths 22 and 12 leave 5 of ink on each side.
    c.line({{cx - s, cy - s}, {cx + s, cy + s}}, kInk, 22);
    c.line({{cx + s, cy - s}, {cx - s, cy + s}}, kInk, 22);
    c.line({{cx - s, cy - s}, {cx + s, cy + s}}, kWhite, 12);
    c.line({{cx + s, cy - s}, {cx - s, cy + s}}, kWhite, 12);
}

// A pointing hand pinching: thumb and finger apart, with arrows saying "bring them together".
void pinchHand(Canvas& c) {
    Color skin = hex(0xffd9b8);
    double w = c.width(), h = c.height();
    c.rect(w * 0.3, h * 0.55, w * 0.4, h * 0.42, 24, fill(skin));
    // Each finger is drawn upright from its own base, then placed and turned by the transform. Its
    // rectangle runs a little past the base, here 0.03 h, so the joint is hidden in the palm. The
    // pop matters: without it the second finger's position would be measured from the first one's
    // turned axes.
    c.push();
    c.translate(w * 0.38, h * 0.6);
    c.rotate(-25);
    c.rect(-14, -h * 0.45, 28, h * 0.48, 14, fill(skin));
    c.pop();
    c.push();
    c.translate(w * 0.64, h * 0.64);
    c.rotate(35);
    c.rect(-14, -h * 0.36, 28, h * 0.38, 14, fill(skin));
    c.pop();
    c.rect(w * 0.28, h * 0.88, w * 0.44, h * 0.12, 6, fill(hex(0x42a5f5)));
    for (int k : {-1, 1}) {
        double cx = w / 2 + k * w * 0.38, cy = h * 0.18;
        // k flips the arrow so that both tips face the middle: at 160 wide they are at x 35.2 and
        // 124.8.
        c.polygon({{cx - k * 16, cy}, {cx + k * 6, cy - 14}, {cx + k * 6, cy + 14}}, fill(hex(0xffd23f), 3));
    }
}

void commonPictures(std::vector<assetgen::Recipe>& out) {
    out.push_back(button("Setting_menu.png", 0x43a047, homeSymbol));
    out.push_back(button("Setting_setting.png", 0x607d8b, gearSymbol));
    out.push_back(button("Setting_share.png", 0x1e88e5, shareSymbol));
    // button calls its symbol with four arguments, so this wrapper fixes the direction that
    // arrowSymbol also needs.
    out.push_back(button("setting_next.png", 0xfb8c00, [](Canvas& c, double x, double y, double s) { arrowSymbol(c, x, y, s, true); }));
    out.push_back(button("setting_prev.png", 0xfb8c00, [](Canvas& c, double x, double y, double s) { arrowSymbol(c, x, y, s, false); }));
    out.push_back(button("setting_soundon.png", 0x8e24aa, noteSymbol));
    out.push_back(button("setting_soundof.png", 0x8e24aa, [](Canvas& c, double x, double y, double s) {
        noteSymbol(c, x, y, s);
        crossOut(c, x, y, s);
    }));
    out.push_back(button("mainscreen_bg_sound_on.png", 0x00897b, [](Canvas& c, double x, double y, double s) {
        // The waves reach further right than the cone reaches left. Moved 4 left, the speaker
        // spans about 21 to 80, near the middle of the disc.
        speakerSymbol(c, x - 4, y, s, true);
    }));
    out.push_back(button("mainscreen_bg_sound_off.png", 0x00897b, [](Canvas& c, double x, double y, double s) {
        speakerSymbol(c, x - 4, y, s, false);
        crossOut(c, x + 4, y, s * 0.9);
    }));
    // The drawing function takes its own copy of i, since the loop variable changes and then goes
    // away.
    for (int i = 0; i < 11; ++i)
        out.push_back(picture("Language_" + std::to_string(i) + ".png", 260, 150,
                              [i](Canvas& c) { languageButton(c, kLanguages[i]); }));
    out.push_back(picture("PopUp_Box.png", 620, 780, popupBox));
    out.push_back(picture("PopUp_Close.png", 110, 110, closeButton));
    // Backdrop behind popups: the screen dimmed, a little lighter in the middle.
    out.push_back(picture("Complete_PopupBg.png", 1024, 768, [](Canvas& c) {
        c.clear(hex(0x10204a, 0.55));
        // The glow ends 520 from the centre and the corners are 640 away, so they keep the plain
        // dimming.
        c.radialGlow(512, 384, 520, hex(0xffffff, 0.12), hex(0xffffff, 0));
    }));
    // The shearing brush and its dots: a solid disc with a soft rim (its box is the brush's reach).
    out.push_back(picture("General_round.png", 24, 24, [](Canvas& c) {
        c.radialGlow(12, 12, 12, kWhite, kWhite.withAlpha(0.9));
    }));
    out.push_back(picture("General_shadow.png", 200, 60, [](Canvas& c) {
        c.push();
        // The squash turns a circle into an ellipse: centre y 100 becomes 30 and radius 98 becomes
        // 29.4, which just fits the height of 60.
        c.scale(1, 0.3);
        c.radialGlow(100, 100, 98, hex(0x1b2a10, 0.45), hex(0x1b2a10, 0));
        c.pop();
    }));
    // Invisible hit area for a stalk or a blade: a plain shape of the hit size.
    out.push_back(picture("Hole_hidden.png", 50, 70, [](Canvas& c) { c.rect(0, 0, 50, 70, 10, flat(hex(0x000000, 0.25))); }));
    // "Put it here": a glowing ring with a star.
    out.push_back(picture("Indication2.png", 110, 110, [](Canvas& c) {
        c.radialGlow(55, 55, 54, hex(0xfff59d, 0.9), hex(0xfff59d, 0));
        // Same radius twice: the 3-wide amber ring lies along the middle of the 8-wide white one,
        // leaving 2.5 of white on each side.
        c.circle(55, 55, 36, stroke(kWhite, 8));
        c.circle(55, 55, 36, stroke(hex(0xffb300), 3));
        c.star(55, 55, 20, 9, 5, fill(hex(0xffd23f), 3));
    }));
    out.push_back(picture("pinch_indication.png", 160, 160, pinchHand));
}
}  // namespace

ASSETGEN_PROVIDER(commonPictures);
