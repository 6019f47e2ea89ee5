// The generated characters drawn by the engine on the offscreen GLES2 context: each covers the
// screen where its setup pose says, its parts show their own colours the right way up (boots at
// the feet, the red hood on the tractor), and a sheet of frames of every animation is written to
// <build>/skeleton-frames/<Name>.png for looking at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "render/render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {
namespace fs = std::filesystem;

constexpr int kW = 1024, kH = 768;
constexpr Color4B kSky{191, 224, 191, 255};

// A point of the character (skeleton units, setup pose) and the colour painted there.
struct Probe {
    float x, y;
    uint32_t rgb;
    const char* what;
};
struct Sample {
    const char* name;
    std::vector<Probe> probes;
};
const Sample kSamples[] = {
    {"Girl_1", {{-18, 32, 0x4a7bd0, "blue boots"}, {48, 118, 0xe8403a, "red dress"}}},
    {"Girl_2", {{-18, 32, 0xe8403a, "red boots"}, {48, 118, 0x3d8bff, "blue dress"}}},
    {"Girl_3", {{-18, 32, 0xf3c623, "yellow boots"}, {48, 118, 0x45b649, "green dress"}}},
    {"Girl_4", {{-18, 32, 0x3fbf9f, "teal boots"}, {48, 118, 0xa25bd6, "purple dress"}}},
    {"Horse", {{120, 400, 0xc27a3e, "brown coat"}}},
    {"WhiteSheep", {{-200, 300, 0xfbe3c8, "cream face"}}},
    {"Little_hen", {}},
    {"Hen_Exp", {{120, 120, 0xfffdf6, "white feathers"}}},
    {"Cow_Front_Exp", {{-80, 80, 0xfffdf8, "white leg"}}},
    {"duck", {{-20, 50, 0xffd93b, "yellow body"}}},
    {"red tractor farmer", {{200, 300, 0xe53326, "red hood"}}},
    {"Sun", {{40, -60, 0xffd83a, "yellow face"}}},
};

class SkeletonRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!directorOnGL(kW, kH)) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        Director& d = Director::instance();
        d.setClearColor({kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1});
        auto& fu = FileUtils::instance();
        std::string dir = PF_ASSETS_DIR;
        if (std::find(fu.searchPaths().begin(), fu.searchPaths().end(), dir) == fu.searchPaths().end())
            fu.addSearchPath(dir);
        scene_ = Scene::create();
        d.runWithScene(scene_);
        Director::instance().mainLoop(0);
    }
    void TearDown() override {
        Director::instance().reset();
        Director::instance().setRenderer(createNullRenderer());
    }
    Image frame(float dt = 0) {
        Director::instance().mainLoop(dt);
        Image img;
        EXPECT_TRUE(Director::instance().getRenderer().readPixels(img));
        return img;
    }
    // The character about 500 points tall, standing at (512, 140) (the sun centred on the screen).
    SkeletonAnimation* place(const std::string& name, float& scale, Vec2& at) {
        auto* s = SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1);
        if (!s->isValid()) return nullptr;
        scale = 500.0f / std::max(s->getSkeletonData()->width, s->getSkeletonData()->height);
        at = name == "Sun" ? Vec2{512, 384} : Vec2{512, 140};
        s->setScale(scale);
        s->setPosition(at.x, at.y);
        s->setToSetupPose();
        scene_->addChild(s);
        return s;
    }
    static bool isSky(Color4B c) {
        return std::abs(c.r - kSky.r) < 12 && std::abs(c.g - kSky.g) < 12 && std::abs(c.b - kSky.b) < 12;
    }
    // Bounds of everything that is not sky, in design points (y up).
    static Rect drawnBounds(const Image& img) {
        int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!isSky(px(img, x, y))) {
                    x0 = std::min(x0, x); x1 = std::max(x1, x);
                    y0 = std::min(y0, y); y1 = std::max(y1, y);
                }
        if (x1 < 0) return {};
        return Rect(float(x0), float(img.height() - 1 - y1), float(x1 - x0 + 1), float(y1 - y0 + 1));
    }
    // Bounds of the setup pose's pictures in the node's space.
    static Rect setupBounds(SkeletonAnimation& s) {
        s.updateWorldTransform();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& slot : s.getSkeletonData()->slots) {
            if (slot.attachment < 0) continue;
            for (const Vec2& c : slot.attachments[slot.attachment].corners) {
                Vec2 p = s.getBones()[slot.bone].getWorldTransform().apply(c);
                x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
            }
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    Scene* scene_ = nullptr;
};

TEST_F(SkeletonRender, EachCharacterCoversItsPlaceInItsOwnColours) {
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        float k;
        Vec2 at;
        SkeletonAnimation* s = place(sample.name, k, at);
        ASSERT_NE(s, nullptr) << "does not load";
        Image img = frame();
        Rect want = setupBounds(*s), got = drawnBounds(img);
        // The pictures carry a transparent margin, so what is drawn sits a little inside their quads.
        float tol = 6;
        EXPECT_NEAR(got.getMinX(), at.x + want.getMinX() * k, tol + 0.04f * want.size.width * k);
        EXPECT_NEAR(got.getMaxX(), at.x + want.getMaxX() * k, tol + 0.04f * want.size.width * k);
        EXPECT_NEAR(got.getMinY(), at.y + want.getMinY() * k, tol + 0.04f * want.size.height * k);
        EXPECT_NEAR(got.getMaxY(), at.y + want.getMaxY() * k, tol + 0.04f * want.size.height * k);
        for (const Probe& p : sample.probes) {
            Color4B c{uint8_t(p.rgb >> 16), uint8_t(p.rgb >> 8), uint8_t(p.rgb), 255};
            EXPECT_TRUE(designPixelNear(img, int(at.x + p.x * k), int(at.y + p.y * k), c, 36)) << p.what;
        }
        s->removeFromParent();
    }
}

// Four moments of every animation side by side, one row per animation: what the game will show.
TEST_F(SkeletonRender, WritesASheetOfFramesOfEveryAnimation) {
    const int cell = 200, frames = 4;
    fs::create_directories(std::string(PF_BINARY_DIR) + "/skeleton-frames");
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.name);
        float k;
        Vec2 at;
        SkeletonAnimation* s = place(sample.name, k, at);
        ASSERT_NE(s, nullptr);
        auto names = s->getAnimationNames();
        Image sheet(cell * frames, cell * int(names.size()));
        for (size_t row = 0; row < names.size(); ++row) {
            const Animation* a = s->getSkeletonData()->findAnimation(names[row]);
            ASSERT_NE(a, nullptr);
            s->clearTracks();
            s->setToSetupPose();
            s->setAnimation(0, names[row], false);
            frame(0);
            float step = a->duration / frames;
            for (int f = 0; f < frames; ++f) {
                Image img = frame(f == 0 ? step * 0.5f : step);
                // Every third pixel of a 600-point square round the character.
                const float bottom = at.y - (sample.name == std::string("Sun") ? 300 : 60);
                for (int y = 0; y < cell; ++y)
                    for (int x = 0; x < cell; ++x) {
                        int sx = int(at.x - 300 + x * 3.0f), sy = int(kH - 1 - bottom - (cell - 1 - y) * 3.0f);
                        if (sx < 0 || sy < 0 || sx >= img.width() || sy >= img.height()) continue;
                        Color4B c = px(img, sx, sy);
                        sheet.setPixel(f * cell + x, int(row) * cell + y, c.r, c.g, c.b, 255);
                    }
            }
        }
        std::string out = std::string(PF_BINARY_DIR) + "/skeleton-frames/" + sample.name + ".png";
        EXPECT_TRUE(sheet.savePNG(out, false)) << out;
        s->removeFromParent();
    }
}

}  // namespace
