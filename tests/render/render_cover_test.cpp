// Quads that let nothing through draw without blending, and what they hide is not drawn at all:
// the picture stays what blending everything would give, and the frame counts the pixels drawn.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

constexpr int kSide = 64;

// One draw of a sequence: which picture, where, how.
struct Draw {
    int texture = 0;       // 0: an opaque red picture, 1: opaque blue, 2: blue not known to be opaque, -1: none
    Rect rect{0, 0, kSide, kSide};
    uint8_t alpha = 255;   // vertex opacity
    BlendFunc blend = BlendFunc::premultiplied();
    float turn = 0;        // radians about the quad's centre
    bool clipRight = false;  // drawn inside a clip of the right half
};

struct Case {
    const char* name;
    std::vector<Draw> draws;
    uint32_t hidden;
    double screens;  // pixels drawn, in screens
    Color4B left, right;  // the picture at (side/4, side/2) and (3·side/4, side/2)
    int side = kSide;     // of the frame
};

const Rect kLeft{0, 0, 32, kSide};
const Color4B kHalfBlueOnRed{127, 0, 128, 255};

const Case kCases[] = {
    {"an opaque picture hides what is under it", {{0, kLeft}, {1}}, 1, 1.0, kBlue, kBlue},
    {"a faded one hides nothing", {{0, kLeft}, {1, {0, 0, kSide, kSide}, 128}}, 0, 1.5, kHalfBlueOnRed, {0, 0, 128, 255}},
    {"nor does a picture not known to be opaque", {{0, kLeft}, {2}}, 0, 1.5, kBlue, kBlue},
    {"a clip limits what a cover hides", {{0, kLeft}, {1, {0, 0, kSide, kSide}, 255, {}, 0, true}}, 0, 1.0, kRed, kBlue},
    {"a turned cover hides nothing", {{0, {30, 30, 4, 4}}, {1, {-64, -64, 192, 192}, 255, {}, 0.3f}}, 0, 1.0 + 16.0 / 4096, kBlue, kBlue},
    {"blending disabled replaces, even with alpha zero",
     {{0}, {-1, {0, 0, kSide, kSide}, 0, BlendFunc::disabled()}}, 1, 1.0, kClear, kClear},
    {"what lies outside the surface counts nothing", {{0, {-100, -100, 50, 50}}, {0, kLeft}}, 0, 0.5, kRed, kBlack},
    // On a frame twice as large, so that half of it is worth a cut.
    {"a cover over half of a picture cuts it to the other half",
     {{0, {0, 0, 128, 128}}, {1, {0, 0, 64, 128}}}, 0, 1.0, kBlue, kRed, 128},
    {"two covers side by side hide what neither hides alone",
     {{0, {0, 0, 128, 128}}, {1, {0, 0, 64, 128}}, {1, {64, 0, 64, 128}}}, 1, 1.0, kBlue, kBlue, 128},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Quad quadOf(const Draw& d) {
    Quad q = rectQuad(d.rect, {uint8_t(d.alpha), uint8_t(d.alpha), uint8_t(d.alpha), d.alpha});
    if (d.turn != 0) {
        Vec2 c = {d.rect.getMidX(), d.rect.getMidY()};
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            float x = v->x - c.x, y = v->y - c.y;
            v->x = c.x + x * std::cos(d.turn) - y * std::sin(d.turn);
            v->y = c.y + x * std::sin(d.turn) + y * std::cos(d.turn);
        }
    }
    return q;
}

class Cover : public ::testing::TestWithParam<Case> {};

TEST_P(Cover, DrawsWhatBlendingEverythingWouldAndCountsThePixels) {
    PF_REQUIRE_GL(r);
    const Case& c = GetParam();
    std::vector<std::shared_ptr<Texture>> textures = {r->createTexture(solidImage(4, 4, kRed), "red"),
                                                      r->createTexture(solidImage(4, 4, kBlue), "blue"),
                                                      r->createTexture(solidImage(4, 4, kBlue), "blue, unknown")};
    textures[0]->setOpaque(true);
    textures[1]->setOpaque(true);
    const float side = float(c.side);
    r->beginFrame(c.side, c.side, {side, side}, {0, 0, 0, 1});
    for (const Draw& d : c.draws) {
        if (d.clipRight) r->pushClip({32, 0, 32, kSide});
        Quad q = quadOf(d);
        r->drawQuads(d.texture < 0 ? nullptr : textures[size_t(d.texture)].get(), &q, 1, d.blend);
        if (d.clipRight) r->popClip();
    }
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    RenderStats s = r->stats();
    EXPECT_EQ(s.hidden, c.hidden);
    EXPECT_NEAR(s.drawnPixels / s.framePixels, c.screens, 0.02);
    EXPECT_TRUE(designPixelNear(img, c.side / 4, c.side / 2, c.left, 2));
    EXPECT_TRUE(designPixelNear(img, 3 * c.side / 4, c.side / 2, c.right, 2));
    // Where a picture was cut, no pixel is left out between its piece and the cover.
    if (c.side != kSide)
        for (int y = 0; y < c.side; ++y)
            for (int x = 0; x < c.side; ++x) {
                Color4B p = px(img, x, y);
                ASSERT_TRUE((p.r == 255 && p.b == 0) || (p.r == 0 && p.b == 255)) << x << "," << y;
            }
}

INSTANTIATE_TEST_SUITE_P(Cases, Cover, ::testing::ValuesIn(kCases), CaseName());

// Cover and no cover give the same bytes: a scene of pictures, half of them large and opaque,
// drawn once with their opacity known and once without.
TEST(Cover, KnowingWhatIsOpaqueChangesNoPixel) {
    PF_REQUIRE_GL(r);
    constexpr int kBig = 128;
    auto picture = [&](Color4B c) { return r->createTexture(solidImage(8, 8, c), "solid"); };
    std::vector<std::shared_ptr<Texture>> textures = {picture(kRed), picture(kGreen), picture({40, 80, 120, 255}),
                                                      picture({0, 0, 100, 128})};
    auto draw = [&](bool known) {
        for (size_t i = 0; i < 3; ++i) textures[i]->setOpaque(known);
        r->beginFrame(kBig, kBig, {kBig, kBig}, {0.2f, 0.2f, 0.2f, 1});
        for (int i = 0; i < 24; ++i) {
            // Small pictures here and there, and now and then a large one over them.
            float x = float((i * 37) % 100) - 8, y = float((i * 23) % 100) - 8, w = float(12 + (i * 13) % 20);
            if (i % 8 == 7) x = float(i % 3) * 16, y = float(i % 5) * 8, w = 96;
            Quad q = rectQuad({x, y, w, w * 0.75f}, i % 5 == 4 ? Color4B{200, 200, 200, 200} : kWhite);
            r->drawQuads(textures[size_t(i % 8 == 7 ? i % 3 : i % 4)].get(), &q, 1, BlendFunc::premultiplied());
        }
        r->endFrame();
        Image img;
        EXPECT_TRUE(r->readPixels(img));
        return img;
    };
    Image blended = draw(false);
    Image known = draw(true);
    EXPECT_GT(r->stats().hidden, 0u);
    ASSERT_EQ(blended.width(), known.width());
    EXPECT_EQ(0, std::memcmp(blended.data(), known.data(), size_t(kBig) * kBig * 4));
}

}  // namespace
