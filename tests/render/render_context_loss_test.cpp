// A re-created drawing surface: when the old context survived, everything keeps drawing (render
// targets keep their pixels); when it was lost, cached pictures and labels come back from their
// files and text, and render targets come back blank but drawable.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

// What losing the context does to our objects: every GL name is gone.
void forgetEveryGlObject() {
    // Textures, framebuffers, buffers and programs are numbered separately, so one n can name an
    // object of each kind and is tried against all four. The glIs checks skip numbers that are not
    // in use.
    for (GLuint n = 1; n < 4096; ++n) {
        if (glIsTexture(n)) glDeleteTextures(1, &n);
        if (glIsFramebuffer(n)) glDeleteFramebuffers(1, &n);
        if (glIsBuffer(n)) glDeleteBuffers(1, &n);
        if (glIsProgram(n)) glDeleteProgram(n);
    }
}

// The three objects are laid out apart in a 100×100 design, so each probed pixel belongs to one of
// them: the red picture spans x 10..30, y 70..90, the target x 10..50, y 5..45, and the label sits
// around (70, 80).
class ContextLoss : public ::testing::Test {
protected:
    void SetUp() override {
        if (!directorOnGL(100, 100)) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        dir_ = scratchPath("context-loss");
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(solidImage(20, 20, {255, 0, 0, 255}).savePNG(dir_ + "/red.png", true));
        saved_ = FileUtils::instance().searchPaths();
        // The bare name "red.png" resolves through this path, which has to stay set during the
        // test because a lost picture is read from its file again.
        FileUtils::instance().setSearchPaths({dir_ + "/"});

        Scene* scene = Scene::create();
        Director::instance().runWithScene(scene);
        auto* red = Sprite::create("red.png");
        red->setPosition(20, 80);
        scene->addChild(red);
        label_ = Label::createWithTTF("Hi", "arial", 30);
        label_->setTextColor({0, 255, 0, 255});
        label_->setPosition(70, 80);
        scene->addChild(label_);
        target_ = RenderTexture::create(40, 40);
        target_->setPosition(30, 25);
        scene->addChild(target_);
        paintTarget({0, 0, 255, 255});
    }
    void TearDown() override {
        FileUtils::instance().setSearchPaths(saved_);
        Director::instance().reset();
    }

    // Fills the render target with a blue square drawn through it.
    void paintTarget(Color4B c) {
        // Each call makes a new texture from memory, so painting after a loss does not depend on
        // an older square having been restored.
        auto* square = Sprite::createWithTexture(
            Director::instance().getRenderer().createTexture(solidImage(40, 40, c), "square"));
        // With its anchor at the bottom left corner and its position left at the origin, the 40×40
        // square fills the 40×40 target exactly.
        square->setAnchorPoint({0, 0});
        square->retain();
        target_->beginWithClear(0, 0, 0, 0);
        square->visit(Director::instance().getRenderer(), VisitState{});
        target_->end();
        square->release();
    }
    Image frame() {
        Director::instance().drawScene();
        Image img;
        Director::instance().getRenderer().readPixels(img);
        return img;
    }
    // Rows 5..34 from the top are design heights 94 down to 65, around the label's centre at 80.
    // One strongly green pixel is enough, so the check does not depend on exact glyph shapes.
    bool labelInked(const Image& img) {
        for (int y = 5; y < 35; ++y)
            for (int x = 55; x < 90; ++x)
                if (((img.pixel(x, y) >> 16) & 0xff) > 128) return true;  // green text
        return false;
    }

    std::string dir_;
    std::vector<std::string> saved_;
    Label* label_ = nullptr;
    RenderTexture* target_ = nullptr;
};

TEST_F(ContextLoss, ASurvivingContextKeepsEverythingDrawingAndDrawable) {
    Director::instance().restoreDeviceState();
    Image img = frame();
    EXPECT_TRUE(designPixelNear(img, 20, 80, {255, 0, 0, 255}));
    EXPECT_TRUE(labelInked(img));
    EXPECT_TRUE(designPixelNear(img, 30, 25, {0, 0, 255, 255})) << "the target keeps its pixels";
    size_t logged = logCount();
    // Yellow differs from the blue painted in SetUp, so the last check passes only if this second
    // painting reached the target.
    paintTarget({255, 255, 0, 255});
    EXPECT_EQ(logCount(), logged) << "the target is still drawable";
    EXPECT_TRUE(designPixelNear(frame(), 30, 25, {255, 255, 0, 255}));
}

TEST_F(ContextLoss, ALostContextGetsPicturesAndTextBackAndBlankDrawableTargets) {
    forgetEveryGlObject();
    Director::instance().restoreDeviceState();
    Image img = frame();
    EXPECT_TRUE(designPixelNear(img, 20, 80, {255, 0, 0, 255})) << "the picture came back from its file";
    EXPECT_TRUE(labelInked(img)) << "the label came back from its text";
    // An empty target lets the frame's black clear colour show, while surviving blue pixels would
    // fail here.
    EXPECT_TRUE(designPixelNear(img, 30, 25, {0, 0, 0, 255})) << "the target came back blank";
    size_t logged = logCount();
    paintTarget({255, 255, 0, 255});
    EXPECT_EQ(logCount(), logged);
    EXPECT_TRUE(designPixelNear(frame(), 30, 25, {255, 255, 0, 255}));
}

// The file changed on disk while the context was away: what comes back is drawn from the new pixels,
// not skipped where the old picture was clear.
TEST_F(ContextLoss, APictureChangedOnDiskComesBackAsItIsNow) {
    ASSERT_TRUE(solidImage(80, 80, {0, 0, 0, 0}).savePNG(dir_ + "/glass.png", true));
    auto* glass = Sprite::create("glass.png");
    ASSERT_TRUE(glass);
    glass->setPosition(50, 50);
    Director::instance().getRunningScene()->addChild(glass, 10);
    Director::instance().getTextureCache().finishLoading();
    frame();
    ASSERT_TRUE(solidImage(80, 80, {0, 200, 0, 255}).savePNG(dir_ + "/glass.png", true));
    forgetEveryGlObject();
    Director::instance().restoreDeviceState();
    EXPECT_TRUE(designPixelNear(frame(), 50, 50, {0, 200, 0, 255}));
}

}  // namespace
