// The program's icon for the desktop (menus, docks, the window): a fluffy sheep on a green hill
// under a blue sky, in a rounded square, at the sizes desktops ask for.
#include "draw/Draw.h"

namespace {
using namespace draw;

void icon(Canvas& c) {
    const double s = c.width() / 256.0;
    c.scale(s, s);
    c.rect(8, 8, 240, 240, 48, fill(hex(0x8fd3ff), 6));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    // The hill and everything on it stay inside the rounded square.
    const double r = 48, x = 11, y = 11, w = 234, h = 234;
    cairo_arc(cr, x + w - r, y + r, r, -1.5708, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5708);
    cairo_arc(cr, x + r, y + h - r, r, 1.5708, 3.1416);
    cairo_arc(cr, x + r, y + r, r, 3.1416, 4.7124);
    cairo_close_path(cr);
    cairo_clip(cr);
    c.circle(200, 58, 26, fill(hex(0xffd23f), 5));
    c.ellipse(128, 262, 190, 92, fill(hex(0x6cc24a), 6));
    // The sheep: a woolly body, a dark face with ears and eyes, four short legs.
    for (double lx : {88.0, 110.0, 146.0, 168.0}) c.rect(lx - 7, 160, 14, 40, 6, fill(hex(0x3b2f2f), 4));
    woolBody(c, 128, 140, 150, 100, hex(0xffffff));
    c.ellipse(72, 118, 26, 32, fill(hex(0x3b2f2f), 5));
    c.ellipse(50, 104, 14, 8, fill(hex(0x3b2f2f), 4));
    c.ellipse(94, 100, 14, 8, fill(hex(0x3b2f2f), 4));
    c.circle(63, 114, 6, fill(hex(0xffffff), 2));
    c.circle(81, 114, 6, fill(hex(0xffffff), 2));
    c.circle(64, 115, 3, flat(hex(0x000000)));
    c.circle(82, 115, 3, flat(hex(0x000000)));
    c.arc(72, 130, 8, 20, 160, stroke(hex(0xffffff), 3), false);
    cairo_restore(cr);
    c.rect(8, 8, 240, 240, 48, stroke(hex(0x2b4a6f), 6));
}

void iconPictures(std::vector<assetgen::Recipe>& out) {
    for (int size : {48, 128, 256})
        out.push_back(straightPicture("pennyfield-icon-" + std::to_string(size) + ".png", size, size, icon));
}

}  // namespace

ASSETGEN_PROVIDER(iconPictures);
