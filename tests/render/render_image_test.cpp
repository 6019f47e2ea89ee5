// Pictures on disk: PNG load and save (with and without alpha), premultiplication, and the
// texture cache's sharing, missing files and clean-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// A picture with an opaque, a half-transparent and a fully transparent pixel.
Image sample() {
    // Each pixel has a job: (1, 0) shows rounding at half alpha, (2, 0) hides a colour under zero
    // alpha, and the blue at (0, 1) tells the bottom row from the top one.
    Image img(3, 2);
    img.setPixel(0, 0, 200, 100, 50, 255);
    img.setPixel(1, 0, 200, 100, 50, 128);
    img.setPixel(2, 0, 10, 20, 30, 0);
    img.setPixel(0, 1, 0, 0, 255, 255);
    return img;
}

std::string scratchDir() {
    std::string dir = scratchPath("images");
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(RenderImage, PngRoundTripWithAndWithoutAlpha) {
    const std::string withAlpha = scratchDir() + "/alpha.png", noAlpha = scratchDir() + "/opaque.png";
    Image img = sample();
    ASSERT_TRUE(img.savePNG(withAlpha, true));
    Image back = Image::load(withAlpha);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_FALSE(back.premultiplied());
    // The comparison is exact and includes x = 2, so a straight save must keep the colour 10, 20,
    // 30 even though its alpha is 0.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, 0), img.pixel(x, 0)) << x;
    EXPECT_TRUE(pixelNear(back, 0, 1, kBlue, 0));

    // Premultiplied pixels (a framebuffer read-back) are written straight, and as seen over black without alpha.
    Image pm = sample();
    pm.premultiply();
    // Each channel is scaled by alpha / 255: 200 × 128 / 255 is about 100, and 100 and 50 become
    // about 50 and 25.
    EXPECT_TRUE(pixelNear(pm, 1, 0, {100, 50, 25, 128}, 1));
    ASSERT_TRUE(pm.savePNG(withAlpha, true));
    // Saving divides the alpha out again: 100 × 255 / 128 is about 199, not 200, hence the wider
    // tolerance.
    EXPECT_TRUE(pixelNear(Image::load(withAlpha), 1, 0, {200, 100, 50, 128}, 2));
    ASSERT_TRUE(pm.savePNG(noAlpha, false));
    Image opaque = Image::load(noAlpha);
    EXPECT_TRUE(pixelNear(opaque, 1, 0, {100, 50, 25, 255}, 1));
    EXPECT_TRUE(pixelNear(opaque, 2, 0, {0, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(opaque, 0, 0, {200, 100, 50, 255}, 0));
}

TEST(RenderImage, PremultiplyUnpremultiplyAndFlip) {
    Image img = sample();
    img.premultiply();
    img.premultiply();  // once only
    // A second multiplication would have brought red down to about 50, far outside the tolerance
    // of 1.
    EXPECT_TRUE(pixelNear(img, 1, 0, {100, 50, 25, 128}, 1));
    img.unpremultiply();
    EXPECT_TRUE(pixelNear(img, 1, 0, {200, 100, 50, 128}, 2));
    EXPECT_TRUE(pixelNear(img, 0, 0, {200, 100, 50, 255}, 0));
    img.flipVertical();
    EXPECT_TRUE(pixelNear(img, 0, 0, kBlue, 0));
    // Reading just past either side of the 3-pixel row yields 0 instead of a neighbouring pixel.
    EXPECT_EQ(img.pixel(-1, 0), 0u);
    EXPECT_EQ(img.pixel(3, 0), 0u);
}

TEST(RenderImage, MissingOrBrokenFilesGiveEmptyImagesAndOneLine) {
    const std::string junk = scratchDir() + "/junk.png";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load below.
    std::ofstream(junk) << "not a picture at all";
    for (const std::string& path : {scratchDir() + "/nope.png", junk}) {
        size_t before = logCount();
        Image img = Image::load(path);
        EXPECT_FALSE(img.isValid()) << path;
        EXPECT_EQ(logCount(), before + 1) << path;
    }
    size_t before = logCount();
    EXPECT_FALSE(Image().savePNG(scratchDir() + "/empty.png", true));
    EXPECT_FALSE(sample().savePNG("/nonexistent-dir/x.png", true));
    // One line for the empty image and one for the folder that does not exist.
    EXPECT_EQ(logCount(), before + 2);
}

TEST(RenderTextureCache, LoadsOnceSharesAndDropsWhatNobodyHolds) {
    const std::string dir = scratchDir();
    ASSERT_TRUE(solidImage(4, 2, kRed).savePNG(dir + "/cache_a.png", true));
    ASSERT_TRUE(solidImage(2, 2, kGreen).savePNG(dir + "/cache_b.png", true));
    std::ofstream(dir + "/cache_junk.png") << "garbage";
    auto saved = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({dir + "/"});

    // The null renderer lets the cache be tested without a GL context.
    auto null = createNullRenderer();
    TextureCache cache(null.get());
    auto a = cache.addImage("cache_a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), Size(4, 2));
    EXPECT_EQ(cache.addImage("cache_a.png"), a);
    auto b = cache.addImage("cache_b.png");
    EXPECT_EQ(cache.textureCount(), 2u);
    // Four bytes per pixel: 4 × 2 × 4 = 32 for the first picture and 2 × 2 × 4 = 16 for the
    // second, 48 in all.
    EXPECT_EQ(cache.bytes(), size_t(4 * 2 * 4 + 2 * 2 * 4));
    EXPECT_EQ(cache.getTexture("cache_b.png"), b);
    EXPECT_EQ(cache.getTexture("cache_c.png"), nullptr);

    for (const char* bad : {"cache_missing.png", "cache_junk.png"}) {
        size_t before = logCount();
        EXPECT_EQ(cache.addImage(bad), nullptr);
        EXPECT_EQ(cache.addImage(bad), nullptr);
        EXPECT_EQ(logCount(), before + 1) << bad;  // once per name
    }

    // This gives up the test's own hold on the second texture, leaving it to the cache alone,
    // while the first is still held through a and so survives the clean-up.
    b.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureCount(), 1u);
    EXPECT_EQ(cache.getTexture("cache_a.png"), a);
    // Unlike the clean-up above, this also drops entries that are still held elsewhere.
    cache.removeAll();
    EXPECT_EQ(cache.textureCount(), 0u);
    EXPECT_EQ(a->width(), 4);  // a holder keeps its texture
    FileUtils::instance().setSearchPaths(saved);
}
