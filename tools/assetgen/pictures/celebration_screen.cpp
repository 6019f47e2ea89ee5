// The celebration screens' pictures (sunny sky, the meadow stage with bunting) and the small
// particle textures: "partical01..03" (flowers and a grass tuft, also laid on the sheep meadow) and
// the soft white "particle_*" sprites that the particle files tint.
#include <cmath>

#include "draw/Draw.h"

namespace {
using namespace draw;

void awesomeSky(Canvas& c) {
    c.verticalGradient(0, c.height(), hex(0x38a8ff), hex(0xfff1c1));
    double sx = c.width() / 2.0;
    // Sun rays fanning from the top middle.
    for (int i = 0; i < 12; ++i) {
        double a0 = (i * 30) * 3.14159 / 180, a1 = a0 + 0.22;
        c.polygon({{sx, -40}, {sx + 1400 * std::cos(a0), -40 + 1400 * std::sin(a0)}, {sx + 1400 * std::cos(a1), -40 + 1400 * std::sin(a1)}},
                  flat(kWhite.withAlpha(0.10)));
    }
    c.radialGlow(sx, 60, 200, hex(0xfffbd0, 0.9), hex(0xfffbd0, 0));
}

// The stage: green hills in front, a ribbon of bunting flags across the top, flowers. 1112 wide:
// the stage of the 1024 design in the middle and 44 more points each side for the wide-phone shift.
void awesomeBg(Canvas& c) {
    double w = c.width(), h = c.height(), m = (w - 1024) / 2;
    c.blob({{-60, h + 40}, {-60, 540}, {w * 0.3, 480}, {w * 0.7, 520}, {w + 60, 470}, {w + 60, h + 40}}, fill(hex(0x8fd46b)), 0.4);
    c.grassStrip(620, hex(0x5cb848), 18);
    const Color petals[] = {hex(0xff6fa8), hex(0xffd23f), hex(0xffffff), hex(0xb57bff), hex(0xff8a3d)};
    for (int i = -1; i <= 18; ++i) flower(c, m + 30 + i * 57.0, 660 + ((i + 3) % 3) * 30, 14, petals[(i + 5) % 5]);
    // Bunting, out of the way of the title (design y 644 is image y 124).
    c.curve({{-10, 20}, {w * 0.25, 60}, {w * 0.5, 36}, {w * 0.75, 60}, {w + 10, 20}}, kInk, 4);
    const uint32_t flags[] = {0xe53935, 0xfbc02d, 0x43a047, 0x1e88e5, 0x8e24aa};
    const int count = 17;
    for (int i = 0; i < count; ++i) {
        double x = 20 + i * (w - 40) / (count - 1), t = x / w;
        double y = 20 + 40 * std::sin(t * 3.14159 * 2 + 0.1) * 0.5 + 30;
        c.polygon({{x - 22, y - 4}, {x + 22, y - 4}, {x, y + 38}}, fill(hex(flags[i % 5]), 3));
    }
}

void celebrationPictures(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("Awesome_sky_ipad.png", 1024, 768, awesomeSky));
    out.push_back(picture("Awesome_sky_iphon.png", 1112, 768, awesomeSky));
    out.push_back(picture("Awesome_bg_ipad.png", 1112, 768, awesomeBg));
    // Ground pictures / particle shapes.
    out.push_back(picture("partical01.png", 48, 48, [](Canvas& c) { flower(c, 24, 24, 20, hex(0xff6fa8)); }));
    out.push_back(picture("partical02.png", 48, 48, [](Canvas& c) { flower(c, 24, 24, 20, hex(0xffd23f), hex(0xff8a3d)); }));
    out.push_back(picture("partical03.png", 48, 48, [](Canvas& c) {
        for (int i = -2; i <= 2; ++i) c.leaf(24, 44, 34 - std::abs(i) * 5, 10, -90 + i * 22, fill(hex(0x5cb848), 3), false);
        flower(c, 33, 14, 8, hex(0x7fc8ff));
    }));
    // Soft white sprites the particle files colour.
    out.push_back(picture("particle_dot.png", 32, 32, [](Canvas& c) { c.radialGlow(16, 16, 16, kWhite, kWhite.withAlpha(0)); }));
    out.push_back(picture("particle_star.png", 48, 48, [](Canvas& c) {
        c.radialGlow(24, 24, 24, kWhite.withAlpha(0.6), kWhite.withAlpha(0));
        c.star(24, 24, 20, 8, 5, flat(kWhite));
    }));
    out.push_back(picture("particle_drop.png", 24, 40, [](Canvas& c) {
        c.blob({{12, 2}, {20, 24}, {12, 38}, {4, 24}}, flat(kWhite.withAlpha(0.9)));
        c.ellipse(9, 25, 3, 6, flat(kWhite));
    }));
    out.push_back(picture("particle_confetti.png", 24, 16, [](Canvas& c) { c.rect(2, 2, 20, 12, 3, flat(kWhite)); }));
    out.push_back(picture("particle_smoke.png", 64, 64, [](Canvas& c) {
        c.radialGlow(32, 32, 32, kWhite.withAlpha(0.7), kWhite.withAlpha(0));
        c.radialGlow(24, 26, 18, kWhite.withAlpha(0.5), kWhite.withAlpha(0));
        c.radialGlow(40, 36, 18, kWhite.withAlpha(0.5), kWhite.withAlpha(0));
    }));
    out.push_back(picture("particle_bubble.png", 48, 48, [](Canvas& c) {
        c.circle(24, 24, 20, flat(kWhite.withAlpha(0.18)));
        c.circle(24, 24, 20, stroke(kWhite.withAlpha(0.9), 3));
        c.ellipse(17, 16, 5, 3, flat(kWhite));
    }));
}
}  // namespace

ASSETGEN_PROVIDER(celebrationPictures);
