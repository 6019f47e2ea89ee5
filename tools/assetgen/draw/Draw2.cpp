/*
 * Builds cairo paths from simple shapes, then paints, erases or clips with them on a Canvas. The
 * add functions only append closed sub-paths to the current path, so several calls inside one
 * PathFn pile up into a single path. silhouette, erase and clipped save the cairo state, start an
 * empty path, run the PathFn and restore the state at the end, so colour, operator and clip do not
 * leak into later drawing.
 */
#include "draw/Draw2.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

namespace draw {
namespace {
constexpr double kPi = 3.14159265358979323846;
void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
}  // namespace

void addCircle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
}

void addEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state, and it would then ignore all
    // later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Points are transformed as they are added, so undoing the scale keeps the ellipse and lets a
    // later stroke have an even width.
    cairo_restore(cr);
}

void addPolygon(cairo_t* cr, const std::vector<Pt>& pts) {
    if (pts.size() < 2) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

void addRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A 40 by 20 box with r = 15 gets r = 10, so the corner arcs never overlap. Cairo joins the
    // arcs with straight lines, which form the sides.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void addSmooth(cairo_t* cr, const std::vector<Pt>& p, double t) {
    size_t n = p.size();
    if (n < 3) return;
    // Wraps the index around the closed curve: with five points, -1 gives 4 and 6 gives 1.
    auto at = [&](long i) -> const Pt& { return p[size_t((i % long(n) + long(n)) % long(n))]; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    // Tension 0.5 gives 1/6, the usual factor from Catmull-Rom to Bézier control points; 0 gives
    // straight sides.
    double k = t / 3.0;
    for (size_t i = 0; i < n; ++i) {
        const Pt &p0 = at(long(i) - 1), &p1 = at(long(i)), &p2 = at(long(i) + 1), &p3 = at(long(i) + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void silhouette(Canvas& c, const PathFn& path, const Style& s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_push_group(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(cr);
    if (s.lineWidth > 0) {
        setColor(cr, s.lineColor);
        // Half of the stroke falls inside the shape, so a width of 4 is drawn as 8. The fill
        // painted next covers the inner half and the lines where pieces overlap.
        cairo_set_line_width(cr, s.lineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    if (s.filled) {
        setColor(cr, s.fillColor);
        cairo_fill_preserve(cr);
    }
    if (s.highlight) {
        double x0, y0, x1, y1;
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
        // The clip keeps the gloss inside the shape and uses up the path, so the extents are read
        // first. It ends when the group is popped.
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.25, 0,
                                                         x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.25,
                                                         std::max(x1 - x0, y1 - y0) * 0.45);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_new_path(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void erase(Canvas& c, const PathFn& path) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void clipped(Canvas& c, const PathFn& path, const std::function<void()>& body) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    body();
    cairo_restore(cr);
}

void dependOnDraw2(std::vector<assetgen::Recipe>& out, size_t from) {
    assetgen::dependOn(out, from, {"tools/assetgen/draw/Draw2.h", "tools/assetgen/draw/Draw2.cpp"});
}

Color paletteColor(int i) {
    static const uint32_t colours[10] = {0xe53935, 0x1e88e5, 0x43a047, 0xfdd835, 0x8e24aa,
                                          0xfb8c00, 0xec407a, 0x00acc1, 0x6d4c41, 0x7cb342};
    // The second modulo keeps negative indexes in range: -1 gives 9.
    return hex(colours[((i % 10) + 10) % 10]);
}

}  // namespace draw
