// Pictures on atlas pages reached by their own names, pictures loading in the background, the
// cache letting go of what no node holds down to its budget, and sprites outside the view.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"
#include "support/log_capture.h"

using namespace engine;
using namespace rtest;

namespace {

namespace fs = std::filesystem;

// A folder of assets: one good page holding "red.png" and "blue.png" side by side, a page whose
// image is damaged holding "lost.png", loose pictures of three sizes and a damaged loose one.
std::string pageFolder() {
    static const std::string dir = [] {
        // One folder per process: the cases run as parallel processes, each writing its files.
        std::string d = std::string(PF_BINARY_DIR) + "/texture_pages_" + std::to_string(getpid());
        fs::create_directories(d + "/atlas");
        Image page(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) x < 8 ? page.setPixel(x, y, 255, 0, 0, 255) : page.setPixel(x, y, 0, 0, 255, 255);
        page.savePNG(d + "/atlas/good-0.png", true);
        std::ofstream(d + "/atlas/good-0.atlas") << "atlas/good-0.png\nsize: 16,8\nred.png\n  xy: 0, 0\n  size: 8, 8\n"
                                                    "blue.png\n  xy: 8, 0\n  size: 8, 8\n";
        std::ofstream(d + "/atlas/broken-0.atlas") << "atlas/broken-0.png\nsize: 16,8\nlost.png\n  xy: 0, 0\n  size: 8, 8\n";
        std::ofstream(d + "/atlas/pages.txt") << "atlas/good-0.atlas\natlas/broken-0.atlas\n";
        for (int n : {2, 4, 8}) solidImage(n, n, kGreen).savePNG(d + "/green" + std::to_string(n) + ".png", true);
        // Listed as opaque: a red frame and a green file that are, and a picture with a hole that is not.
        Image holey = solidImage(8, 8, kGreen);
        holey.setPixel(3, 3, 0, 0, 0, 0);
        holey.savePNG(d + "/holey.png", true);
        std::ofstream(d + "/opaque.txt") << "red.png\ngreen8.png\nholey.png\n";
        // Whole headers, damaged pixel data: the size reads, the decode fails.
        for (const char* bad : {"/atlas/broken-0.png", "/damaged.png"}) {
            std::string png;
            solidImage(16, 8, kWhite).savePNG(d + bad, true);
            std::ifstream in(d + bad, std::ios::binary);
            png.assign(std::istreambuf_iterator<char>(in), {});
            for (size_t i = 40; i < png.size(); ++i) png[i] = char(0x5a);
            std::ofstream(d + bad, std::ios::binary) << png;
        }
        return d;
    }();
    return dir;
}

class Pages : public GLSceneTest {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        if (IsSkipped()) return;
        saved_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({pageFolder()});
    }
    void TearDown() override {
        GLSceneTest::TearDown();
        FileUtils::instance().setSearchPaths(saved_);
    }
    TextureCache& cache() { return Director::instance().getTextureCache(); }
    Sprite* place(const std::string& file, float x, float y, float scale) {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        s->setScale(scale);
        scene_->addChild(s);
        return s;
    }
    // Frames until the loader has brought in everything (a few seconds at most).
    void waitForLoader() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (cache().loadingCount() > 0 && std::chrono::steady_clock::now() < until) {
            drawFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::vector<std::string> saved_;
};

TEST_F(Pages, PicturesOnOnePageKeepTheirNamesSizesAndPixelsAndDrawInOneCall) {
    Sprite* red = place("red.png", 25, 50, 5);
    Sprite* blue = place("blue.png", 75, 50, 5);
    ASSERT_TRUE(red->isValid() && blue->isValid());
    EXPECT_EQ(red->getContentSize(), Size(8, 8));
    EXPECT_EQ(blue->getImageFile(), "blue.png");
    EXPECT_EQ(blue->getTexture()->name(), "blue.png");
    EXPECT_EQ(red->getTexture()->page(), blue->getTexture()->page());
    EXPECT_EQ(cache().bytes(), size_t(16 * 8 * 4));  // the page, once
    Image img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 25, 50, kRed));
    EXPECT_TRUE(designPixelNear(img, 75, 50, kBlue));
    EXPECT_EQ(renderer().stats().drawCalls, 1u);
    // Changing the picture by name finds the other frame; a sub-rectangle is one of the frame's own.
    red->setTexture("blue.png");
    auto* corner = Sprite::create("blue.png", Rect(0, 0, 4, 4));
    corner->setPosition(50, 15);
    corner->setScale(4);
    scene_->addChild(corner);
    img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 25, 50, kBlue));
    EXPECT_TRUE(designPixelNear(img, 50, 15, kBlue));
}

// The list says which pictures may draw without blending; the cache believes it only where the
// pixels agree, whether the picture loads at once or in the background.
TEST_F(Pages, PicturesListedOpaqueAreSoOnlyWhenTheirPixelsAgree) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "at once");
        cache().removeAll();
        cache().setBackgroundLoading(background);
        Sprite* red = place("red.png", 25, 50, 7);
        Sprite* blue = place("blue.png", 85, 50, 1);
        Sprite* green = place("green8.png", 50, 20, 1);
        Sprite* holey = place("holey.png", 50, 50, 12.5f);  // covers the whole frame, the hole at (40..50, 50..60)
        waitForLoader();
        EXPECT_TRUE(red->getTexture()->isOpaque());
        EXPECT_FALSE(blue->getTexture()->isOpaque());  // not listed
        EXPECT_TRUE(green->getTexture()->isOpaque());
        EXPECT_FALSE(holey->getTexture()->isOpaque());  // listed, but wrongly
        EXPECT_FALSE(red->getTexture()->page()->isOpaque());
        // The hole shows what is under it: the wrong listing draws blended.
        Image img = drawFrame();
        EXPECT_TRUE(designPixelNear(img, 30, 60, kGreen, 8));
        EXPECT_TRUE(designPixelNear(img, 44, 55, kRed, 40)) << "the hole, over the red frame";
        scene_->removeAllChildren();
    }
    cache().setBackgroundLoading(false);
}

TEST_F(Pages, AnUnreadablePageDrawsNothingForItsPicturesAndSaysSoOnce) {
    LogCapture log;
    Sprite* lost = place("lost.png", 50, 50, 5);
    place("lost.png", 20, 20, 1);
    EXPECT_FALSE(lost->isValid());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("broken-0.png"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(designPixelNear(drawFrame(), 50, 50, kBlack));
}

TEST_F(Pages, InTheBackgroundAPictureHasItsSizeAtOnceAndItsPixelsWithinFrames) {
    cache().setBackgroundLoading(true);
    LogCapture log;
    Sprite* green = place("green8.png", 30, 50, 5);
    Sprite* damaged = place("damaged.png", 75, 50, 2);
    Sprite* blue = place("blue.png", 75, 20, 2);
    EXPECT_EQ(green->getContentSize(), Size(8, 8));
    EXPECT_EQ(damaged->getContentSize(), Size(16, 8));
    EXPECT_EQ(blue->getContentSize(), Size(8, 8));
    waitForLoader();
    EXPECT_EQ(cache().loadingCount(), 0u);
    Image img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 30, 50, kGreen));
    EXPECT_TRUE(designPixelNear(img, 75, 20, kBlue));
    // The damaged picture keeps its place and size, draws nothing and is named once.
    EXPECT_TRUE(designPixelNear(img, 75, 50, kBlack));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged.png"), std::string::npos) << log.lines[0];
    // Let go and asked for again (a later screen), it is neither decoded nor named again.
    damaged->removeFromParent();
    drawFrame();
    cache().removeUnusedTextures();
    ASSERT_EQ(cache().getTexture("damaged.png"), nullptr) << "let go";
    place("damaged.png", 75, 50, 2);
    waitForLoader();
    EXPECT_TRUE(designPixelNear(drawFrame(), 75, 50, kBlack));
    EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
}

TEST_F(Pages, PicturesOfAScreenLeftBeforeTheyLoadedAreLetGo) {
    cache().setBackgroundLoading(true);
    // No room for unheld pictures: the loader thread may finish a picture before the frame that
    // leaves the screen, and a finished one would rightly be kept within the budget.
    cache().setUnusedBudget(0);
    auto* next = Scene::create();
    scene_->addChild(Sprite::create("green4.png"));
    scene_->addChild(Sprite::create("red.png"));
    Director::instance().replaceScene(next);
    Director::instance().mainLoop(1.0f / 60);
    EXPECT_EQ(cache().loadingCount(), 0u);
    EXPECT_EQ(cache().textureCount(), 0u);
    EXPECT_EQ(cache().getTexture("green4.png"), nullptr);
    cache().setUnusedBudget(TextureCache::kDefaultUnusedBudget);
}

TEST_F(Pages, DrawingIntoARenderTextureBringsInWhatIsStillLoading) {
    cache().setBackgroundLoading(true);
    Sprite* green = Sprite::create("green8.png");
    green->setPosition(4, 4);
    auto* rt = RenderTexture::create(8, 8);
    rt->retain();
    rt->drawNode(green);
    Image img = rt->newImage();
    EXPECT_TRUE(pixelNear(img, 4, 4, kGreen));
    rt->release();
}

// What no node holds is kept, most recently used first, while it fits the budget.
TEST(TextureBudget, UnheldPicturesGoLeastRecentlyUsedFirstAndHeldOnesStay) {
    auto saved = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({pageFolder()});
    auto null = createNullRenderer();
    TextureCache cache(null.get());
    const size_t small = 2 * 2 * 4, middle = 4 * 4 * 4, large = 8 * 8 * 4;
    struct Case {
        size_t budget;
        bool small, middle, large;
    };
    for (Case c : {Case{small + middle, true, true, false}, Case{middle, true, false, false}, Case{0, false, false, false},
                   Case{small + middle + large, true, true, true}}) {
        cache.removeAll();
        auto held = cache.addImage("blue.png");
        for (const char* f : {"green2.png", "green8.png", "green4.png"}) cache.addImage(f);
        cache.addImage("green2.png");  // used again: the most recent
        cache.setUnusedBudget(c.budget);
        cache.releaseUnused();
        EXPECT_EQ(cache.getTexture("green2.png") != nullptr, c.small) << c.budget;
        EXPECT_EQ(cache.getTexture("green4.png") != nullptr, c.middle) << c.budget;
        EXPECT_EQ(cache.getTexture("green8.png") != nullptr, c.large) << c.budget;
        EXPECT_EQ(cache.getTexture("blue.png"), held) << c.budget;
    }
    FileUtils::instance().setSearchPaths(saved);
}

// The screen every activity returns to keeps its pictures over a newer screen seen once.
TEST(TextureBudget, PicturesOfTheScreenVisitedMostStayOverNewerOnes) {
    auto saved = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({pageFolder()});
    auto null = createNullRenderer();
    TextureCache cache(null.get());
    cache.setUnusedBudget(1u << 20);
    // The map: held at two scene changes, free in between.
    auto map = cache.addImage("green8.png");
    cache.releaseUnused();
    map.reset();
    cache.releaseUnused();
    map = cache.addImage("green8.png");
    cache.releaseUnused();
    map.reset();
    // An activity, seen once, after the map.
    auto activity = cache.addImage("green4.png");
    cache.releaseUnused();
    activity.reset();
    cache.setUnusedBudget(8 * 8 * 4);  // room for one of them
    cache.releaseUnused();
    EXPECT_NE(cache.getTexture("green8.png"), nullptr) << "the map went although it comes back most";
    EXPECT_EQ(cache.getTexture("green4.png"), nullptr);
    FileUtils::instance().setSearchPaths(saved);
}

TEST(Culling, SpritesWhollyOutsideTheViewAreNotSubmitted) {
    Director& d = Director::instance();
    d.reset();
    d.setRenderer(createNullRenderer());
    auto* scene = Scene::create();
    auto tex = d.getRenderer().createTexture(solidImage(10, 10, kWhite), "square");
    const Vec2 places[] = {{512, 384}, {-4, 384}, {1026, 760}, {-20, 384}, {512, 800}, {100000, 100000}};
    for (Vec2 p : places) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(p);
        scene->addChild(s);
    }
    d.runWithScene(scene);
    d.mainLoop(1.0f / 60);
    // In view, or overlapping an edge, it is drawn; wholly past an edge, it is not.
    EXPECT_EQ(d.getRenderer().stats().quads, 3u);
    EXPECT_EQ(d.getRenderer().stats().culled, 3u);
    d.reset();
}

}  // namespace
