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

namespace {

using engine::render_internal::planSpans;
using engine::render_internal::SpanPlan;

constexpr int kT = DamageTracker::kTile;

// A pattern of dirty tiles over a surface, each tile weighing three times its pixels and reached
// by `calls` batches.
struct TilePattern {
    const char* name;
    int width, height;
    std::function<bool(int tx, int ty)> dirty;
    double maxExtra;       // the spans' area over the dirty tiles' area, at most (0: exactly theirs)
    size_t minSpans = 1, maxSpans = size_t(DamageTracker::kMaxSpans);
    int calls = 2;
};

long long tileArea(int tx, int ty, int width, int height) {
    return (long long)(std::min(width, (tx + 1) * kT) - tx * kT) * (std::min(height, (ty + 1) * kT) - ty * kT);
}

// Spans hug the dirty tiles: every dirty tile is in one, no pixel is in two (it would blend twice),
// none reaches past the surface, and they cover little more than the dirty tiles themselves.
TEST(Damage, SpansHoldEveryDirtyTileOnceAndLittleElse) {
    auto disc = [](int cx, int cy, int r) {
        return [=](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    };
    const std::vector<TilePattern> patterns = {
        {"scattered far apart", 1024, 768, [](int x, int y) { return x % 7 == 2 && y % 6 == 1; }, 0.0, 20, 20},
        {"sparkles two tiles apart", 1024, 768, [](int x, int y) { return x % 3 == 0 && y % 3 == 0 && x < 16; }, 1.5},
        {"one blob", 1024, 768, disc(12, 10, 6), 0.3},
        {"two far blobs", 1024, 768, [](int x, int y) { return (x < 4 && y < 3) || (x > 26 && y > 19); }, 0.0, 2, 2},
        {"a ring", 1024, 768, [](int x, int y) { return x >= 4 && x <= 27 && y >= 4 && y <= 19 && (x == 4 || x == 27 || y == 4 || y == 19); }, 0.0, 4, 4},
        // Joining the two feet would be cheap, but their box cuts the bar between them.
        {"a comb", 1024, 768, [](int x, int y) { return (y == 0 && (x == 0 || x == 4)) || (x == 2 && y <= 10); }, 0.0, 3, 3, 8},
        {"a full row", 1024, 768, [](int, int y) { return y == 9; }, 0.0, 1, 1},
        {"the whole screen", 1024, 768, [](int, int) { return true; }, 0.0, 1, 1},
        {"a checkerboard", 1920, 1080, [](int x, int y) { return (x + y) % 2 == 0; }, 1.0},
        {"a surface cut mid-tile", 1000, 750, [](int x, int y) { return x == 31 || y == 23 || (x == 3 && y == 3); }, 0.0, 2, 3},
    };
    for (const TilePattern& p : patterns) {
        const int cols = (p.width + kT - 1) / kT, rows = (p.height + kT - 1) / kT;
        std::vector<bool> dirty(size_t(cols) * size_t(rows));
        std::vector<long long> weight(dirty.size());
        long long dirtyArea = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                size_t i = size_t(y) * size_t(cols) + size_t(x);
                dirty[i] = p.dirty(x, y);
                weight[i] = 3 * tileArea(x, y, p.width, p.height);
                if (dirty[i]) dirtyArea += tileArea(x, y, p.width, p.height);
            }
        SpanPlan plan = planSpans(dirty, weight, std::vector<int>(dirty.size(), p.calls), p.width, p.height);
        const std::vector<PixelSpan>& spans = plan.spans;
        EXPECT_GE(spans.size(), p.minSpans) << p.name;
        EXPECT_LE(spans.size(), p.maxSpans) << p.name;
        long long area = 0, cost = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            const PixelSpan& s = spans[i];
            EXPECT_TRUE(!s.empty() && s.x0 >= 0 && s.y0 >= 0 && s.x1 < p.width && s.y1 < p.height) << p.name;
            for (size_t j = i + 1; j < spans.size(); ++j) EXPECT_TRUE(s.intersect(spans[j]).empty()) << p.name;
            area += s.area();
            cost += 3 * s.area() + DamageTracker::spanCost(p.calls);
        }
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                if (!dirty[size_t(y) * size_t(cols) + size_t(x)]) continue;
                PixelSpan tile = PixelSpan{x * kT, y * kT, (x + 1) * kT - 1, (y + 1) * kT - 1}.intersect(
                    {0, 0, p.width - 1, p.height - 1});
                long long held = 0;
                for (const PixelSpan& s : spans) held += tile.intersect(s).area();
                EXPECT_EQ(held, tile.area()) << p.name << ": tile " << x << "," << y;
            }
        EXPECT_LE(double(area), (1.0 + p.maxExtra) * double(dirtyArea)) << p.name;
        EXPECT_EQ(plan.cost, cost) << p.name;
    }
}

// Whether a frame is drawn whole depends on what its spans would draw, layers included, not on
// how many tiles changed.
TEST(Damage, AFrameIsDrawnWholeWhenItsSpansWouldCostAsMuch) {
    struct Case {
        const char* name;
        std::vector<FrameItem> still;  // the same in both frames
        PixelSpan moved;               // a draw that moves by a pixel
        bool whole;
    };
    std::vector<FrameItem> pile = {{1, {0, 0, 1023, 767}}};
    for (uint64_t k = 0; k < 10; ++k) pile.push_back({10 + k, {0, 0, 255, 767}});  // ten layers on the left
    const std::vector<Case> cases = {
        // Three quarters of the tiles, but only over the background: far less than the left quarter's pile.
        {"most tiles, few layers", pile, {256, 0, 1023, 767}, false},
        {"a small change", pile, {500, 300, 540, 340}, false},
        {"everything", pile, {0, 0, 1023, 767}, true},
    };
    for (const Case& c : cases) {
        DamageTracker damage;
        std::vector<FrameItem> a = c.still, b = c.still;
        a.push_back({99, c.moved});
        b.push_back({98, {c.moved.x0 + 1, c.moved.y0, c.moved.x1 + 1, c.moved.y1}});
        damage.endFrame(a, 1024, 768, 7);
        damage.endFrame(b, 1024, 768, 7);
        bool whole = false;
        std::vector<PixelSpan> spans = damage.dirty(1, whole);
        EXPECT_EQ(whole, c.whole) << c.name;
        EXPECT_EQ(spans.empty(), c.whole) << c.name;
    }
    // Small changes on every other tile: drawn whole.
    DamageTracker damage;
    std::vector<FrameItem> a = {{1, {0, 0, 1023, 767}}}, b = a;
    for (int y = 0; y < 768; y += 32)
        for (int x = (y / 32) % 2 * 32; x < 1024; x += 64) {
            a.push_back({uint64_t(1000 + x * 1000 + y), {x + 8, y + 8, x + 12, y + 12}});
            b.push_back({uint64_t(2000000 + x * 1000 + y), {x + 9, y + 8, x + 13, y + 12}});
        }
    damage.endFrame(a, 1024, 768, 7);
    damage.endFrame(b, 1024, 768, 7);
    bool whole = false;
    damage.dirty(1, whole);
    EXPECT_TRUE(whole);
}

}  // namespace
