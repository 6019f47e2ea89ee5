// Large pictures are drawn by cells: what is clear is left out, what is solid goes without blending
// and hides what lies under it. The picture stays what drawing every quad whole and blended gives.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/AlphaCells.h"
#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// Six cells by two: clear, then solid from the third cell to the fifth, then clear; one half-seen
// texel and one glow texel (colour at alpha zero) in the lower row of cells.
constexpr int C = AlphaCells::kCell;
Image cellsPicture() {
    Image img(6 * C, 2 * C);
    for (int y = 0; y < 2 * C; ++y)
        for (int x = 2 * C; x < 5 * C; ++x) img.setPixel(x, y, 200, 50, 0, 255);
    img.setPixel(3 * C + C / 4, C + C / 4, 200, 50, 0, 128);
    img.setPixel(C / 4, C + C / 2, 0, 0, 50, 0);
    img.setPremultiplied(true);
    return img;
}

TEST(AlphaCells, ClassesHoldForTheFilterReachingIntoTheNeighbours) {
    auto cells = AlphaCells::of(cellsPicture());
    ASSERT_TRUE(cells);
    ASSERT_EQ(cells->cols, 6);
    ASSERT_EQ(cells->rows, 2);
    // Row 0 is the picture's top: the cells touching the solid stretch's edges are between, because
    // the filter there reaches across the edge.
    const std::string want[2] = {"CMMSMM", "MMMMMM"};
    for (int r = 0; r < 2; ++r) {
        std::string got;
        for (int c = 0; c < 6; ++c) got += "CMS"[cells->at(c, r)];
        EXPECT_EQ(got, want[r]) << "row " << r;
    }
    EXPECT_FALSE(AlphaCells::of(Image()));
}

// A background picture, then a picture clear at the top, soft in the middle and solid at the
// bottom over it, drawn with and without the second one's cells.
struct Case {
    const char* name;
    BlendFunc blend;
    bool flipX, flipY;
    Rect where;        // of the layered picture, in a 128×128 frame
    double maxScreens;  // pixels drawn with cells at most this (2.0 without, when it covers the frame)
};

const Case kCases[] = {
    {"straight over the whole frame", BlendFunc::premultiplied(), false, false, {0, 0, 128, 128}, 1.55},
    {"mirrored both ways", BlendFunc::premultiplied(), true, true, {0, 0, 128, 128}, 1.55},
    {"shrunk to a corner and reaching out", BlendFunc::premultiplied(), false, false, {-20, -30, 90, 100}, 1.2},
    {"added light", BlendFunc::additive(), false, false, {0, 0, 128, 128}, 1.75},
    {"straight alpha", BlendFunc::straightAlpha(), false, true, {0, 0, 128, 128}, 1.55},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Image layeredPicture() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            if (y < 96) continue;
            const uint8_t a = y >= 160 ? 255 : uint8_t((y - 96) * 4);
            img.setPixel(x, y, uint8_t(x), uint8_t(255 - x), uint8_t(y), a);
        }
    return img;
}

Image backgroundPicture() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, uint8_t(x * 4), 90, uint8_t(y * 4), 255);
    return img;
}

class Cells : public ::testing::TestWithParam<Case> {};

TEST_P(Cells, DrawWhatTheWholeQuadWouldWithFewerPixels) {
    PF_REQUIRE_GL(r);
    const Case& c = GetParam();
    Image layered = layeredPicture();
    auto back = r->createTexture(backgroundPicture(), "background");
    back->setOpaque(true);
    auto top = r->createTexture(layered, "layered");
    auto draw = [&](bool withCells, double& screens) {
        top->setAlphaCells(withCells ? AlphaCells::of(layered) : nullptr);
        r->beginFrame(128, 128, {128, 128}, {0, 0, 0, 1});
        Quad b = rectQuad({0, 0, 128, 128});
        r->drawQuads(back.get(), &b, 1, BlendFunc::premultiplied());
        Quad q = rectQuad(c.where);
        if (c.flipX) std::swap(q.bl.u, q.br.u), std::swap(q.tl.u, q.tr.u);
        if (c.flipY) std::swap(q.bl.v, q.tl.v), std::swap(q.br.v, q.tr.v);
        r->drawQuads(top.get(), &q, 1, c.blend);
        r->endFrame();
        screens = r->stats().drawnPixels / r->stats().framePixels;
        Image img;
        EXPECT_TRUE(r->readPixels(img));
        return img;
    };
    double whole = 0, byCells = 0;
    Image a = draw(false, whole);
    Image b = draw(true, byCells);
    ASSERT_EQ(a.width(), b.width());
    int worst = 0;
    for (size_t i = 0; i < size_t(a.width()) * size_t(a.height()) * 4; ++i)
        worst = std::max(worst, std::abs(int(a.data()[i]) - int(b.data()[i])));
    // Pieces interpolate their texture coordinates from their own corners: a rounding step at most.
    EXPECT_LE(worst, 1);
    EXPECT_LE(byCells, c.maxScreens);
    EXPECT_LT(byCells, whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cells, ::testing::ValuesIn(kCases), CaseName());

TEST(Cells, CellsOfAnotherSizeAreNotTrusted) {
    PF_REQUIRE_GL(r);
    // Cells saying "clear everywhere" for a picture that is solid: left alone, the picture shows.
    auto tex = r->createTexture(solidImage(128, 128, kBlue), "blue");
    tex->setAlphaCells(AlphaCells::of(Image(64, 64)));
    r->beginFrame(128, 128, {128, 128}, {0, 0, 0, 1});
    Quad q = rectQuad({0, 0, 128, 128});
    r->drawQuads(tex.get(), &q, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    EXPECT_TRUE(designPixelNear(img, 64, 64, kBlue, 2));
}

}  // namespace
