// What changed on the frame from one frame to the next, as a grid of dirty tiles: the frame's quads
// and meshes are compared with the last frame's by their content (texture and its version, blend,
// clip, vertices), in drawing order, and the boxes of those that appeared, went or changed are
// dirty. Drawing the dirty tiles again over the last picture gives the same bytes as drawing the
// whole frame, because every pixel outside them is covered by the same draws in the same order.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace engine::render_internal {

// An inclusive span of pixels, origin bottom left.
struct PixelSpan {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0 + 1) * (y1 - y0 + 1); }
    PixelSpan intersect(const PixelSpan& o) const {
        return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    }
};

// One draw of the frame as the comparison sees it.
struct FrameItem {
    uint64_t signature = 0;
    PixelSpan span;  // the pixels it may touch, clipped
};

// Which spans redraw a grid of dirty tiles, and what drawing them costs. `dirty`, `weight` and
// `calls` hold one entry per tile, row by row from the bottom; `weight` is what redrawing the tile
// costs in pixels (its clear and every draw that reaches it), `calls` the frame's batches that reach
// it. The spans hold every dirty tile, never overlap, and join tiles only where drawing the clean
// ones between them costs less than another span.
struct SpanPlan {
    std::vector<PixelSpan> spans;
    long long cost = 0;  // the spans' weight, with what each costs beside its pixels
};
SpanPlan planSpans(const std::vector<bool>& dirty, const std::vector<long long>& weight, const std::vector<int>& calls,
                   int width, int height);

// The draw calls of the frame: per tile the batches that reach it, and all of them.
struct FrameCalls {
    std::vector<int> perTile;
    int total = 0;
};

class DamageTracker {
public:
    static constexpr int kTile = 32;
    // Frames of changes kept: a window's buffer older than this is drawn whole.
    static constexpr int kHistory = 4;
    // What one more span costs beside its pixels, in pixels drawn: its clear and a pass over the
    // frame's batches, and then each of its draw calls.
    static constexpr long long kSpanCost = 1024;
    static constexpr long long kCallCost = 4096;
    static constexpr long long spanCost(int calls) { return kSpanCost + kCallCost * calls; }
    // At most this many spans are drawn (past it, the tiles are taken in larger blocks).
    static constexpr int kMaxSpans = 64;
    // The frame is drawn whole when its spans would cost more than this share of drawing it whole.
    static constexpr double kWholeShare = 0.9;

    // The frame just drawn: compares it with the last one and keeps its changes. `paramsKey` stands
    // for everything else that shapes the picture (size, clear colour, place): a change forgets all.
    void endFrame(std::vector<FrameItem>& items, int width, int height, uint64_t paramsKey);
    // The spans to draw again over a buffer holding the picture of `age` frames ago (0: unknown),
    // given the frame just compared and its draw calls (none given: one batch over everything).
    // Empty with `whole` set when the frame must be drawn whole.
    std::vector<PixelSpan> dirty(int age, bool& whole, const FrameCalls* calls = nullptr) const;
    // Forgets every change: the next frames are drawn whole until the history is long enough.
    void forget();

private:
    void weigh();

    std::vector<FrameItem> last_;
    bool haveLast_ = false;
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    uint64_t paramsKey_ = 0;
    std::deque<std::vector<bool>> history_;  // newest first: each frame's dirty tiles
    std::vector<long long> weight_;          // per tile of the frame just compared: its pixels drawn
};

}  // namespace engine::render_internal
