// The shared sky behind the outdoor activities: a band of blue that brightens towards the horizon,
// standing at design (512, 580), so it fills the upper half of the screen and a little below.
// It is wider than the design (1200 points) because on wide phones it is drawn unscaled on a
// screen shifted 44 points to the right, and must still reach both edges.
#include "draw/Draw.h"

namespace {
using namespace draw;

void recipes(std::vector<assetgen::Recipe>& out) {
    out.push_back(picture("Phase2_view1_sky.png", 1200, 420, [](Canvas& c) {
        c.verticalGradient(0, 420, hex(0x29b6f6), hex(0xe1f5fe));
        // Faint high wisps so the band is not a flat fill.
        for (int i = 0; i < 6; ++i)
            c.curve({{60.0 + i * 200, 60.0 + (i % 2) * 50}, {140.0 + i * 200, 50.0 + (i % 2) * 50}, {220.0 + i * 200, 64.0 + (i % 2) * 50}},
                    hex(0xffffff, 0.45), 10);
    }));
}
}  // namespace

ASSETGEN_PROVIDER(recipes);
