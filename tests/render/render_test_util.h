// Helpers for the rendering tests: a GLES2 renderer on the shared offscreen context, quads built
// by hand in design space, and pixel checks within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace rtest {

using namespace engine;

// A GLES2 renderer on the process's offscreen context; skips the test when no context can be made.
inline std::unique_ptr<Renderer> makeGL() {
    if (!GLContext::sharedOffscreen()) return nullptr;
    return createGLES2Renderer();
}

#define PF_REQUIRE_GL(var)                                                   \
    auto var = ::rtest::makeGL();                                            \
    if (!var) GTEST_SKIP() << "no offscreen GLES2 context on this machine"

// Resets the director onto a GLES2 renderer with a w×h frame and design, cleared to black.
// False when no context can be made (the caller skips).
inline bool directorOnGL(int w, int h) {
    auto r = makeGL();
    if (!r) return false;
    Director& d = Director::instance();
    d.restart(std::move(r), {float(w), float(h)}, {float(w), float(h)});
    d.setClearColor({0, 0, 0, 1});
    return true;
}

// A 100×100 design on a 100×100 frame drawn by the GLES2 renderer, with a running scene; skips the
// test when no context can be made.
class GLSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!directorOnGL(100, 100)) GTEST_SKIP() << "no offscreen GLES2 context on this machine";
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_);
    }
    void TearDown() override {
        Director::instance().restart(nullptr, {1024, 768}, {1024, 768});
    }
    Renderer& renderer() { return Director::instance().getRenderer(); }
    // A sprite of a solid colour picture, centred at (x, y).
    Sprite* solid(int w, int h, Color4B c, float x, float y);
    // One frame of `dt`, read back.
    Image drawFrame(float dt = 1.0f / 60) {
        Director::instance().mainLoop(dt);
        Image img;
        EXPECT_TRUE(renderer().readPixels(img));
        return img;
    }
    Scene* scene_ = nullptr;
};

// A quad covering `r` (design space) with premultiplied colour `c` and the whole texture (v down).
inline Quad rectQuad(const Rect& r, Color4B c = {255, 255, 255, 255}) {
    auto vtx = [&](float x, float y, float u, float v) {
        Vertex p;
        p.x = x, p.y = y, p.u = u, p.v = v;
        p.r = c.r, p.g = c.g, p.b = c.b, p.a = c.a;
        return p;
    };
    return {vtx(r.getMinX(), r.getMinY(), 0, 1), vtx(r.getMaxX(), r.getMinY(), 1, 1),
            vtx(r.getMinX(), r.getMaxY(), 0, 0), vtx(r.getMaxX(), r.getMaxY(), 1, 0)};
}

// A picture filled with one straight-alpha colour.
inline Image solidImage(int w, int h, Color4B c) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, c.r, c.g, c.b, c.a);
    return img;
}

inline Color4B px(const Image& img, int x, int y) {
    uint32_t v = img.pixel(x, y);
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// Compares a pixel (image coordinates, top row 0) with an expected colour within `tol` per channel.
inline ::testing::AssertionResult pixelNear(const Image& img, int x, int y, Color4B want, int tol = 3) {
    Color4B got = px(img, x, y);
    auto off = [tol](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is (" << int(got.r) << ","
                                             << int(got.g) << "," << int(got.b) << "," << int(got.a)
                                             << "), expected (" << int(want.r) << "," << int(want.g) << ","
                                             << int(want.b) << "," << int(want.a) << ")";
    return ::testing::AssertionSuccess();
}

// Pixel at a design point of a frame whose design size equals its pixel size (y up → row down).
inline ::testing::AssertionResult designPixelNear(const Image& img, int x, int y, Color4B want, int tol = 3) {
    return pixelNear(img, x, img.height() - 1 - y, want, tol);
}

// The whole picture against a committed reference (tests/data/render/NAME.png): same size, and no
// channel of any pixel further than `tol` from the reference. On a mismatch the picture drawn is
// written beside the build for a look. PF_UPDATE_REFERENCES=1 writes the references afresh
// (look at them before committing).
::testing::AssertionResult imageNear(const Image& img, const std::string& reference, int tol = 3);

// A scratch file path under the build tree.
inline std::string scratchPath(const std::string& name) { return std::string(PF_BINARY_DIR) + "/render_test_" + name; }

// Names parameterised tests after their cases' own `name` (letters and digits kept, the rest '_').
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

inline ::testing::AssertionResult imageNear(const Image& img, const std::string& reference, int tol) {
    std::string refPath = std::string(PF_TEST_DATA) + "/render/" + reference + ".png";
    if (const char* update = std::getenv("PF_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        if (!img.savePNG(refPath, true)) return ::testing::AssertionFailure() << "could not write " << refPath;
        return ::testing::AssertionSuccess();
    }
    Image ref = Image::load(refPath);
    if (!ref.isValid()) return ::testing::AssertionFailure() << "no reference picture " << refPath;
    if (ref.width() != img.width() || ref.height() != img.height())
        return ::testing::AssertionFailure() << "picture is " << img.width() << "x" << img.height() << ", reference "
                                             << ref.width() << "x" << ref.height();
    int off = 0, worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color4B a = px(img, x, y), b = px(ref, x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (d > tol) ++off;
            if (d > worst) worst = d, wx = x, wy = y;
        }
    if (off == 0) return ::testing::AssertionSuccess();
    std::string drawn = scratchPath(reference + "-drawn.png");
    img.savePNG(drawn, true);
    return ::testing::AssertionFailure() << off << " pixels differ from " << refPath << " by more than " << tol
                                         << " (worst " << worst << " at " << wx << "," << wy << "); drawn: " << drawn;
}

inline Sprite* GLSceneTest::solid(int w, int h, Color4B c, float x, float y) {
    Sprite* s = Sprite::createWithTexture(renderer().createTexture(solidImage(w, h, c), "solid"));
    s->setPosition(x, y);
    return s;
}

}  // namespace rtest
