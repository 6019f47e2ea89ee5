// The drawing kit every picture recipe uses: a transparent canvas over cairo with outlined, flat
// filled shapes in a bright picture-book style (thick dark outline, flat fill, soft highlight).
//
// Coordinates are pixels of the canvas, y downwards, angles in degrees. A Style says how a shape is
// painted; `fill(c)` gives the usual look (dark outline 4 px). Every call is independent, so one
// canvas per picture and any number of pictures on different threads at once.
//
//   draw::Canvas c(200, 200);
//   c.circle(100, 100, 80, draw::fill(draw::hex(0xffd23f)).shine());
//   return c.save(path);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Recipe.h"

#include <cairo.h>  // for drawing straight on c.cr() where the kit has no call

namespace draw {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    Color lighter(double t) const;  // towards white by t in [0,1]
    Color darker(double t) const;   // towards black by t in [0,1]
    Color mix(Color o, double t) const;
};
// A colour from 0xRRGGBB.
Color hex(uint32_t rgb, double alpha = 1.0);

// The outline colour every picture shares (a warm near-black).
inline const Color kInk = {0.20, 0.13, 0.10, 1};
inline const Color kWhite = {1, 1, 1, 1};
inline const Color kClear = {0, 0, 0, 0};

struct Style {
    Color fillColor = kWhite;
    Color lineColor = kInk;
    double lineWidth = 4;   // 0: no outline
    bool filled = true;
    bool highlight = false;  // a soft white gloss on the upper left
    Style& shine(bool on = true) { highlight = on; return *this; }
    Style& width(double w) { lineWidth = w; return *this; }
    Style& line(Color c) { lineColor = c; return *this; }
};
// Outlined fill (the usual look).
Style fill(Color c, double lineWidth = 4);
// Fill without outline.
Style flat(Color c);
// Outline only.
Style stroke(Color c, double lineWidth = 4);

struct Pt {
    double x = 0, y = 0;
};

enum class Font {
    Rounded,     // Comic Neue Bold: titles and labels for Latin and Cyrillic-free text
    Sans,        // Liberation Sans Bold: Latin and Cyrillic
    CJK,         // Droid Sans Fallback: Chinese, Japanese; Korean goes to NanumSquareRound Bold
                 // (fonts-nanum), or is drawn as strokes by the kit where that font is missing
    Arabic,      // KacstTitle: Arabic
    Devanagari,  // Lohit Devanagari: Hindi
};

enum class Align { Left, Center, Right };

class Canvas {
public:
    Canvas(int width, int height);  // transparent
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() { return cr_; }  // for anything the kit does not cover
    // Writes the canvas as PNG; false (and a message on stderr) on failure.
    bool save(const std::string& path);
    // Saved with straight alpha, for programs other than the game (the desktop's icons).
    bool saveStraight(const std::string& path);

    // Transforms, stacked: push() ... pop().
    void push();
    void pop();
    void translate(double x, double y);
    void rotate(double degrees);
    void scale(double sx, double sy);
    void opacityBegin();              // group what follows ...
    void opacityEnd(double alpha);    // ... and paint it with alpha

    // Plain fills of the whole canvas.
    void clear(Color c);
    void verticalGradient(double y0, double y1, Color top, Color bottom);  // over the full width
    void radialGlow(double cx, double cy, double r, Color inner, Color outer);

    // Outlined shapes.
    void circle(double cx, double cy, double r, const Style& s);
    void ellipse(double cx, double cy, double rx, double ry, const Style& s);
    void rect(double x, double y, double w, double h, double radius, const Style& s);
    void polygon(const std::vector<Pt>& pts, const Style& s);
    // A closed smooth curve through every point (Catmull-Rom); tension 0.5 is round.
    void blob(const std::vector<Pt>& pts, const Style& s, double tension = 0.5);
    void star(double cx, double cy, double outer, double inner, int points, const Style& s, double rotationDeg = 0);
    void heart(double cx, double cy, double size, const Style& s);
    // A puffy cloud filling the box centred on (cx, cy).
    void cloud(double cx, double cy, double w, double h, const Style& s);
    // A pointed leaf from (x, y) of length len and width wid, pointing at angle (0 = right).
    void leaf(double x, double y, double len, double wid, double angleDeg, const Style& s, bool vein = true);
    // A pie slice / ring segment.
    void arc(double cx, double cy, double r, double fromDeg, double toDeg, const Style& s, bool pie = true);

    // Open lines.
    void line(const std::vector<Pt>& pts, Color c, double width, bool round = true);
    void curve(const std::vector<Pt>& pts, Color c, double width, double tension = 0.5);  // smooth, through points
    // The same with an ink outline: ink `outline` wide first, then `c` `width` wide over it.
    void inkedLine(const std::vector<Pt>& pts, Color c, double width, double outline);
    void inkedCurve(const std::vector<Pt>& pts, Color c, double width, double outline);

    // A grass strip across the full width from y to the bottom, with a bumpy top edge.
    void grassStrip(double y, Color c, double bump = 14, int bumps = 0);
    // A soft round sprite for particles: bright centre fading out.
    void softDot(double cx, double cy, double r, Color c);

    // Text centred (or aligned) on x with its baseline middle at y; shaped with HarfBuzz, so Arabic and
    // Devanagari join properly. Returns the width drawn.
    double text(const std::string& utf8, double x, double y, double size, Font font, const Style& s,
                Align align = Align::Center);
    // The width the text would take at that size.
    double textWidth(const std::string& utf8, double size, Font font);
    // Largest size <= maxSize so the text fits in maxWidth.
    double fitText(const std::string& utf8, double maxWidth, double maxSize, Font font);

private:
    void paint(const Style& s, double bx, double by, double bw, double bh);
    void smoothPath(const std::vector<Pt>& pts, bool closed, double tension);
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Composite pieces shared between screens.

// A fluffy sheep's woolly body filling the box (cx, cy, w, h).
void woolBody(Canvas& c, double cx, double cy, double w, double h, Color wool);
// The girl's face (skin, hair, eyes, smile, rosy cheeks) centred on (cx, cy) with radius r.
void girlFace(Canvas& c, double cx, double cy, double r, bool eyesOpen = true);
// The whole girl standing: feet at (x, baseY), total height h; a red dress and brown pigtails.
void girl(Canvas& c, double x, double baseY, double h);
// A round leafy tree standing at (x, baseY) of height h.
void tree(Canvas& c, double x, double baseY, double h, Color leaves, bool apples = false);
// A small farm house: walls box (x, y, w, h) plus a roof above it, door and window.
void house(Canvas& c, double x, double y, double w, double h, Color wall, Color roof);
// A tuft of grass blades filling the canvas, rooted along its bottom edge.
void grassTuft(Canvas& c);
// A flower with five petals.
void flower(Canvas& c, double cx, double cy, double r, Color petals, Color middle = hex(0xffd23f));
// A little bird flying right (wings at phase 0 up, 1 down) centred on (cx, cy) of width w.
void bird(Canvas& c, double cx, double cy, double w, Color body, double wingPhase);
// A hand with the index finger pointing up; the finger tip at (x, y), size is the hand height.
void pointingHand(Canvas& c, double x, double y, double size);

// The usual picture recipe: a W×H transparent canvas drawn by `body`, saved as `file`. The size is
// part of the key and is what `assetgen --list-sizes` reports. `key` names any other parameter.
assetgen::Recipe picture(const std::string& file, int w, int h, std::function<void(Canvas&)> body,
                         const std::string& key = "");
// The same for a picture that programs other than the game show (an icon): straight alpha, as any
// PNG reader expects, and never packed onto an atlas page.
assetgen::Recipe straightPicture(const std::string& file, int w, int h, std::function<void(Canvas&)> body,
                                 const std::string& key = "");

}  // namespace draw
