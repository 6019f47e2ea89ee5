// The drawing kit: cairo paths for the outlined shapes, cairo-ft + HarfBuzz for text.
#include "draw/Draw.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "pack/Png.h"

namespace draw {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Degrees run clockwise on the canvas, because cairo's y axis points down: 0 points right, 90 down
// and -90 up. The angles passed to leaf, arc, star and rotate all follow this.
double rad(double deg) { return deg * kPi / 180.0; }
void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// One loaded font: a cairo face for drawing glyphs and a HarfBuzz face for shaping. Loaded once,
// shared by every thread (cairo locks its FreeType face itself; HarfBuzz faces are read-only).
struct LoadedFont {
    // Both pointers stay null when the font cannot be loaded. shape tests hb and Canvas::text
    // tests cairo before using them.
    cairo_font_face_t* cairo = nullptr;
    hb_face_t* hb = nullptr;
    unsigned upem = 1000;
};

// Korean has no entry of its own in Font: CJK text in Hangul is sent to this slot.
constexpr int kKoreanSlot = 5;

// Returns the font file for a slot. The Korean slot is not an enumerator of Font, so the switch
// cannot name it and it is matched by number afterwards; an unknown value gives an empty path.
const char* fontPath(Font f) {
    switch (f) {
        case Font::Rounded: return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
        case Font::Sans: return "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
        case Font::CJK: return "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
        case Font::Arabic: return "/usr/share/fonts/truetype/kacst/KacstTitle.ttf";
        case Font::Devanagari: return "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
    }
    if (int(f) == kKoreanSlot) return "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf";
    return "";
}

// Loads a font on first use and hands out the same entry from then on. The lock covers the whole
// load, so a second thread asking for the same font waits until the entry is complete, and no
// entry changes after that, which lets the reference be used once the lock is gone. The arrays
// have six places, so the number of every Font value and kKoreanSlot must stay within 0 to 5.
const LoadedFont& loadFont(Font f) {
    static std::mutex m;
    static LoadedFont fonts[6];
    static bool tried[6] = {};
    static FT_Library lib = nullptr;
    std::lock_guard<std::mutex> lock(m);
    int i = int(f);
    if (tried[i]) return fonts[i];
    // Marked before the attempt, so a missing font is reported once and later calls get the entry
    // with null pointers without touching the disk again.
    tried[i] = true;
    if (!lib && FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "draw: cannot start FreeType\n");
        return fonts[i];
    }
    const char* path = fontPath(f);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path, 0, &face) != 0) {
        std::fprintf(stderr, "draw: cannot load font %s (falling back to cairo's sans)\n", path);
        return fonts[i];
    }
    // cairo does not take ownership of the FreeType face and needs it as long as the cairo face
    // lives. That is why the face is not released here; it stays loaded for the whole run, like
    // the static entry.
    fonts[i].cairo = cairo_ft_font_face_create_for_ft_face(face, 0);
    // HarfBuzz opens the same file and the same face index (0) as FreeType. This must stay so,
    // because shape produces glyph numbers with HarfBuzz and cairo draws them by number. The blob
    // can be dropped at once, since the face holds its own reference.
    hb_blob_t* blob = hb_blob_create_from_file(path);
    fonts[i].hb = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    fonts[i].upem = hb_face_get_upem(fonts[i].hb);
    return fonts[i];
}

// Shapes text into cairo glyphs at the given size, origin at (0, 0). Returns the advance width.
double shape(const std::string& utf8, double size, Font f, std::vector<cairo_glyph_t>& out) {
    const LoadedFont& lf = loadFont(f);
    out.clear();
    if (!lf.hb) return 0;
    // The HarfBuzz font and buffer are made anew for each call, so threads share only the
    // read-only face.
    hb_font_t* font = hb_font_create(lf.hb);
    hb_ot_font_set_funcs(font);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, utf8.c_str(), int(utf8.size()), 0, int(utf8.size()));
    // Script, direction and language are guessed from the text itself, so Arabic comes out right
    // to left, with its glyphs already in visual order from left to right.
    hb_buffer_guess_segment_properties(buf);
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    // No scale is set on the HarfBuzz font, so positions arrive in font units and k turns them
    // into pixels. With 1000 units per em and size 50, k is 0.05 and an advance of 600 becomes 30
    // pixels.
    double k = size / double(lf.upem);
    double x = 0, y = 0;
    for (unsigned i = 0; i < n; ++i) {
        // After shaping, the codepoint field holds a glyph number, not a character. HarfBuzz
        // measures y upwards and cairo downwards, hence the minus signs on y.
        out.push_back({info[i].codepoint, x + pos[i].x_offset * k, y - pos[i].y_offset * k});
        x += pos[i].x_advance * k;
        y -= pos[i].y_advance * k;
    }
    hb_buffer_destroy(buf);
    hb_font_destroy(font);
    return x;
}
// ---- Hangul ----
// The Debian CJK fallback font has no Hangul, so Korean is drawn as strokes: each syllable split into
// its letters (jamo), each letter a few lines in a unit box, the boxes laid out the usual way
// (letter then vowel beside or below it, then the final letter underneath).
struct Jamo {
    // Coordinates run from 0 to 1 across the letter's box, with y downwards. Each entry of lines
    // is one unbroken stroke; each ring is a centre and a radius, and turns into an ellipse when
    // the box is not square.
    std::vector<std::vector<Pt>> lines;
    std::vector<std::pair<Pt, double>> rings;
};

// The index is the place of the leading consonant in Unicode's Hangul order, 0 to 18. An index
// without a drawing gives null, which the layout in hangul skips. The shapes are static, so the
// returned pointers stay valid for the whole run.
const Jamo* initialJamo(int l) {
    static const Jamo g{{{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}}}, {}};
    static const Jamo n{{{{0.1, 0.1}, {0.1, 0.9}, {0.9, 0.9}}}, {}};
    static const Jamo d{{{{0.9, 0.1}, {0.1, 0.1}, {0.1, 0.9}, {0.9, 0.9}}}, {}};
    static const Jamo r{{{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.5}, {0.1, 0.5}, {0.1, 0.9}, {0.9, 0.9}}}, {}};
    static const Jamo o{{}, {{{0.5, 0.5}, 0.38}}};
    static const Jamo p{{{{0.1, 0.1}, {0.9, 0.1}}, {{0.35, 0.1}, {0.35, 0.9}}, {{0.65, 0.1}, {0.65, 0.9}}, {{0.05, 0.9}, {0.95, 0.9}}}, {}};
    static const Jamo h{{{{0.4, 0.05}, {0.6, 0.05}}, {{0.12, 0.27}, {0.88, 0.27}}}, {{{0.5, 0.64}, 0.27}}};
    static const Jamo j{{{{0.1, 0.12}, {0.9, 0.12}}, {{0.5, 0.14}, {0.12, 0.9}}, {{0.45, 0.42}, {0.88, 0.9}}}, {}};
    switch (l) {
        case 0: return &g; case 2: return &n; case 3: return &d; case 5: return &r;
        case 11: return &o; case 12: return &j; case 17: return &p; case 18: return &h;
    }
    return nullptr;
}
// Final consonants have their own numbering, so each index is mapped to the leading letter of the
// same shape: final 4 and leading 2 are the same letter. Index 0 means that the syllable has no
// final, and it gives null like any index not listed.
const Jamo* finalJamo(int t) {
    switch (t) {
        case 1: return initialJamo(0); case 4: return initialJamo(2); case 7: return initialJamo(3);
        case 8: return initialJamo(5); case 21: return initialJamo(11);
    }
    return nullptr;
}
// Vowels; `tall` ones stand to the right of the first letter, the others lie under it.
const Jamo* vowelJamo(int v, bool& tall) {
    static const Jamo a{{{{0.4, 0.05}, {0.4, 0.95}}, {{0.4, 0.5}, {0.85, 0.5}}}, {}};
    static const Jamo eo{{{{0.65, 0.05}, {0.65, 0.95}}, {{0.15, 0.5}, {0.65, 0.5}}}, {}};
    static const Jamo e{{{{0.05, 0.45}, {0.4, 0.45}}, {{0.4, 0.1}, {0.4, 0.9}}, {{0.8, 0.05}, {0.8, 0.95}}}, {}};
    static const Jamo i{{{{0.5, 0.05}, {0.5, 0.95}}}, {}};
    static const Jamo u{{{{0.05, 0.3}, {0.95, 0.3}}, {{0.5, 0.3}, {0.5, 0.9}}}, {}};
    static const Jamo eu{{{{0.05, 0.5}, {0.95, 0.5}}}, {}};
    static const Jamo o{{{{0.5, 0.2}, {0.5, 0.6}}, {{0.05, 0.6}, {0.95, 0.6}}}, {}};
    // Set before the switch, so a vowel without a drawing also reports tall and hangul uses the
    // side-by-side layout for its syllable.
    tall = true;
    switch (v) {
        case 0: return &a; case 4: return &eo; case 5: return &e; case 20: return &i;
        case 8: tall = false; return &o;
        case 13: tall = false; return &u;
        case 18: tall = false; return &eu;
    }
    return nullptr;
}

// Looks only at the first character. The syllables U+AC00 to U+D7A3 begin with the bytes 0xEA to
// 0xED in UTF-8, but so do some other characters, so this is a quick choice of route; hangul
// checks the exact range for each character.
bool isHangul(const std::string& s) {
    return s.size() >= 3 && (unsigned char)s[0] >= 0xea && (unsigned char)s[0] <= 0xed;
}
// Decodes UTF-8 without validating it. The first byte gives the length and the top bits, and each
// further byte adds six bits: EB A0 88 starts as 0xB, becomes 0x2E0 and then 0xB808. A sequence
// cut off at the end of the string stops at the last byte instead of reading past it.
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Draws (or with cr == nullptr only measures) Hangul text; returns its width.
double hangul(cairo_t* cr, const std::string& utf8, double x, double y, double size, const Style& s) {
    auto cps = codepoints(utf8);
    // Every character takes one square cell, whether or not something is drawn in it. At size 100
    // a cell is 95 wide and the gap 10, so two characters measure 200.
    double cell = size * 0.95, gap = size * 0.1;
    double width = cps.size() * cell + (cps.size() > 0 ? (cps.size() - 1) * gap : 0);
    if (!cr) return width;
    struct Box { const Jamo* j; double x0, y0, x1, y1; };
    std::vector<Box> boxes;
    for (size_t k = 0; k < cps.size(); ++k) {
        uint32_t cp = cps[k];
        if (cp < 0xac00 || cp > 0xd7a3) continue;
        // Unicode orders the syllables by leading letter, then vowel, then final, with 21 vowels
        // times 28 finals making 588 per leading letter. U+B808 lies 3080 after the start: 3080 /
        // 588 gives letter 5, the remaining 140 / 28 gives vowel 5, and 3080 % 28 gives 0, no
        // final.
        int sIdx = int(cp - 0xac00), l = sIdx / 588, v = (sIdx % 588) / 28, t = sIdx % 28;
        bool tall = true;
        const Jamo* vj = vowelJamo(v, tall);
        const Jamo* lj = initialJamo(l);
        const Jamo* tj = finalJamo(t);
        // y is the vertical middle of the cell, not a baseline as it is for glyphs.
        double bx = x + k * (cell + gap), by = y - cell * 0.5;
        auto put = [&](const Jamo* j, double x0, double y0, double x1, double y1) {
            if (j) boxes.push_back({j, bx + x0 * cell, by + y0 * cell, bx + x1 * cell, by + y1 * cell});
        };
        // The four layouts give boxes as fractions of the cell. A tall vowel takes the right side
        // and a flat one lies below the letter; a final letter squeezes both upwards to free the
        // bottom of the cell.
        if (tall && !tj) { put(lj, 0, 0.1, 0.58, 0.9); put(vj, 0.55, 0, 1, 1); }
        else if (tall) { put(lj, 0.02, 0, 0.58, 0.5); put(vj, 0.55, 0, 1, 0.6); put(tj, 0.12, 0.6, 0.88, 1); }
        else if (!tj) { put(lj, 0.15, 0, 0.85, 0.55); put(vj, 0, 0.52, 1, 0.95); }
        else { put(lj, 0.15, 0, 0.85, 0.36); put(vj, 0, 0.3, 1, 0.62); put(tj, 0.15, 0.64, 0.85, 1); }
    }
    double stroke = size * 0.13;
    // Draws every stroke of the whole text in one colour and width. Running it once for the
    // outline and once for the fill keeps the outline of one letter from covering the fill of its
    // neighbour.
    auto pass = [&](Color c, double w) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, w);
        for (auto& b : boxes) {
            double sw = b.x1 - b.x0, sh = b.y1 - b.y0;
            for (auto& line : b.j->lines) {
                cairo_new_path(cr);
                for (size_t i = 0; i < line.size(); ++i) {
                    double px = b.x0 + line[i].x * sw, py = b.y0 + line[i].y * sh;
                    if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
                }
                cairo_stroke(cr);
            }
            for (auto& ring : b.j->rings) {
                cairo_new_path(cr);
                cairo_save(cr);
                cairo_translate(cr, b.x0 + ring.first.x * sw, b.y0 + ring.first.y * sh);
                // The scale is undone before the stroke, so the ring is stretched to its box while
                // the pen keeps an even width. The path survives cairo_restore, which brings back
                // only the drawing state.
                cairo_scale(cr, ring.second * sw, ring.second * sh);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                cairo_stroke(cr);
            }
        }
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The line width is added on both sides: at size 100 the stroke is 13, and a line width of 5
    // makes the underlying pass 23 wide, leaving 5 visible on each side of the fill.
    if (s.lineWidth > 0) pass(s.lineColor, stroke + s.lineWidth * 2);
    if (s.filled) pass(s.fillColor, stroke);
    cairo_restore(cr);
    return width;
}
}  // namespace

// White is given this colour's alpha first, so only the shade changes and the transparency is
// kept; darker does the same with black. A channel at 0.6 becomes 0.7 with t = 0.25.
Color Color::lighter(double t) const { return mix(kWhite.withAlpha(a), t); }
Color Color::darker(double t) const { return mix(Color{0, 0, 0, a}, t); }
// t = 0 gives this colour and t = 1 gives o, alpha included. Nothing is clamped, so t outside 0 to
// 1 goes beyond both colours.
Color Color::mix(Color o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}
// Takes 0xRRGGBB; higher bits are masked off, so alpha comes only from its own argument. 0xff4f7b
// gives 1.0, about 0.31 and about 0.48.
Color hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
Style fill(Color c, double lineWidth) {
    Style s;
    s.fillColor = c;
    s.lineWidth = lineWidth;
    return s;
}
// A line width of 0 makes Canvas::paint skip the outline altogether.
Style flat(Color c) {
    Style s;
    s.fillColor = c;
    s.lineWidth = 0;
    return s;
}
// With filled off, paint skips the gloss as well, since the gloss is drawn only as part of a fill.
Style stroke(Color c, double lineWidth) {
    Style s;
    s.filled = false;
    s.lineColor = c;
    s.lineWidth = lineWidth;
    return s;
}

// A new image surface starts fully transparent, so whatever is not painted stays see-through. The
// round joins and caps set here are the defaults for all later strokes; code that needs another
// cap saves and restores the state around it, as line does.
Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}
bool Canvas::save(const std::string& path) {
    // Saved premultiplied, as cairo draws, so the game uploads the decoded rows as they are.
    return assetgen::writePremultipliedPng(path, assetgen::pixelsOf(surface_));
}

// Writes ordinary PNG with straight alpha: cairo divides the colours by alpha again when it writes
// the file, unlike save, which keeps them multiplied.
bool Canvas::saveStraight(const std::string& path) {
    cairo_surface_flush(surface_);
    cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "draw: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(st));
        return false;
    }
    return true;
}

// Each push needs its pop, and each opacityBegin its opacityEnd, properly nested, because cairo
// keeps both on one stack of saved states.
void Canvas::push() { cairo_save(cr_); }
void Canvas::pop() { cairo_restore(cr_); }
void Canvas::translate(double x, double y) { cairo_translate(cr_, x, y); }
void Canvas::rotate(double degrees) { cairo_rotate(cr_, rad(degrees)); }
void Canvas::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
// Everything drawn until opacityEnd goes to a separate layer that is then faded as a whole. Two
// overlapping shapes faded by 0.5 one at a time would reach 0.75 where they overlap; through the
// layer the overlap stays at 0.5.
void Canvas::opacityBegin() { cairo_push_group(cr_); }
void Canvas::opacityEnd(double alpha) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
}

void Canvas::clear(Color c) {
    cairo_save(cr_);
    // Replaces the pixels instead of blending over them, so a transparent colour really empties
    // the canvas. With the normal operator, painting alpha 0 would change nothing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setColor(cr_, c);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Covers the canvas width, but only between y0 and y1; nothing is painted above or below. It adds
// to the current path without starting a new one, so it relies on the path being empty. The
// drawing methods leave it so, and code drawing through cr() must do the same.
void Canvas::verticalGradient(double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_save(cr_);
    cairo_rectangle(cr_, 0, y0, w_, y1 - y0);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
}

// Painting stops at radius r, so outer needs alpha 0 for the glow to fade out without a visible
// rim. Like verticalGradient, it expects an empty path.
void Canvas::radialGlow(double cx, double cy, double r, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_save(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
}

// Fills and outlines the current path; the gloss is a light ellipse clipped to the shape.
void Canvas::paint(const Style& s, double bx, double by, double bw, double bh) {
    if (s.filled) {
        setColor(cr_, s.fillColor);
        cairo_fill_preserve(cr_);
        if (s.highlight) {
            cairo_save(cr_);
            cairo_clip_preserve(cr_);
            cairo_new_path(cr_);
            cairo_save(cr_);
            // The gloss sits up and to the left of the middle and is sized from the box the caller
            // passes. For a box 100 wide and 50 high its centre is 36 right and 14 down from the
            // corner, with radii 30 and 9.
            cairo_translate(cr_, bx + bw * 0.36, by + bh * 0.28);
            cairo_scale(cr_, bw * 0.30, bh * 0.18);
            cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr_);
            cairo_set_source_rgba(cr_, 1, 1, 1, 0.35);
            cairo_fill(cr_);
            cairo_restore(cr_);
        }
    }
    if (s.lineWidth > 0) {
        setColor(cr_, s.lineColor);
        cairo_set_line_width(cr_, s.lineWidth);
        cairo_stroke(cr_);
    }
    // Leaves no path behind, since a fill that preserves the path would otherwise hand its shape
    // on to the next drawing call.
    cairo_new_path(cr_);
}

void Canvas::circle(double cx, double cy, double r, const Style& s) { ellipse(cx, cy, r, r, s); }

// Draws a unit circle under a scaled matrix and restores the matrix before paint, so the outline
// has the same width all round. Neither radius may be 0: a zero scale puts the cairo context into
// an error state, after which it draws nothing more.
void Canvas::ellipse(double cx, double cy, double rx, double ry, const Style& s) {
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
    cairo_close_path(cr_);
    paint(s, cx - rx, cy - ry, 2 * rx, 2 * ry);
}

void Canvas::rect(double x, double y, double w, double h, double r, const Style& s) {
    cairo_new_path(cr_);
    // The radius is limited to half the shorter side, so the corners never overlap: a 40 by 20 box
    // with r = 15 gets 10 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    if (r <= 0) {
        cairo_rectangle(cr_, x, y, w, h);
    } else {
        // Goes clockwise from the top right corner. cairo_arc adds a straight line from the
        // current point to its start, which makes the sides.
        cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr_, x + r, y + r, r, kPi, 1.5 * kPi);
        cairo_close_path(cr_);
    }
    paint(s, x, y, w, h);
}

// Box around the points, used to place the gloss. An empty list would leave the huge starting
// values swapped, so the callers first turn away lists that are too short.
static void bounds(const std::vector<Pt>& pts, double& x, double& y, double& w, double& h) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    x = x0, y = y0, w = x1 - x0, h = y1 - y0;
}

void Canvas::polygon(const std::vector<Pt>& pts, const Style& s) {
    if (pts.size() < 3) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    cairo_close_path(cr_);
    double x, y, w, h;
    bounds(pts, x, y, w, h);
    paint(s, x, y, w, h);
}

// Appends a smooth curve through all points to the current path; the caller starts the path and
// paints it. The list must not be empty: p[0] is read at once, and n - 1 would wrap round. blob
// and curve check the size before they call.
void Canvas::smoothPath(const std::vector<Pt>& p, bool closed, double t) {
    size_t n = p.size();
    auto at = [&](long i) -> const Pt& {
        // A closed curve wraps its neighbours round: with 5 points, index -1 becomes 4 and index 5
        // becomes 0. An open curve repeats its end points instead, so the first and last pieces
        // also have four points to work with.
        if (closed) return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    cairo_move_to(cr_, p[0].x, p[0].y);
    size_t segs = closed ? n : n - 1;
    double k = t / 3.0 * 2.0;  // Catmull-Rom to Bezier with adjustable tension
    for (size_t i = 0; i < segs; ++i) {
        const Pt &p0 = at(long(i) - 1), &p1 = at(long(i)), &p2 = at(long(i) + 1), &p3 = at(long(i) + 2);
        // Each control point is moved from its end point along the line joining the two
        // neighbours, by t / 3 of that distance. t = 0.5 gives the 1/6 of the usual Catmull-Rom
        // curve, t = 0.9 moves it by 0.3 for rounder shapes, and t = 0 gives straight lines.
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) * k / 2, p1.y + (p2.y - p0.y) * k / 2,
                       p2.x - (p3.x - p1.x) * k / 2, p2.y - (p3.y - p1.y) * k / 2, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr_);
}

void Canvas::blob(const std::vector<Pt>& pts, const Style& s, double tension) {
    if (pts.size() < 3) return;
    cairo_new_path(cr_);
    smoothPath(pts, true, tension);
    double x, y, w, h;
    bounds(pts, x, y, w, h);
    paint(s, x, y, w, h);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, const Style& s, double rot) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Corners alternate between outer and inner radius, starting with an outer one that the
        // -90 puts at the top. Five points give ten corners, 36 degrees apart.
        double a = rad(rot - 90 + i * 180.0 / points);
        double r = (i % 2) ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, s);
}

void Canvas::heart(double cx, double cy, double size, const Style& s) {
    double k = size / 2;
    cairo_new_path(cr_);
    // Two mirrored curves run from the tip at the bottom to the notch and back. For size 100 the
    // tip is 50 below cy and the notch 22.5 above it.
    cairo_move_to(cr_, cx, cy + k);
    cairo_curve_to(cr_, cx - k * 1.6, cy - k * 0.1, cx - k * 0.9, cy - k * 1.25, cx, cy - k * 0.45);
    cairo_curve_to(cr_, cx + k * 0.9, cy - k * 1.25, cx + k * 1.6, cy - k * 0.1, cx, cy + k);
    cairo_close_path(cr_);
    paint(s, cx - k, cy - k, 2 * k, 2 * k);
}

void Canvas::cloud(double cx, double cy, double w, double h, const Style& s) {
    // Overlapping puffs unioned into one path, so the outline runs only around the outside.
    struct Puff { double x, y, r; };
    const Puff puffs[] = {{-0.30, 0.12, 0.30}, {-0.08, -0.12, 0.40}, {0.22, -0.02, 0.34}, {0.36, 0.18, 0.26},
                          {0.0, 0.22, 0.30}};
    cairo_new_path(cr_);
    // The layer also keeps the state changes in here: the clip reset, fill rule and line width end
    // with it, so a clip set by the caller still holds when the finished cloud is painted.
    cairo_push_group(cr_);
    for (auto& p : puffs) {
        cairo_save(cr_);
        cairo_translate(cr_, cx + p.x * w, cy + p.y * h * 1.3);
        cairo_scale(cr_, w * 0.5, h * 0.5 * 1.3);
        // Starts a separate outline for each puff; otherwise cairo would draw a line from the end
        // of one circle to the start of the next.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, 0, 0, p.r * 1.1, 0, 2 * kPi);
        cairo_restore(cr_);
    }
    // Outline: stroke every puff thick, then cover the insides with the fill.
    if (s.lineWidth > 0) {
        setColor(cr_, s.lineColor);
        // Doubled because the fill then hides the inner half of the stroke, leaving lineWidth
        // visible outside.
        cairo_set_line_width(cr_, s.lineWidth * 2);
        cairo_stroke_preserve(cr_);
    }
    setColor(cr_, s.fillColor);
    // All puffs turn the same way, so with the winding rule their overlaps count as inside. An
    // even-odd rule would cut holes there.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill_preserve(cr_);
    if (s.highlight) {
        cairo_clip(cr_);
        cairo_set_source_rgba(cr_, 1, 1, 1, 0.4);
        cairo_save(cr_);
        cairo_translate(cr_, cx - w * 0.1, cy - h * 0.3);
        cairo_scale(cr_, w * 0.3, h * 0.2);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr_);
        cairo_fill(cr_);
        cairo_reset_clip(cr_);
    }
    cairo_new_path(cr_);
    cairo_pop_group_to_source(cr_);
    cairo_paint(cr_);
}

// Drawn along the x axis from its base at the origin to its tip at len, then turned about the
// base. (x, y) is therefore the stem end, and an angle of -90 makes the leaf stand upright.
void Canvas::leaf(double x, double y, double len, double wid, double angleDeg, const Style& s, bool vein) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, rad(angleDeg));
    cairo_new_path(cr_);
    cairo_move_to(cr_, 0, 0);
    cairo_curve_to(cr_, len * 0.3, -wid * 0.75, len * 0.75, -wid * 0.55, len, 0);
    cairo_curve_to(cr_, len * 0.75, wid * 0.55, len * 0.3, wid * 0.75, 0, 0);
    cairo_close_path(cr_);
    paint(s, 0, -wid / 2, len, wid);
    if (vein && s.lineWidth > 0) {
        cairo_move_to(cr_, len * 0.1, 0);
        cairo_line_to(cr_, len * 0.8, 0);
        setColor(cr_, s.lineColor.withAlpha(0.6));
        cairo_set_line_width(cr_, s.lineWidth * 0.5);
        cairo_stroke(cr_);
    }
    cairo_restore(cr_);
}

// With pie, the shape runs through the centre like a slice. Without it, the path stays open: an
// outline follows only the arc, while a fill is closed by the straight line between the two ends.
void Canvas::arc(double cx, double cy, double r, double fromDeg, double toDeg, const Style& s, bool pie) {
    cairo_new_path(cr_);
    if (pie) cairo_move_to(cr_, cx, cy);
    cairo_arc(cr_, cx, cy, r, rad(fromDeg), rad(toDeg));
    if (pie) cairo_close_path(cr_);
    paint(s, cx - r, cy - r, 2 * r, 2 * r);
}

void Canvas::line(const std::vector<Pt>& pts, Color c, double width, bool round) {
    if (pts.size() < 2) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    cairo_set_line_cap(cr_, round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    setColor(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::curve(const std::vector<Pt>& pts, Color c, double width, double tension) {
    if (pts.size() < 2) return;
    cairo_new_path(cr_);
    smoothPath(pts, false, tension);
    setColor(cr_, c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

// outline is the full width of the dark line underneath, not the margin. With width 10 and outline
// 16, 3 show on each side; an outline no wider than the line disappears under it.
void Canvas::inkedLine(const std::vector<Pt>& pts, Color c, double width, double outline) {
    line(pts, kInk, outline);
    line(pts, c, width);
}

void Canvas::inkedCurve(const std::vector<Pt>& pts, Color c, double width, double outline) {
    curve(pts, kInk, outline);
    curve(pts, c, width);
}

void Canvas::grassStrip(double y, Color c, double bump, int bumps) {
    // Without a count there is one bump per 60 pixels, but at least 4: a canvas 1024 wide gets 17
    // bumps of about 62.6 each.
    if (bumps <= 0) bumps = std::max(4, int(w_ / 60));
    std::vector<Pt> pts;
    double step = double(w_ + 40) / bumps;
    cairo_new_path(cr_);
    // The strip reaches 20 past both sides and 10 below the canvas, so its side and bottom
    // outlines fall out of sight.
    cairo_move_to(cr_, -20, h_ + 10);
    cairo_line_to(cr_, -20, y);
    for (int i = 0; i < bumps; ++i) {
        double x0 = -20 + i * step;
        // bump is the height of the control points; the curve itself rises to three quarters of
        // it, so 20 gives a bump 15 high.
        cairo_curve_to(cr_, x0 + step * 0.25, y - bump, x0 + step * 0.75, y - bump, x0 + step, y);
    }
    cairo_line_to(cr_, w_ + 20, h_ + 10);
    cairo_close_path(cr_);
    Style s = fill(c);
    paint(s, 0, y, w_, h_ - y);
}

// Each glow fades to the same colour with alpha 0, so the edge does not darken. The small white
// core follows the alpha of c, which lets a faint dot stay faint in the middle too.
void Canvas::softDot(double cx, double cy, double r, Color c) {
    radialGlow(cx, cy, r, c, c.withAlpha(0));
    radialGlow(cx, cy, r * 0.45, kWhite.withAlpha(0.8 * c.a), kWhite.withAlpha(0));
}

// Takes the same route as text, so the measured width matches what is drawn: Korean uses its own
// font if that loads and the stroke letters otherwise, whatever font was asked for.
double Canvas::textWidth(const std::string& utf8, double size, Font font) {
    if (isHangul(utf8)) {
        if (!loadFont(Font(kKoreanSlot)).hb) return hangul(nullptr, utf8, 0, 0, size, Style{});
        font = Font(kKoreanSlot);
    }
    std::vector<cairo_glyph_t> g;
    return shape(utf8, size, font, g);
}

// Width grows in proportion to size, so one measurement is enough: 300 wide at size 60 with room
// for 200 gives size 40. Text that already fits, or measures 0, keeps maxSize; there is no lower
// limit.
double Canvas::fitText(const std::string& utf8, double maxWidth, double maxSize, Font font) {
    double w = textWidth(utf8, maxSize, font);
    if (w <= maxWidth || w <= 0) return maxSize;
    return maxSize * maxWidth / w;
}

// y is the vertical middle of the text and x its left edge, centre or right edge, depending on
// align. Returns the width drawn, or 0 when no glyphs could be made.
double Canvas::text(const std::string& utf8, double x, double y, double size, Font font, const Style& s,
                    Align align) {
    if (isHangul(utf8) && loadFont(Font(kKoreanSlot)).hb) {
        font = Font(kKoreanSlot);
    } else if (isHangul(utf8)) {
        double w = hangul(nullptr, utf8, 0, 0, size, s);
        double x0 = align == Align::Center ? x - w / 2 : align == Align::Right ? x - w : x;
        return hangul(cr_, utf8, x0, y, size, s);
    }
    std::vector<cairo_glyph_t> glyphs;
    double w = shape(utf8, size, font, glyphs);
    const LoadedFont& lf = loadFont(font);
    if (!lf.cairo || glyphs.empty()) {
        std::fprintf(stderr, "draw: no font for text \"%s\"\n", utf8.c_str());
        return 0;
    }
    double x0 = align == Align::Center ? x - w / 2 : align == Align::Right ? x - w : x;
    // Baseline so the capital-height middle sits on y.
    double y0 = y + size * 0.35;
    // shape lays the glyphs out from (0, 0), so the whole run is moved into place here, after its
    // width is known for the alignment.
    for (auto& g : glyphs) g.x += x0, g.y += y0;
    cairo_save(cr_);
    cairo_set_font_face(cr_, lf.cairo);
    cairo_set_font_size(cr_, size);
    cairo_new_path(cr_);
    cairo_glyph_path(cr_, glyphs.data(), int(glyphs.size()));
    if (s.lineWidth > 0) {
        // Outline drawn under the fill so thin letters keep their shape.
        setColor(cr_, s.lineColor);
        cairo_set_line_width(cr_, s.lineWidth * 2);
        cairo_stroke_preserve(cr_);
    }
    if (s.filled) {
        setColor(cr_, s.fillColor);
        cairo_fill(cr_);
    }
    cairo_new_path(cr_);
    cairo_restore(cr_);
    return w;
}

// Nothing is drawn here; the canvas is created only when make runs, with its own copy of body. The
// key holds the size and the caller's text, such as "picture 64x32 x", but nothing of body itself,
// so two different drawings with the same size and text get the same key.
assetgen::Recipe picture(const std::string& file, int w, int h, std::function<void(Canvas&)> body,
                         const std::string& key) {
    assetgen::Recipe r;
    r.file = file;
    r.key = "picture " + std::to_string(w) + "x" + std::to_string(h) + " " + key;
    r.width = w;
    r.height = h;
    r.make = [w, h, body = std::move(body)](const std::string& path) {
        Canvas c(w, h);
        body(c);
        return c.save(path);
    };
    return r;
}

assetgen::Recipe straightPicture(const std::string& file, int w, int h, std::function<void(Canvas&)> body,
                                 const std::string& key) {
    // The empty body is harmless because make is replaced below before the recipe is returned. The
    // extra word keeps the key apart from that of a normal picture with the same text.
    assetgen::Recipe r = picture(file, w, h, nullptr, "straight " + key);
    r.straightAlpha = true;
    r.make = [w, h, body = std::move(body)](const std::string& path) {
        Canvas c(w, h);
        body(c);
        return c.saveStraight(path);
    };
    return r;
}

// ---- composites ----

void woolBody(Canvas& c, double cx, double cy, double w, double h, Color wool) {
    std::vector<Pt> pts;
    const int n = 14;
    // Every second point is pulled in to 0.9 of the radius, which makes the fleece wavy. n has to
    // be even, or two equal points would meet where the outline closes.
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        double r = (i % 2) ? 1.0 : 0.9;
        pts.push_back({cx + std::cos(a) * w / 2 * r, cy + std::sin(a) * h / 2 * r});
    }
    c.blob(pts, fill(wool, 5), 0.9);
    // Curls inside the fleece.
    for (int i = 0; i < 7; ++i) {
        double a = 2 * kPi * i / 7 + 0.4;
        double px = cx + std::cos(a) * w * 0.22, py = cy + std::sin(a) * h * 0.2;
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // From 200 to 340 degrees is the upper part of the circle, as 270 points up, so each curl
        // is a small arch.
        cairo_arc(cr, px, py, std::min(w, h) * 0.07, rad(200), rad(340));
        setColor(cr, wool.darker(0.18));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Painted from back to front: the face covers the inner sides of the pigtails, and the fringe then
// covers the top of the face.
void girlFace(Canvas& c, double cx, double cy, double r, bool eyesOpen) {
    Color hair = hex(0x8a4b22), skin = hex(0xffd9b8);
    // Pigtails behind the head.
    c.circle(cx - r * 1.05, cy + r * 0.1, r * 0.38, fill(hair));
    c.circle(cx + r * 1.05, cy + r * 0.1, r * 0.38, fill(hair));
    c.circle(cx, cy, r, fill(skin));
    // Fringe.
    c.blob({{cx - r * 0.98, cy - r * 0.05}, {cx - r * 0.8, cy - r * 0.75}, {cx, cy - r * 1.08},
            {cx + r * 0.8, cy - r * 0.75}, {cx + r * 0.98, cy - r * 0.05}, {cx + r * 0.45, cy - r * 0.45},
            {cx, cy - r * 0.3}, {cx - r * 0.45, cy - r * 0.5}},
           fill(hair));
    // Bows on the pigtails.
    c.heart(cx - r * 0.95, cy - r * 0.35, r * 0.3, fill(hex(0xff4f7b), 3));
    c.heart(cx + r * 0.95, cy - r * 0.35, r * 0.3, fill(hex(0xff4f7b), 3));
    if (eyesOpen) {
        c.ellipse(cx - r * 0.35, cy + r * 0.12, r * 0.12, r * 0.16, fill(kInk, 0));
        c.ellipse(cx + r * 0.35, cy + r * 0.12, r * 0.12, r * 0.16, fill(kInk, 0));
        // Both glints are shifted to the same side, by 0.04 r to the right of each eye's centre,
        // so the light seems to come from one direction.
        c.circle(cx - r * 0.31, cy + r * 0.06, r * 0.045, flat(kWhite));
        c.circle(cx + r * 0.39, cy + r * 0.06, r * 0.045, flat(kWhite));
    } else {
        c.curve({{cx - r * 0.48, cy + r * 0.12}, {cx - r * 0.35, cy + r * 0.2}, {cx - r * 0.22, cy + r * 0.12}}, kInk, 3);
        c.curve({{cx + r * 0.22, cy + r * 0.12}, {cx + r * 0.35, cy + r * 0.2}, {cx + r * 0.48, cy + r * 0.12}}, kInk, 3);
    }
    c.circle(cx - r * 0.58, cy + r * 0.42, r * 0.13, flat(hex(0xff8a8a, 0.6)));
    c.circle(cx + r * 0.58, cy + r * 0.42, r * 0.13, flat(hex(0xff8a8a, 0.6)));
    c.curve({{cx - r * 0.25, cy + r * 0.5}, {cx, cy + r * 0.68}, {cx + r * 0.25, cy + r * 0.5}}, hex(0xc0392b),
            std::max(2.0, r * 0.07));
}

void girl(Canvas& c, double x, double baseY, double h) {
    double headR = h * 0.16;
    // The 1.15 leaves room above the head for the fringe, which rises to 1.08 head radii. With h =
    // 200 the radius is 32, the head's centre is 163.2 above baseY and the hair ends about 198
    // above it.
    double headY = baseY - h + headR * 1.15;
    Color skin = hex(0xffd9b8);
    // Legs and shoes.
    c.rect(x - h * 0.09, baseY - h * 0.3, h * 0.06, h * 0.26, h * 0.02, fill(skin, 3));
    c.rect(x + h * 0.03, baseY - h * 0.3, h * 0.06, h * 0.26, h * 0.02, fill(skin, 3));
    c.ellipse(x - h * 0.07, baseY - h * 0.03, h * 0.07, h * 0.035, fill(hex(0x8e44ad), 3));
    c.ellipse(x + h * 0.07, baseY - h * 0.03, h * 0.07, h * 0.035, fill(hex(0x8e44ad), 3));
    // Arms.
    c.line({{x - h * 0.12, headY + headR * 1.5}, {x - h * 0.24, baseY - h * 0.42}}, kInk, h * 0.06 + 6);
    c.line({{x - h * 0.12, headY + headR * 1.5}, {x - h * 0.24, baseY - h * 0.42}}, skin, h * 0.06);
    c.line({{x + h * 0.12, headY + headR * 1.5}, {x + h * 0.24, baseY - h * 0.42}}, kInk, h * 0.06 + 6);
    c.line({{x + h * 0.12, headY + headR * 1.5}, {x + h * 0.24, baseY - h * 0.42}}, skin, h * 0.06);
    // Dress.
    c.polygon({{x - h * 0.1, headY + headR * 0.95}, {x + h * 0.1, headY + headR * 0.95}, {x + h * 0.22, baseY - h * 0.26},
               {x - h * 0.22, baseY - h * 0.26}},
              fill(hex(0xe74c3c)).shine());
    for (int i = -1; i <= 1; ++i) c.circle(x + i * h * 0.09, baseY - h * 0.36, h * 0.018, flat(kWhite));
    girlFace(c, x, headY, headR);
}

void tree(Canvas& c, double x, double baseY, double h, Color leaves, bool apples) {
    double tw = h * 0.14;
    // The trunk reaches half the height, while the crown, drawn afterwards, hangs lower than that
    // and hides its flat top.
    c.polygon({{x - tw * 0.5, baseY}, {x - tw * 0.35, baseY - h * 0.5}, {x + tw * 0.35, baseY - h * 0.5}, {x + tw * 0.5, baseY}},
              fill(hex(0x8b5a2b)));
    double cy = baseY - h * 0.62, r = h * 0.36;
    c.cloud(x, cy, r * 2.2, r * 1.8, fill(leaves, 5).shine());
    if (apples) {
        const double spots[][2] = {{-0.4, 0.1}, {0.3, -0.2}, {0.1, 0.35}, {-0.1, -0.4}, {0.5, 0.25}};
        for (auto& s : spots) c.circle(x + s[0] * r, cy + s[1] * r, r * 0.12, fill(hex(0xe53935), 3));
    }
}

void house(Canvas& c, double x, double y, double w, double h, Color wall, Color roof) {
    c.rect(x, y, w, h, 0, fill(wall, 5));
    // (x, y) is the top left corner of the wall, so the roof goes beyond the given box: 0.75 h
    // above it and 0.1 w out on each side. For a wall 200 by 100 it is 75 high and 240 wide. The 4
    // pixels downwards cover the upper edge of the wall.
    c.polygon({{x - w * 0.1, y + 4}, {x + w / 2, y - h * 0.75}, {x + w * 1.1, y + 4}}, fill(roof, 5).shine());
    c.rect(x + w * 0.4, y + h * 0.45, w * 0.2, h * 0.55, w * 0.03, fill(hex(0x8b5a2b), 4));
    c.circle(x + w * 0.56, y + h * 0.75, w * 0.015, flat(hex(0xffd23f)));
    for (double wx : {x + w * 0.1, x + w * 0.7}) {
        c.rect(wx, y + h * 0.3, w * 0.2, h * 0.25, 4, fill(hex(0x9be7ff), 4));
        c.line({{wx + w * 0.1, y + h * 0.3}, {wx + w * 0.1, y + h * 0.55}}, kInk, 3);
        c.line({{wx, y + h * 0.425}, {wx + w * 0.2, y + h * 0.425}}, kInk, 3);
    }
}

void grassTuft(Canvas& c) {
    double w = c.width(), h = c.height();
    // At least 5 blades, which also keeps the division by n - 1 below from being a division by
    // zero. A canvas 140 wide gets 10.
    int n = std::max(5, int(w / 14));
    for (int i = 0; i < n; ++i) {
        double x = 10 + i * (w - 20) / (n - 1);
        // The sine gives uneven lengths between 0.55 and 0.9 of the height without random numbers,
        // so each run draws the same tuft.
        double len = h * (0.55 + 0.35 * std::abs(std::sin(i * 1.7)));
        // The blades fan out, 5 degrees apart around upright: ten of them go from -112.5 to -67.5
        // degrees.
        c.leaf(x, h - 4, len, std::max(8.0, w / n * 1.1), -90 + (i - (n - 1) / 2.0) * 5,
               fill(hex(i % 2 ? 0x4caf50 : 0x66bb6a), 3), false);
    }
}

void flower(Canvas& c, double cx, double cy, double r, Color petals, Color middle) {
    double lw = std::max(2.0, r * 0.12);
    for (int i = 0; i < 5; ++i) {
        // Five petals 72 degrees apart, the first at the top. The middle is drawn last and covers
        // the place where they meet.
        double a = rad(i * 72 - 90);
        c.circle(cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, r * 0.45, fill(petals, lw));
    }
    c.circle(cx, cy, r * 0.4, fill(middle, lw));
}

void bird(Canvas& c, double cx, double cy, double w, Color body, double wingPhase) {
    double r = w * 0.28;
    // Tail, body, head, beak, eye, wing.
    c.polygon({{cx - r * 1.0, cy}, {cx - r * 1.9, cy - r * 0.5}, {cx - r * 1.8, cy + r * 0.4}}, fill(body.darker(0.15), 3));
    c.ellipse(cx - r * 0.2, cy, r * 1.1, r * 0.75, fill(body, 3));
    c.circle(cx + r * 0.8, cy - r * 0.35, r * 0.55, fill(body, 3));
    c.polygon({{cx + r * 1.25, cy - r * 0.45}, {cx + r * 1.8, cy - r * 0.25}, {cx + r * 1.25, cy - r * 0.1}}, fill(hex(0xffa726), 3));
    c.circle(cx + r * 0.95, cy - r * 0.45, r * 0.1, flat(kInk));
    // wingPhase 0 raises the wing tip to 1.1 r above cy and 1 lowers it to 0.5 r below. For w =
    // 100, r is 28 and the tip moves from -30.8 to 14.
    double wy = -r * 1.1 + wingPhase * r * 1.6;
    c.polygon({{cx - r * 0.6, cy - r * 0.1}, {cx - r * 0.2, cy + wy}, {cx + r * 0.35, cy - r * 0.1}}, fill(body.lighter(0.25), 3));
}

// y is the top of the raised finger and the cuff ends at y + size. The finger lies left of x,
// between 0.28 and 0.11 of the size, so x is not the point it shows.
void pointingHand(Canvas& c, double x, double y, double size) {
    Color skin = hex(0xffd9b8);
    double s = size;
    // Sleeve cuff, palm with curled fingers, raised index finger.
    c.rect(x - s * 0.26, y + s * 0.78, s * 0.5, s * 0.22, s * 0.05, fill(hex(0x42a5f5), 4));
    c.rect(x - s * 0.3, y + s * 0.38, s * 0.56, s * 0.44, s * 0.18, fill(skin, 4));
    for (int i = 0; i < 3; ++i)
        c.ellipse(x + s * 0.16 - i * s * 0.005, y + s * 0.47 + i * s * 0.11, s * 0.14, s * 0.06, fill(skin, 3));
    c.rect(x - s * 0.3 + s * 0.02, y, s * 0.17, s * 0.52, s * 0.085, fill(skin, 4));
    c.ellipse(x - s * 0.3, y + s * 0.6, s * 0.08, s * 0.14, fill(skin, 4));
    c.ellipse(x - s * 0.21 + s * 0.02, y + s * 0.07, s * 0.05, s * 0.04, flat(hex(0xffffff, 0.6)));
}

}  // namespace draw
