// Over a surface that keeps its picture, a frame draws again only the tiles where something changed,
// and the bytes are those of drawing the whole frame.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "render_test_util.h"

using namespace engine;
using namespace rtest;

namespace {

class PartialRedraw : public GLSceneTest {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        if (IsSkipped()) return;
        renderer().setBufferAge(1);
    }
    void TearDown() override {
        if (!IsSkipped()) renderer().setBufferAge(0);
        GLSceneTest::TearDown();
    }
    // The frame as drawn now, then the same frame drawn whole: they must be the same bytes.
    void expectSameAsWhole(const char* step) {
        Image partial = drawFrame();
        double screens = renderer().stats().drawnPixels / renderer().stats().framePixels;
        renderer().requestFullRedraw();
        Director::instance().drawScene();
        Image whole;
        ASSERT_TRUE(renderer().readPixels(whole));
        ASSERT_EQ(partial.width(), whole.width());
        EXPECT_EQ(0, std::memcmp(partial.data(), whole.data(), size_t(whole.width()) * whole.height() * 4))
            << "after: " << step;
        lastScreens_ = screens;
    }
    Sprite* add(int w, int h, Color4B c, float x, float y) {
        Sprite* s = solid(w, h, c, x, y);
        scene_->addChild(s);
        return s;
    }
    double lastScreens_ = 0;
};

TEST_F(PartialRedraw, EveryKindOfChangeGivesTheBytesOfAWholeFrame) {
    add(100, 100, {40, 90, 40, 255}, 50, 50);  // a background
    Sprite* mover = add(10, 10, kRed, 20, 20);
    Sprite* fader = add(20, 20, {0, 0, 255, 200}, 70, 70);
    Sprite* turner = add(30, 6, kWhite, 50, 30);
    Sprite* going = add(8, 8, kGreen, 80, 20);
    drawFrame();
    struct Step {
        const char* name;
        std::function<void()> apply;
        double maxScreens;  // what the frame may draw at most
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, 0.0},
        {"a sprite moved", [&] { mover->setPosition(25, 22); }, 0.6},
        {"a sprite faded", [&] { fader->setOpacity(90); }, 0.6},
        {"a sprite turned", [&] { turner->setRotation(20); }, 0.7},
        {"a sprite went", [&] { going->removeFromParent(); }, 0.6},
        {"a sprite came", [&] { add(12, 12, kWhite, 10, 85); }, 0.6},
        {"a sprite's colour changed", [&] { mover->setColor({0, 255, 255}); }, 0.6},
        {"a sprite moved far off the surface", [&] { mover->setPosition(-5000, 9000); }, 0.6},
        {"it came back", [&] { mover->setPosition(50, 50); }, 0.6},
        {"the order changed", [&] { mover->setLocalZOrder(-1); }, 1.5},
        {"the context was lost", [&] { renderer().invalidateDeviceState(); }, 100},
        {"nothing after it", [] {}, 0.0},
    };
    for (const Step& s : steps) {
        s.apply();
        expectSameAsWhole(s.name);
        EXPECT_LE(lastScreens_, s.maxScreens) << s.name;
    }
}

// A render target drawn into between frames is sampled with its new pixels.
TEST_F(PartialRedraw, ARenderTargetDrawnAgainShowsItsNewPicture) {
    auto target = renderer().createRenderTarget(20, 20);
    ASSERT_TRUE(target);
    Sprite* shown = Sprite::createWithTexture(target);
    shown->setPosition(50, 50);
    scene_->addChild(shown);
    auto fill = [&](const Color4F& c) {
        renderer().pushTarget(target.get(), {20, 20});
        renderer().clear(c);
        renderer().popTarget();
    };
    fill({1, 0, 0, 1});
    EXPECT_TRUE(designPixelNear(drawFrame(), 50, 50, kRed));
    fill({0, 0, 1, 1});
    EXPECT_TRUE(designPixelNear(drawFrame(), 50, 50, kBlue));
    expectSameAsWhole("the target changed");
}

}  // namespace

#include "engine/render/internal/Damage.h"

namespace {

using engine::render_internal::DamageTracker;
using engine::render_internal::FrameItem;
using engine::render_internal::PixelSpan;

// Scattered changes are drawn again as a few spans that never overlap (a pixel drawn twice would
// blend twice) and hold every pixel that changed; spans outside the surface are clipped.
TEST(Damage, DirtySpansAreFewDisjointAndHoldEveryChange) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        DamageTracker damage;
        std::vector<FrameItem> items, before;
        unsigned r = seed;
        auto next = [&r] { return r = r * 1103515245u + 12345u, int((r >> 16) & 0x7fff); };
        for (int i = 0; i < 60; ++i) {
            int x = next() % 1100 - 40, y = next() % 820 - 30, w = 4 + next() % 40;
            items.push_back({uint64_t(i), {x, y, x + w, y + w}});
        }
        before = items;
        damage.endFrame(items, 1024, 768, 7);
        // The next frame: a handful of them moved, one came, one went.
        std::vector<FrameItem> now = before;
        std::vector<PixelSpan> changed;
        for (int k = 0; k < 5; ++k) {
            FrameItem& it = now[size_t(next() % 59)];
            changed.push_back(it.span);
            it.signature += 1000;
            it.span.x0 += 9, it.span.x1 += 9;
            changed.push_back(it.span);
        }
        changed.push_back(now.back().span);
        now.pop_back();
        now.push_back({5000, {-300, 700, 2000, 900}});
        changed.push_back(now.back().span);
        damage.endFrame(now, 1024, 768, 7);
        bool whole = true;
        std::vector<PixelSpan> spans = damage.dirty(1, whole);
        ASSERT_FALSE(whole);
        EXPECT_LE(spans.size(), size_t(DamageTracker::kMaxSpans));
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_TRUE(spans[i].x0 >= 0 && spans[i].y0 >= 0 && spans[i].x1 < 1024 && spans[i].y1 < 768);
            for (size_t j = i + 1; j < spans.size(); ++j) EXPECT_TRUE(spans[i].intersect(spans[j]).empty()) << seed;
        }
        for (const PixelSpan& c : changed) {
            PixelSpan on = c.intersect({0, 0, 1023, 767});
            long long held = 0;
            for (const PixelSpan& s : spans) held += on.intersect(s).area();
            EXPECT_EQ(held, on.area()) << "seed " << seed;
        }
        // An unknown buffer, or one older than what is remembered, is drawn whole.
        damage.dirty(0, whole);
        EXPECT_TRUE(whole);
        damage.dirty(DamageTracker::kHistory + 1, whole);
        EXPECT_TRUE(whole);
    }
}

}  // namespace
