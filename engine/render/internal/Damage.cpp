#include "engine/render/internal/Damage.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <queue>
#include <unordered_map>

namespace engine::render_internal {

void DamageTracker::forget() {
    haveLast_ = false;
    history_.clear();
}

void DamageTracker::endFrame(std::vector<FrameItem>& items, int width, int height, uint64_t paramsKey) {
    if (!haveLast_ || width != width_ || height != height_ || paramsKey != paramsKey_) {
        history_.clear();
        width_ = width, height_ = height, paramsKey_ = paramsKey;
        cols_ = (width + kTile - 1) / kTile, rows_ = (height + kTile - 1) / kTile;
        // No earlier picture to compare with: this frame counts as changed everywhere.
        history_.push_front(std::vector<bool>(size_t(cols_) * size_t(rows_), true));
        last_.swap(items);
        haveLast_ = true;
        weigh();
        return;
    }
    std::vector<bool> tiles(size_t(cols_) * size_t(rows_), false);
    auto mark = [&](const PixelSpan& s) {
        PixelSpan c = s.intersect({0, 0, width_ - 1, height_ - 1});
        if (c.empty()) return;
        for (int ty = c.y0 / kTile; ty <= c.y1 / kTile; ++ty)
            for (int tx = c.x0 / kTile; tx <= c.x1 / kTile; ++tx) tiles[size_t(ty) * size_t(cols_) + size_t(tx)] = true;
    };
    // A common subsequence of the two frames' draws, found greedily: a draw of this frame matches the
    // first equal one of the last frame after the previous match; what is skipped on either side is dirty.
    std::unordered_map<uint64_t, std::vector<size_t>> where;
    for (size_t i = 0; i < last_.size(); ++i) where[last_[i].signature].push_back(i);
    std::unordered_map<uint64_t, size_t> cursor;  // per signature: the first position not yet passed
    size_t next = 0;
    for (const FrameItem& it : items) {
        auto w = where.find(it.signature);
        size_t found = SIZE_MAX;
        if (w != where.end()) {
            size_t& c = cursor[it.signature];
            while (c < w->second.size() && w->second[c] < next) ++c;
            if (c < w->second.size()) found = w->second[c];
        }
        if (found == SIZE_MAX) {
            mark(it.span);
            continue;
        }
        for (size_t k = next; k < found; ++k) mark(last_[k].span);
        next = found + 1;
    }
    for (size_t k = next; k < last_.size(); ++k) mark(last_[k].span);
    history_.push_front(std::move(tiles));
    if (history_.size() > size_t(kHistory)) history_.pop_back();
    last_.swap(items);
    weigh();
}

void DamageTracker::weigh() {
    // Each tile costs its clear and the part of every draw's box inside it.
    weight_.assign(size_t(cols_) * size_t(rows_), 0);
    const PixelSpan surface{0, 0, width_ - 1, height_ - 1};
    for (int ty = 0; ty < rows_; ++ty)
        for (int tx = 0; tx < cols_; ++tx)
            weight_[size_t(ty) * size_t(cols_) + size_t(tx)] =
                PixelSpan{tx * kTile, ty * kTile, (tx + 1) * kTile - 1, (ty + 1) * kTile - 1}.intersect(surface).area();
    for (const FrameItem& it : last_) {
        PixelSpan c = it.span.intersect(surface);
        if (c.empty()) continue;
        for (int ty = c.y0 / kTile; ty <= c.y1 / kTile; ++ty)
            for (int tx = c.x0 / kTile; tx <= c.x1 / kTile; ++tx)
                weight_[size_t(ty) * size_t(cols_) + size_t(tx)] +=
                    c.intersect({tx * kTile, ty * kTile, (tx + 1) * kTile - 1, (ty + 1) * kTile - 1}).area();
    }
}

namespace {

// A rectangle of grid cells, inclusive.
struct CellRect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool holds(const CellRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    CellRect join(const CellRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// The spans over one grid whose cells are `cell` tiles wide and high: first the exact cover of the
// dirty cells by rectangles (runs along each row, joined with the same run of the row below), then
// joins of neighbours whose box draws fewer clean pixels than the spans it saves cost, those drawing
// the fewest for each span saved first. A join's box takes in every rectangle it reaches, so the
// rectangles never overlap.
class GridPlan {
public:
    GridPlan(const std::vector<bool>& dirty, const std::vector<long long>& sums, int cols, int rows, int cell)
        : sums_(sums), tileCols_(cols), tileRows_(rows), cell_(cell), cols_((cols + cell - 1) / cell),
          rows_((rows + cell - 1) / cell), owner_(size_t(cols_) * size_t(rows_), -1) {
        std::vector<bool> on(owner_.size(), false);
        for (int ty = 0; ty < rows; ++ty)
            for (int tx = 0; tx < cols; ++tx)
                if (dirty[size_t(ty) * size_t(cols) + size_t(tx)]) on[at(tx / cell, ty / cell)] = true;
        // The rectangle each cell of the row below started, so a run equal to it goes on growing.
        std::vector<int> below(size_t(cols_), -1), here(size_t(cols_), -1);
        for (int y = 0; y < rows_; ++y) {
            std::fill(here.begin(), here.end(), -1);
            for (int x = 0; x < cols_;) {
                if (!on[at(x, y)]) {
                    ++x;
                    continue;
                }
                int start = x;
                while (x < cols_ && on[at(x, y)]) ++x;
                int id = below[size_t(start)];
                if (id >= 0 && rects_[size_t(id)].box.x1 == x - 1) {
                    rects_[size_t(id)].box.y1 = y;
                } else {
                    id = int(rects_.size());
                    rects_.push_back({{start, y, x - 1, y}});
                }
                here[size_t(start)] = id;
                for (int k = start; k < x; ++k) owner_[at(k, y)] = id;
            }
            below.swap(here);
        }
        for (Rect& r : rects_) r.weight = weight(r.box);
        alive_ = rects_.size();
        stamp_.assign(rects_.size(), 0);
        // Joins past this many clean cells cost more than a span even where nothing else is drawn.
        const long long cellPixels = (long long)cell * cell * DamageTracker::kTile * DamageTracker::kTile;
        reach_ = int(std::clamp<long long>((DamageTracker::kSpanCost + cellPixels - 1) / cellPixels, 1, 8));
    }

    void join() {
        for (size_t i = 0; i < rects_.size(); ++i) offer(int(i));
        std::vector<int> parts;
        while (!queue_.empty()) {
            Offer o = queue_.top();
            queue_.pop();
            const Rect &a = rects_[size_t(o.a)], &b = rects_[size_t(o.b)];
            if (!a.alive || !b.alive || a.version != o.va || b.version != o.vb) continue;
            CellRect box;
            double extra = evaluate(o.a, o.b, box, parts);
            if (extra >= double(DamageTracker::kSpanCost)) continue;
            // Other joins since it was offered may have changed what it takes in: weighed again.
            if (extra > o.extra && !queue_.empty() && extra > queue_.top().extra) {
                queue_.push({extra, o.a, o.b, o.va, o.vb});
                continue;
            }
            for (int p : parts)
                if (p != o.a) rects_[size_t(p)].alive = false;
            alive_ -= parts.size() - 1;
            Rect& r = rects_[size_t(o.a)];
            r.box = box;
            r.weight = weight(box);
            ++r.version;
            for (int y = box.y0; y <= box.y1; ++y)
                for (int x = box.x0; x <= box.x1; ++x) owner_[at(x, y)] = o.a;
            offer(o.a);
        }
    }

    size_t count() const { return alive_; }

    // The rectangles in tiles.
    std::vector<CellRect> tiles() const {
        std::vector<CellRect> out;
        for (const Rect& r : rects_)
            if (r.alive) out.push_back(toTiles(r.box));
        return out;
    }

private:
    struct Rect {
        CellRect box;
        long long weight = 0;
        bool alive = true;
        unsigned version = 0;
    };
    struct Offer {
        double extra;  // the clean pixels drawn for each span saved: the least comes first
        int a, b;
        unsigned va, vb;
        bool operator<(const Offer& o) const { return extra > o.extra; }
    };

    size_t at(int x, int y) const { return size_t(y) * size_t(cols_) + size_t(x); }
    CellRect toTiles(const CellRect& c) const {
        return {c.x0 * cell_, c.y0 * cell_, std::min(tileCols_, (c.x1 + 1) * cell_) - 1,
                std::min(tileRows_, (c.y1 + 1) * cell_) - 1};
    }
    long long weight(const CellRect& c) const {
        CellRect t = toTiles(c);
        const size_t w = size_t(tileCols_) + 1;
        auto s = [&](int x, int y) { return sums_[size_t(y) * w + size_t(x)]; };
        return s(t.x1 + 1, t.y1 + 1) - s(t.x0, t.y1 + 1) - s(t.x1 + 1, t.y0) + s(t.x0, t.y0);
    }
    // What joining `a` and `b` draws that is clean (weighed), for each span it saves, with the box
    // and the rectangles it takes in.
    double evaluate(int a, int b, CellRect& box, std::vector<int>& parts) {
        box = rects_[size_t(a)].box.join(rects_[size_t(b)].box);
        for (bool grown = true; grown;) {
            grown = false;
            parts.clear();
            ++stampNow_;
            for (int y = box.y0; y <= box.y1; ++y)
                for (int x = box.x0; x <= box.x1; ++x) {
                    int id = owner_[at(x, y)];
                    if (id < 0 || stamp_[size_t(id)] == stampNow_) continue;
                    stamp_[size_t(id)] = stampNow_;
                    parts.push_back(id);
                    if (!box.holds(rects_[size_t(id)].box)) box = box.join(rects_[size_t(id)].box), grown = true;
                }
        }
        long long held = 0;
        for (int p : parts) held += rects_[size_t(p)].weight;
        return double(weight(box) - held) / double(parts.size() - 1);
    }
    // Offers every join of `a` with a rectangle near it that saves something.
    void offer(int a) {
        const CellRect& r = rects_[size_t(a)].box;
        ++stampNow_;
        stamp_[size_t(a)] = stampNow_;
        std::vector<int> parts;
        for (int y = std::max(0, r.y0 - reach_); y <= std::min(rows_ - 1, r.y1 + reach_); ++y)
            for (int x = std::max(0, r.x0 - reach_); x <= std::min(cols_ - 1, r.x1 + reach_); ++x) {
                int id = owner_[at(x, y)];
                if (id < 0 || stamp_[size_t(id)] == stampNow_) continue;
                stamp_[size_t(id)] = stampNow_;
                near_.push_back(id);
            }
        for (int b : near_) {
            CellRect box;
            double extra = evaluate(a, b, box, parts);
            if (extra < double(DamageTracker::kSpanCost))
                queue_.push({extra, a, b, rects_[size_t(a)].version, rects_[size_t(b)].version});
        }
        near_.clear();
    }

    const std::vector<long long>& sums_;
    int tileCols_, tileRows_, cell_, cols_, rows_, reach_ = 1;
    std::vector<int> owner_;  // per cell: the rectangle holding it, or -1
    std::vector<Rect> rects_;
    size_t alive_ = 0;
    std::vector<unsigned> stamp_;
    unsigned stampNow_ = 0;
    std::vector<int> near_;
    std::priority_queue<Offer> queue_;
};

}  // namespace

SpanPlan planSpans(const std::vector<bool>& dirty, const std::vector<long long>& weight, int width, int height) {
    SpanPlan plan;
    constexpr int T = DamageTracker::kTile;
    const int cols = (std::max(0, width) + T - 1) / T, rows = (std::max(0, height) + T - 1) / T;
    const size_t n = size_t(cols) * size_t(rows);
    if (n == 0 || dirty.size() != n || weight.size() != n) return plan;
    // Sums of the weights over every rectangle of tiles from the bottom left corner.
    std::vector<long long> sums((size_t(cols) + 1) * (size_t(rows) + 1), 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            sums[size_t(y + 1) * size_t(cols + 1) + size_t(x + 1)] = weight[size_t(y) * size_t(cols) + size_t(x)] +
                sums[size_t(y) * size_t(cols + 1) + size_t(x + 1)] + sums[size_t(y + 1) * size_t(cols + 1) + size_t(x)] -
                sums[size_t(y) * size_t(cols + 1) + size_t(x)];
    // Too many spans even after joining: the tiles are taken in blocks twice as large.
    for (int cell = 1;; cell *= 2) {
        GridPlan grid(dirty, sums, cols, rows, cell);
        grid.join();
        if (grid.count() > size_t(DamageTracker::kMaxSpans) && (cell < cols || cell < rows)) continue;
        for (const CellRect& t : grid.tiles()) {
            plan.spans.push_back({t.x0 * T, t.y0 * T, std::min(width, (t.x1 + 1) * T) - 1, std::min(height, (t.y1 + 1) * T) - 1});
            const size_t w = size_t(cols) + 1;
            plan.cost += DamageTracker::kSpanCost + sums[size_t(t.y1 + 1) * w + size_t(t.x1 + 1)] -
                         sums[size_t(t.y0) * w + size_t(t.x1 + 1)] - sums[size_t(t.y1 + 1) * w + size_t(t.x0)] +
                         sums[size_t(t.y0) * w + size_t(t.x0)];
        }
        return plan;
    }
}

std::vector<PixelSpan> DamageTracker::dirty(int age, bool& whole) const {
    whole = age <= 0 || size_t(age) > history_.size() || !haveLast_;
    if (whole) return {};
    std::vector<bool> tiles(size_t(cols_) * size_t(rows_), false);
    for (int a = 0; a < age; ++a)
        for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = tiles[i] || history_[size_t(a)][i];
    if (std::find(tiles.begin(), tiles.end(), false) == tiles.end()) {
        whole = true;
        return {};
    }
    SpanPlan plan = planSpans(tiles, weight_, width_, height_);
    // Drawn whole, the frame costs every tile's weight and one pass.
    long long all = kSpanCost;
    for (long long w : weight_) all += w;
    if (double(plan.cost) > kWholeShare * double(all)) {
        whole = true;
        return {};
    }
    return std::move(plan.spans);
}

}  // namespace engine::render_internal
