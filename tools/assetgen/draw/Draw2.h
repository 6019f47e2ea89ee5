// A few additions to the drawing kit for pictures built from many overlapping pieces: silhouettes
// outlined only around the outside, holes punched into a picture, and path builders for them.
//
//   draw::silhouette(c, [](cairo_t* cr) { draw::addCircle(cr, 50, 50, 30); draw::addEllipse(cr, 80, 50, 30, 20); },
//                    draw::fill(draw::hex(0x8d5524)));
#pragma once

#include <functional>
#include <vector>

#include "draw/Draw.h"

namespace draw {

using PathFn = std::function<void(cairo_t*)>;

// Sub-paths for PathFn bodies (each starts a new sub-path; nothing is painted).
void addCircle(cairo_t* cr, double cx, double cy, double r);
void addEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void addPolygon(cairo_t* cr, const std::vector<Pt>& pts);
void addRoundRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A closed smooth curve through the points (Catmull-Rom, tension 0.5 is round).
void addSmooth(cairo_t* cr, const std::vector<Pt>& pts, double tension = 0.5);

// Every sub-path of `path` unioned into one shape: filled, outlined only around the outside, and
// glossed on the upper left when the style asks for it.
void silhouette(Canvas& c, const PathFn& path, const Style& s);
// Clears what is under the path back to transparent.
void erase(Canvas& c, const PathFn& path);
// Draws `body` clipped to the path.
void clipped(Canvas& c, const PathFn& path, const std::function<void()>& body);

// Makes the recipes out[from..] depend on this file pair too, so pictures drawn with these helpers are
// made again when the helpers change (the generator itself only watches Draw.h and Draw.cpp).
void dependOnDraw2(std::vector<assetgen::Recipe>& out, size_t from = 0);

// Ten clearly different bright colours, for sets of variants (index taken modulo 10).
Color paletteColor(int i);

}  // namespace draw
