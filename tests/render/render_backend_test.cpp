// The GLES2 backend drawing hand-built quads on the offscreen context, read back and checked.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// A 2x2 picture: red top left, green top right, blue bottom left, white bottom right.
Image quadrants() {
    // Row 0 is the top of an Image, so (0, 1) is the bottom left. The four corners all differ,
    // which lets a flip or a mirroring on either axis show up.
    Image img(2, 2);
    img.setPixel(0, 0, 255, 0, 0, 255);
    img.setPixel(1, 0, 0, 255, 0, 255);
    img.setPixel(0, 1, 0, 0, 255, 255);
    img.setPixel(1, 1, 255, 255, 255, 255);
    return img;
}

Image frame(Renderer& r) {
    Image out;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. After a failed read the test is marked failed but the caller
    // still gets an image and goes on.
    EXPECT_TRUE(r.readPixels(out));
    return out;
}

}  // namespace

TEST(RenderBackend, ImageLandsAtItsPositionTheRightWayUp) {
    PF_REQUIRE_GL(r);
    auto tex = r->createTexture(quadrants(), "quadrants");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    r->beginFrame(64, 64, {64, 64}, {0, 0, 0, 1});
    // The quad covers x 16..48 and y 8..40, so each source pixel spans 16 and the seams lie at x
    // 32 and y 24. Pixel centres of the picture fall at x 24 and 40 and y 16 and 32; the samples
    // at 18, 45, 10 and 38 are all outside those, beyond the blended zone.
    Quad q = rectQuad({16, 8, 32, 32});
    r->drawQuads(tex.get(), &q, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image img = frame(*r);
    ASSERT_EQ(img.width(), 64);
    // Sample away from the seams: linear filtering blends the quadrants near them.
    EXPECT_TRUE(designPixelNear(img, 18, 38, kRed));     // top left of the picture
    EXPECT_TRUE(designPixelNear(img, 45, 38, kGreen));   // top right
    EXPECT_TRUE(designPixelNear(img, 18, 10, kBlue));    // bottom left
    EXPECT_TRUE(designPixelNear(img, 45, 10, kWhite));   // bottom right
    EXPECT_TRUE(designPixelNear(img, 10, 20, kBlack));   // left of the quad
    EXPECT_TRUE(designPixelNear(img, 30, 44, kBlack));   // above it
}

TEST(RenderBackend, VertexColourTintsAndFadesWithPremultipliedAlpha) {
    PF_REQUIRE_GL(r);
    auto tex = r->createTexture(solidImage(4, 4, kWhite), "white");
    r->beginFrame(32, 32, {32, 32}, {0, 0, 1, 1});
    // Half-opaque yellow tint, premultiplied: (128,128,0,128) over blue.
    Quad tint = rectQuad({0, 0, 16, 32}, {128, 128, 0, 128});
    r->drawQuads(tex.get(), &tint, 1, BlendFunc::premultiplied());
    // A straight-alpha texture is premultiplied on upload: half-transparent red over blue.
    auto halfRed = r->createTexture(solidImage(4, 4, {255, 0, 0, 128}), "half red");
    Quad q = rectQuad({16, 0, 16, 32});
    r->drawQuads(halfRed.get(), &q, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image img = frame(*r);
    // Source plus blue times (1 - 128/255): 128, 128 and 0 + 127, with alpha 128 + 127 = 255.
    EXPECT_TRUE(designPixelNear(img, 8, 16, {128, 128, 127, 255}));
    // The upload turns (255, 0, 0, 128) into (128, 0, 0, 128), as 255 × 128/255 = 128. Without
    // that step red would come out at 255 here, because the blend function adds the source colour
    // unscaled.
    EXPECT_TRUE(designPixelNear(img, 24, 16, {128, 0, 127, 255}));
}

TEST(RenderBackend, CustomBlendFunctions) {
    PF_REQUIRE_GL(r);
    auto white = r->createTexture(solidImage(2, 2, kWhite), "white");
    r->beginFrame(30, 10, {30, 10}, {0.5f, 0.5f, 0.5f, 1});
    Quad add = rectQuad({0, 0, 10, 10}, {64, 0, 0, 255});
    r->drawQuads(white.get(), &add, 1, {gl::ONE, gl::ONE});  // additive: grey + dark red
    Quad mul = rectQuad({10, 0, 10, 10}, {255, 0, 128, 255});
    r->drawQuads(white.get(), &mul, 1, {gl::DST_COLOR, gl::ZERO});  // multiply
    Quad erase = rectQuad({20, 0, 10, 10});
    r->drawQuads(white.get(), &erase, 1, {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});  // erase to nothing
    r->endFrame();
    Image img = frame(*r);
    // The grey background is about 128, so red is 128 + 64 = 192 while green and blue stay put.
    // Alpha would be 510 and is clamped to 255.
    EXPECT_TRUE(designPixelNear(img, 5, 5, {192, 128, 128, 255}));
    // Each channel is source times destination: 255 × 0.5 is about 128, 0 stays 0, and 128 × 0.5
    // is 64.
    EXPECT_TRUE(designPixelNear(img, 15, 5, {128, 0, 64, 255}));
    // The source adds nothing and its alpha of 1 scales the destination by 0, so the background's
    // alpha goes as well as its colour.
    EXPECT_TRUE(designPixelNear(img, 25, 5, {0, 0, 0, 0}));
}

TEST(RenderBackend, NestedClipsIntersectAndScaleToPixels) {
    PF_REQUIRE_GL(r);
    // Design 50x50 shown on 100x100 pixels: clip edges double.
    r->beginFrame(100, 100, {50, 50}, {0, 0, 0, 1});
    r->pushClip({10, 10, 30, 30});
    r->pushClip({20, 0, 30, 50});  // intersects to x 20..40, y 10..40
    Quad q = rectQuad({0, 0, 50, 50}, kRed);
    r->drawQuads(nullptr, &q, 1, BlendFunc::premultiplied());
    r->popClip();
    // Popping the inner clip must bring back the outer one, x and y 10..40, and not remove
    // clipping altogether. This quad tells the two apart, since it would show if no clip were
    // left.
    Quad g = rectQuad({0, 0, 5, 5}, kGreen);  // outside the remaining clip: not drawn
    r->drawQuads(nullptr, &g, 1, BlendFunc::premultiplied());
    r->popClip();
    Quad b = rectQuad({45, 45, 5, 5}, kBlue);  // no clip left
    r->drawQuads(nullptr, &b, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image img = frame(*r);
    // The coordinates here are pixels, twice the design units. Sampling 40 and 79 inside against
    // 39 and 81 outside pins the edges to within a pixel or so.
    EXPECT_TRUE(designPixelNear(img, 40, 20, kRed));   // inside (design 20..40 → pixels 40..80)
    EXPECT_TRUE(designPixelNear(img, 79, 79, kRed));
    EXPECT_TRUE(designPixelNear(img, 39, 50, kBlack));  // left of the inner clip
    EXPECT_TRUE(designPixelNear(img, 50, 81, kBlack));  // above the outer clip
    EXPECT_TRUE(designPixelNear(img, 50, 19, kBlack));  // below the outer clip
    // This pixel lies in the green quad's 0..10 square, so black proves that the outer clip was
    // still in force after the first pop.
    EXPECT_TRUE(designPixelNear(img, 5, 5, kBlack));
    EXPECT_TRUE(designPixelNear(img, 95, 95, kBlue));
}

TEST(RenderBackend, ExactFitStretchesEachAxisOnItsOwn) {
    PF_REQUIRE_GL(r);
    // The frame is 1920 pixels wide, so a narrower offscreen surface couldn't hold it.
    if (GLContext::kOffscreenWidth < 1920) GTEST_SKIP();
    r->beginFrame(1920, 1080, {1024, 768}, {0, 0, 0, 1});
    Quad q = rectQuad({462, 334, 100, 100}, kGreen);  // a square centred in the design
    r->drawQuads(nullptr, &q, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image img = frame(*r);
    ASSERT_EQ(img.width(), 1920);
    ASSERT_EQ(img.height(), 1080);
    // x: 462..562 × 1.875 = 866.25..1053.75; y: 334..434 × 1.40625 = 469.7..610.3 (from the bottom).
    EXPECT_TRUE(designPixelNear(img, 868, 472, kGreen));
    // This corner and the one before it catch a uniform scale. At 1.40625 on both axes the square
    // would span only x 889.7..1030.3, leaving 868 and 1052 black; at 1.875 on both it would reach
    // y 446..634 and colour the samples at 467 and 612.
    EXPECT_TRUE(designPixelNear(img, 1052, 608, kGreen));
    EXPECT_TRUE(designPixelNear(img, 960, 540, kGreen));
    EXPECT_TRUE(designPixelNear(img, 864, 540, kBlack));
    EXPECT_TRUE(designPixelNear(img, 1056, 540, kBlack));
    EXPECT_TRUE(designPixelNear(img, 960, 467, kBlack));
    EXPECT_TRUE(designPixelNear(img, 960, 612, kBlack));
}

TEST(RenderBackend, RenderTargetDrawEraseClearAndReadBack) {
    PF_REQUIRE_GL(r);
    auto target = r->createRenderTarget(40, 20);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->isRenderTarget());
    auto brush = r->createTexture(solidImage(2, 2, kWhite), "brush");

    // No frame has begun yet: a target can be pushed, drawn to and read on its own.
    r->pushTarget(target.get(), {40, 20});
    Image fresh;
    // While a target is pushed, readPixels reads that target, so each read in this test comes
    // before the matching pop.
    ASSERT_TRUE(r->readPixels(fresh));
    EXPECT_TRUE(pixelNear(fresh, 20, 10, kClear));  // a new target is transparent
    r->clear({1, 0, 0, 1});
    Quad top = rectQuad({0, 10, 40, 10}, kBlue);  // upper half blue
    r->drawQuads(brush.get(), &top, 1, BlendFunc::premultiplied());
    Quad hole = rectQuad({30, 0, 10, 20});
    // The brush is opaque, so the strip x 30..40 is multiplied by zero over its full height,
    // through the blue and the red alike.
    r->drawQuads(brush.get(), &hole, 1, {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    r->popTarget();
    ASSERT_EQ(img.width(), 40);
    ASSERT_EQ(img.height(), 20);
    EXPECT_TRUE(img.premultiplied());
    // pixelNear counts rows from the top of the image, unlike designPixelNear. Row 2 is therefore
    // near design y 17, in the blue upper half, and row 17 is near y 2, in the red.
    EXPECT_TRUE(pixelNear(img, 5, 2, kBlue));    // top row first
    EXPECT_TRUE(pixelNear(img, 5, 17, kRed));
    EXPECT_TRUE(pixelNear(img, 35, 5, kClear));  // erased through both halves
    EXPECT_TRUE(pixelNear(img, 35, 15, kClear));

    r->pushTarget(target.get(), {40, 20});
    r->clear({0, 0, 0, 0});
    Image cleared;
    ASSERT_TRUE(r->readPixels(cleared));
    r->popTarget();
    // The same pixel was blue in the earlier read, so this shows both that clear replaces old
    // contents and that a fully transparent colour isn't blended over them.
    EXPECT_TRUE(pixelNear(cleared, 5, 2, kClear));

    // The target drawn on the frame: its first row (design bottom) shows at the bottom when v runs up.
    r->pushTarget(target.get(), {40, 20});
    // Nothing clears the target on this push. It relies on the transparent contents left by the
    // previous one, so only the lower half is opaque.
    Quad bottom = rectQuad({0, 0, 40, 10}, kGreen);
    r->drawQuads(brush.get(), &bottom, 1, BlendFunc::premultiplied());
    r->popTarget();
    r->beginFrame(40, 20, {40, 20}, {0, 0, 0, 1});
    Quad show = rectQuad({0, 0, 40, 20});
    // An uploaded picture has its first row at the top, but a target's first row is its design
    // bottom. Exchanging v between the lower and upper corners on both sides turns the target
    // upright; without it the green would show in the upper half.
    std::swap(show.bl.v, show.tl.v);
    std::swap(show.br.v, show.tr.v);
    r->drawQuads(target.get(), &show, 1, BlendFunc::premultiplied());
    r->endFrame();
    Image shown = frame(*r);
    EXPECT_TRUE(designPixelNear(shown, 20, 3, kGreen));
    // The upper half of the target is transparent, so the frame's black background shows through.
    EXPECT_TRUE(designPixelNear(shown, 20, 16, kBlack));
}

TEST(RenderBackend, TrianglesAndBadMeshes) {
    PF_REQUIRE_GL(r);
    Vertex v[3];
    v[0].x = 0, v[0].y = 0;
    v[1].x = 20, v[1].y = 0;
    v[2].x = 0, v[2].y = 20;
    for (auto& p : v) p.r = 255, p.g = 0, p.b = 0, p.a = 255;
    const uint16_t good[3] = {0, 1, 2};
    // Index 7 is past the three vertices. A mesh with such an index is refused whole, with one log
    // entry, before it can make the driver read outside the vertex array.
    const uint16_t bad[3] = {0, 1, 7};
    r->beginFrame(20, 20, {20, 20}, {0, 0, 0, 1});
    size_t logs = logCount();
    r->drawTriangles(nullptr, v, 3, bad, 3, BlendFunc::premultiplied());
    EXPECT_EQ(logCount(), logs + 1);
    r->drawTriangles(nullptr, v, 3, good, 3, BlendFunc::premultiplied());
    r->endFrame();
    // The refused mesh isn't counted, and refusing it doesn't stop the good one that follows.
    EXPECT_EQ(r->stats().drawCalls, 1u);
    Image img = frame(*r);
    // The slanted edge runs along x + y = 20, so (3, 3) is inside and (16, 16), with a sum of 32,
    // is outside.
    EXPECT_TRUE(designPixelNear(img, 3, 3, kRed));
    EXPECT_TRUE(designPixelNear(img, 16, 16, kBlack));
}

TEST(RenderBackend, ForeignTexturesAndBadTargetsDrawNothing) {
    PF_REQUIRE_GL(r);
    auto other = createNullRenderer();
    // Textures and targets belong to the renderer that made them. These come from the null
    // renderer, so the GL one has nothing it could bind for them.
    auto foreign = other->createTexture(solidImage(2, 2, kWhite), "foreign");
    auto nullTarget = other->createRenderTarget(8, 8);
    r->beginFrame(16, 16, {16, 16}, {0, 0, 0, 1});
    Quad q = rectQuad({0, 0, 16, 16});
    r->drawQuads(foreign.get(), &q, 1, BlendFunc::premultiplied());
    r->pushTarget(nullTarget.get(), {8, 8});  // logged, drawn nowhere, pops cleanly
    r->drawQuads(nullptr, &q, 1, BlendFunc::premultiplied());
    // The refused push still needs its pop, so that callers can pair the two without checking
    // whether the push worked.
    r->popTarget();
    r->endFrame();
    EXPECT_EQ(r->stats().drawCalls, 0u);
    EXPECT_TRUE(designPixelNear(frame(*r), 8, 8, kBlack));
    // Creation reports bad input with a null pointer: an image without pixels, a zero side, or a
    // side too large.
    EXPECT_EQ(r->createTexture(Image(), "empty"), nullptr);
    EXPECT_EQ(r->createRenderTarget(0, 10), nullptr);
    EXPECT_EQ(r->createRenderTarget(100000, 4), nullptr);
}

TEST(RenderBackend, DeviceStateRebuildKeepsDrawing) {
    PF_REQUIRE_GL(r);
    r->invalidateDeviceState();
    // The texture is made after the invalidation, so this covers drawing with new textures and
    // says nothing about those that existed before.
    auto tex = r->createTexture(solidImage(2, 2, kBlue), "after");
    r->beginFrame(8, 8, {8, 8}, {0, 0, 0, 1});
    Quad q = rectQuad({0, 0, 8, 8});
    r->drawQuads(tex.get(), &q, 1, BlendFunc::premultiplied());
    r->endFrame();
    EXPECT_TRUE(designPixelNear(frame(*r), 4, 4, kBlue));
}

TEST(RenderBackend, LiveTextureBytesFollowTextures) {
    PF_REQUIRE_GL(r);
    auto null = createNullRenderer();
    for (Renderer* each : {r.get(), null.get()}) {
        // Counts are compared with a starting value, so textures a renderer may hold for itself
        // don't matter.
        size_t before = each->stats().textureBytes;
        auto a = each->createTexture(solidImage(8, 4, kRed), "a");
        auto t = each->createRenderTarget(16, 16);
        // Four bytes a pixel: 8 × 4 × 4 = 128 for the texture and 16 × 16 × 4 = 1024 for the
        // target, 1152 in all.
        EXPECT_EQ(each->stats().textureBytes, before + 8 * 4 * 4 + 16 * 16 * 4);
        a.reset();
        t.reset();
        // Dropping the last reference must lower the count at once, with no frame in between.
        EXPECT_EQ(each->stats().textureBytes, before);
    }
}
