// Skeletons, particles, progress timers, scroll views and the radial transition drawn by the
// director on the offscreen GLES2 context, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>


#include "engine/director/Director.h"
#include "engine/director/TransitionRadial.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "render_test_util.h"
#include "support/test_data.h"

using namespace engine;
using namespace rtest;

namespace {

// The GL scene with the skeleton fixtures on the search path.
class MediaRender : public GLSceneTest {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        if (IsSkipped()) return;
        useTestData("skeleton");
        SkeletonData::clearCache();
    }
};

TEST_F(MediaRender, SkeletonDrawsItsRegionsTheRightWayUpWithNodeOpacity) {
    auto* s = SkeletonAnimation::createWithFile("rig.json", "rig.atlas", 1);
    ASSERT_TRUE(s->isValid());
    s->setPosition(50, 40);
    scene_->addChild(s);
    Image img = drawFrame();
    // The body is the page's top-left (red) region, 20×20 round the root.
    EXPECT_TRUE(designPixelNear(img, 50, 40, kRed));
    EXPECT_TRUE(designPixelNear(img, 42, 32, kRed));
    EXPECT_TRUE(designPixelNear(img, 50, 55, kBlack));
    // The eye rides on the hand bone at (10, 25) from the root: the top-right (green) region.
    EXPECT_TRUE(designPixelNear(img, 60, 65, kGreen));
    EXPECT_TRUE(imageNear(img, "skeleton-at-rest"));

    s->setAnimation(0, "blink", false);
    drawFrame(0.25f);
    img = drawFrame(0.375f);  // 0.625 s in: the closed eye, the page's bottom-left (blue)
    // The slot colour has faded to 0.375 alpha and 0.375 blue: 255 × 0.375 × 0.375 over black.
    EXPECT_TRUE(designPixelNear(img, 60, 65, Color4B{0, 0, 36, 255}, 4));

    s->setOpacity(128);
    img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 50, 40, Color4B{128, 0, 0, 255}, 4));
}

TEST_F(MediaRender, ParticlesDrawAsSquaresRoundTheirPlace) {
    ParticleConfig c;
    c.maxParticles = 1;
    c.emissionRate = 10;
    c.life = 100;
    c.startSize = 10;
    c.endColor = {1, 1, 1, 1};
    auto* ps = ParticleSystem::createWithConfig(c, "square");
    ps->setPosition(30, 30);
    scene_->addChild(ps);
    drawFrame(0);
    Image img = drawFrame(0.2f);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    EXPECT_TRUE(designPixelNear(img, 30, 30, kWhite));
    EXPECT_TRUE(designPixelNear(img, 27, 33, kWhite));
    EXPECT_TRUE(designPixelNear(img, 37, 30, kBlack));

    ps->setEndSize(10);
    ps->setColor({255, 0, 0});
    img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 30, 30, kRed));
}

TEST_F(MediaRender, ProgressBarAndRadialShowTheirPercentage) {
    auto* bar = ProgressTimer::create(solid(100, 20, kWhite, 0, 0));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    bar->setPosition(50, 80);
    scene_->addChild(bar);

    auto* pie = ProgressTimer::create(solid(60, 60, kWhite, 0, 0));
    pie->setType(ProgressTimer::Type::Radial);
    pie->setPercentage(25);
    pie->setPosition(50, 35);
    pie->setColor({5, 255, 5});  // the hen's tint
    scene_->addChild(pie);

    Image img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 10, 80, kWhite));
    EXPECT_TRUE(designPixelNear(img, 28, 75, kWhite));
    EXPECT_TRUE(designPixelNear(img, 32, 80, kBlack));
    EXPECT_TRUE(designPixelNear(img, 90, 85, kBlack));
    // A quarter: from twelve o'clock to three, the top-right quarter of the square.
    EXPECT_TRUE(designPixelNear(img, 65, 50, Color4B{5, 255, 5, 255}));
    EXPECT_TRUE(designPixelNear(img, 35, 50, kBlack));
    EXPECT_TRUE(designPixelNear(img, 65, 20, kBlack));
    EXPECT_TRUE(imageNear(img, "progress-bar-and-quarter"));

    bar->setPercentage(0);
    pie->setPercentage(100);
    img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 10, 80, kBlack));
    EXPECT_TRUE(designPixelNear(img, 35, 20, Color4B{5, 255, 5, 255}));
}

TEST_F(MediaRender, ScrollViewClipsItsContentToTheWindow) {
    auto* sv = ScrollView::create({40, 40});
    sv->setContentSize({40, 200});
    sv->setPosition(30, 30);
    Sprite* tall = solid(40, 200, kGreen, 20, 100);
    sv->getContainer()->addChild(tall);
    scene_->addChild(sv);
    sv->setContentOffset({0, -80});
    Image img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 50, 50, kGreen));
    EXPECT_TRUE(designPixelNear(img, 31, 31, kGreen));
    EXPECT_TRUE(designPixelNear(img, 50, 75, kBlack));  // content above the window
    EXPECT_TRUE(designPixelNear(img, 50, 25, kBlack));  // and below it
    sv->setClippingToBounds(false);
    img = drawFrame();
    EXPECT_TRUE(designPixelNear(img, 50, 75, kGreen));
}

TEST_F(MediaRender, RadialTransitionSweepsClockwiseFromTwelve) {
    Sprite* old = solid(100, 100, kRed, 50, 50);
    scene_->addChild(old);
    auto* next = Scene::create();
    next->addChild(solid(100, 100, kBlue, 50, 50));
    Director::instance().replaceScene(TransitionRadial::create(1.0f, next));
    drawFrame(0);
    // The outgoing scene was captured on the first frame: what it does afterwards is not drawn.
    old->setVisible(false);
    Image img;
    for (int i = 0; i < 30; ++i) img = drawFrame();  // half way
    ASSERT_TRUE(Director::instance().isInTransition());
    EXPECT_TRUE(designPixelNear(img, 75, 75, kBlue));  // swept: 1:30
    EXPECT_TRUE(designPixelNear(img, 75, 25, kBlue));  // 4:30
    EXPECT_TRUE(designPixelNear(img, 25, 25, kRed));   // 7:30, still the old scene
    EXPECT_TRUE(designPixelNear(img, 25, 75, kRed));   // 10:30
    for (int i = 0; i < 32; ++i) img = drawFrame();
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_TRUE(designPixelNear(img, 25, 75, kBlue));
}

// The frame that captures the outgoing scene draws it again rather than wait for the still: the
// picture is the one the still gives a moment later, byte for byte.
TEST_F(MediaRender, RadialTransitionCaptureFrameIsTheStillsPicture) {
    Director::instance().setClearColor({0.3f, 0.5f, 0.7f, 1});
    scene_->addChild(solid(60, 40, {255, 0, 0, 160}, 40, 60));
    Sprite* turned = solid(30, 30, kGreen, 70, 30);
    turned->setRotation(30);
    scene_->addChild(turned);
    auto* next = Scene::create();
    next->addChild(solid(100, 100, kBlue, 50, 50));
    Director::instance().replaceScene(TransitionRadial::create(1.0f, next));
    Image captureFrame = drawFrame(0);
    renderer().requestFullRedraw();
    Director::instance().drawScene();
    Image fromStill;
    ASSERT_TRUE(renderer().readPixels(fromStill));
    EXPECT_TRUE(designPixelNear(captureFrame, 5, 5, kBlack));  // the still is opaque black where nothing was
    ASSERT_EQ(captureFrame.width(), fromStill.width());
    EXPECT_EQ(0, std::memcmp(captureFrame.data(), fromStill.data(), size_t(fromStill.width()) * fromStill.height() * 4));
    Director::instance().setClearColor({0, 0, 0, 1});
}

}  // namespace
