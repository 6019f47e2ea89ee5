// Quads that show their picture texel for pixel are sampled with the nearest texel (cheaper for
// the rasteriser); every other quad keeps the linear filter, even after the same picture was drawn
// texel for pixel.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// 8×1 stripes: texel x has red 30·x.
Image stripes() {
    Image img(8, 1);
    for (int x = 0; x < 8; ++x) img.setPixel(x, 0, uint8_t(30 * x), 0, 0, 255);
    return img;
}

struct Case {
    const char* name;
    float x, width;   // where the stripes are drawn (design = pixels), one pixel high
    int pixel;        // the pixel looked at
    int red;          // its red
};

const Case kCases[] = {
    {"texel for pixel", 10, 8, 13, 90},
    {"half a pixel off: filtered", 10.5f, 8, 13, 75},
    {"twice as large: filtered", 10, 16, 13, 38},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Sampling : public ::testing::TestWithParam<Case> {};

TEST_P(Sampling, NearestOnlyWhereItGivesWhatFilteringWould) {
    PF_REQUIRE_GL(r);
    const Case& c = GetParam();
    auto tex = r->createTexture(stripes(), "stripes");
    // The picture is drawn texel for pixel first, then as the case says, in the same frame.
    r->beginFrame(32, 4, {32, 4}, {0, 0, 0, 1});
    Quad exact = rectQuad({0, 2, 8, 1});
    r->drawQuads(tex.get(), &exact, 1, BlendFunc::premultiplied());
    Quad q = rectQuad({c.x, 0, c.width, 1});
    r->drawQuads(tex.get(), &q, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    EXPECT_TRUE(pixelNear(img, 3, 1, {90, 0, 0, 255}, 1));
    EXPECT_TRUE(pixelNear(img, c.pixel, 3, {uint8_t(c.red), 0, 0, 255}, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, Sampling, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
