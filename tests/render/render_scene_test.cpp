// Nodes drawn by the director on the offscreen GLES2 context: sprites with transforms, opacity,
// tint and blend functions; render textures drawn into, erased, shown and saved; screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// Nodes drawn through the director on the GLES2 renderer.
class RenderScene : public GLSceneTest {};

TEST_F(RenderScene, RotatedAndScaledChildLandsWhereItsTransformsSay) {
    Node* parent = Node::create();
    parent->setPosition(50, 50);
    parent->setRotation(90);  // clockwise
    parent->setScale(2);
    parent->addChild(solid(10, 4, kGreen, 10, 0));
    scene_->addChild(parent);
    Image img = drawFrame();
    // (10,0) turns to (0,-10), doubles to (0,-20): centre (50,30); 10×4 becomes 8 wide and 20 tall.
    EXPECT_TRUE(designPixelNear(img, 50, 22, kGreen));
    EXPECT_TRUE(designPixelNear(img, 50, 38, kGreen));
    EXPECT_TRUE(designPixelNear(img, 47, 30, kGreen));
    EXPECT_TRUE(designPixelNear(img, 43, 30, kBlack));
    EXPECT_TRUE(designPixelNear(img, 57, 30, kBlack));
    EXPECT_TRUE(designPixelNear(img, 50, 43, kBlack));
    EXPECT_TRUE(designPixelNear(img, 50, 17, kBlack));
    EXPECT_TRUE(imageNear(img, "rotated-scaled-child"));
}

TEST_F(RenderScene, OpacityTintAndBlendFunctionOfSprites) {
    Sprite* faded = solid(20, 20, kWhite, 15, 50);
    faded->setOpacity(128);
    Sprite* tinted = solid(20, 20, kWhite, 40, 50);
    tinted->setColor({255, 128, 0});
    Sprite* both = solid(20, 20, {0, 0, 255, 255}, 65, 50);
    both->setColor({0, 0, 128});
    both->setOpacity(255);
    Sprite* under = solid(20, 20, {100, 0, 0, 255}, 90, 50);
    Sprite* added = solid(20, 20, {0, 100, 0, 255}, 90, 50);
    added->setBlendFunc({gl::ONE, gl::ONE});
    for (Sprite* s : {faded, tinted, both, under, added}) scene_->addChild(s);
    Image img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 15, 50, {128, 128, 128, 255}));
    EXPECT_TRUE(designPixelNear(img, 40, 50, {255, 128, 0, 255}));
    EXPECT_TRUE(designPixelNear(img, 65, 50, {0, 0, 128, 255}));
    EXPECT_TRUE(designPixelNear(img, 90, 50, {100, 100, 0, 255}));
    EXPECT_TRUE(imageNear(img, "opacity-tint-blend"));
}

TEST_F(RenderScene, RenderTextureDrawThenEraseShownThroughAScaledSprite) {
    RenderTexture* rt = RenderTexture::create(40, 40);
    ASSERT_TRUE(rt->getTexture());
    Sprite* wool = solid(40, 40, kRed, 20, 20);
    wool->retain();
    Sprite* brush = solid(10, 10, kWhite, 20, 20);
    brush->setBlendFunc({gl::ZERO, gl::ONE_MINUS_SRC_ALPHA});
    brush->retain();

    rt->begin();
    wool->visit(renderer(), VisitState{});
    brush->visit(renderer(), VisitState{});  // a hole in the middle
    brush->setPosition(35, 35);
    brush->visit(renderer(), VisitState{});  // and one in the top right corner
    rt->end();
    Image img = rt->newImage();
    ASSERT_EQ(img.width(), 40);
    EXPECT_TRUE(pixelNear(img, 20, 20, kClear));
    EXPECT_TRUE(pixelNear(img, 37, 2, kClear));  // top right: rows run top first
    EXPECT_TRUE(pixelNear(img, 3, 3, kRed));
    EXPECT_TRUE(pixelNear(img, 3, 37, kRed));
    EXPECT_TRUE(pixelNear(img, 37, 37, kRed));

    // Shown on screen centred on the node, the sprite scaled by 2: covers 10..90.
    rt->setPosition(50, 50);
    rt->getSprite()->setScale(2);
    scene_->addChild(rt);
    Image screen = drawFrame();
    EXPECT_TRUE(designPixelNear(screen, 15, 15, kRed));
    EXPECT_TRUE(designPixelNear(screen, 15, 85, kRed));
    EXPECT_TRUE(designPixelNear(screen, 50, 50, kBlack));  // the hole
    EXPECT_TRUE(designPixelNear(screen, 85, 85, kBlack));  // the corner hole, still top right
    EXPECT_TRUE(designPixelNear(screen, 85, 15, kRed));
    EXPECT_TRUE(designPixelNear(screen, 5, 50, kBlack));   // beyond the scaled sprite

    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(pixelNear(rt->newImage(), 3, 3, kClear));
    wool->release();
    brush->release();
}

TEST_F(RenderScene, ScreenshotOfTheRunningSceneLeavesOutAHiddenNode) {
    scene_->addChild(solid(100, 100, kRed, 50, 50));
    Sprite* button = solid(20, 20, kBlue, 80, 80);
    scene_->addChild(button);
    drawFrame();

    // Either visit the running scene, or let the director draw a whole frame into the target.
    for (bool wholeFrame : {false, true}) {
        SCOPED_TRACE(wholeFrame ? "director frame" : "scene visit");
        RenderTexture* shot = RenderTexture::create(100, 100);
        shot->retain();
        button->setVisible(false);
        shot->begin();
        if (wholeFrame)
            Director::instance().drawScene();
        else
            Director::instance().getRunningScene()->visit(renderer(), VisitState{});
        shot->end();
        button->setVisible(true);
        const std::string path = scratchPath("screenshot.png");
        std::filesystem::remove(path);
        ASSERT_TRUE(shot->saveToFile(path, false));
        Image saved = Image::load(path);
        ASSERT_EQ(saved.width(), 100);
        EXPECT_TRUE(pixelNear(saved, 80, 20, kRed));  // where the button is (row 20 from the top)
        EXPECT_TRUE(pixelNear(saved, 10, 90, kRed));

        Image screen = drawFrame();  // the frame itself still shows the button
        EXPECT_TRUE(designPixelNear(screen, 80, 80, kBlue));
        EXPECT_TRUE(designPixelNear(screen, 10, 10, kRed));
        shot->release();
    }
}

TEST_F(RenderScene, DrawCallsOfASceneMatchTheNullRenderer) {
    auto red = renderer().createTexture(solidImage(4, 4, kRed), "red");
    auto blue = renderer().createTexture(solidImage(4, 4, kBlue), "blue");
    // red red blue red(additive) red red  → runs: [red red] [blue] [red add] [red red] = 4
    const std::pair<int, bool> order[] = {{0, false}, {0, false}, {1, false}, {0, true}, {0, false}, {0, false}};
    int z = 0;
    for (auto [tex, add] : order) {
        Sprite* s = Sprite::createWithTexture(tex ? blue : red);
        s->setPosition(float(10 + z * 10), 50);
        if (add) s->setBlendFunc(BlendFunc::additive());
        scene_->addChild(s, z++);
    }
    drawFrame();
    EXPECT_EQ(renderer().stats().drawCalls, 4u);
    EXPECT_EQ(renderer().stats().quads, 6u);
    auto null = createNullRenderer();
    null->beginFrame(100, 100, {100, 100}, {});
    // The null renderer refuses the GLES2 renderer's textures, so re-create the sprites' pictures for it.
    auto nred = null->createTexture(solidImage(4, 4, kRed), "red"), nblue = null->createTexture(solidImage(4, 4, kBlue), "blue");
    for (Node* n : scene_->getChildren()) {
        auto* s = static_cast<Sprite*>(n);
        s->setTexture(s->getTexture() == blue ? nblue : nred);
    }
    scene_->visit(*null, VisitState{});
    null->endFrame();
    EXPECT_EQ(null->stats().drawCalls, 4u);
}

TEST(RenderTextureNull, KeepsItsSizeAndDoesNothing) {
    Director::instance().reset();
    Director::instance().setRenderer(createNullRenderer());
    RenderTexture* rt = RenderTexture::create(64, 32);
    rt->retain();
    ASSERT_TRUE(rt->getTexture());
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(64, 32));
    size_t before = logCount();
    rt->beginWithClear(1, 0, 0, 1);
    rt->drawNode(Sprite::create());
    rt->end();
    EXPECT_FALSE(rt->newImage().isValid());
    EXPECT_FALSE(rt->saveToFile(scratchPath("null.png"), true));
    EXPECT_EQ(logCount(), before);
    rt->release();
    Director::instance().reset();
}

}  // namespace
