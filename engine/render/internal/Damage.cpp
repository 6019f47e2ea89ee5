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
    CellRect join(const CellRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// The spans over one grid whose cells are `cell` tiles wide and high: first the exact cover of the
// dirty cells by rectangles (runs along each row, joined with the same run of the row below), then
// joins of two neighbours whose box meets no other rectangle (so they never overlap) and draws fewer
// clean pixels than the span it saves costs, those drawing the fewest first.
class GridPlan {
public:
    GridPlan(const std::vector<bool>& dirty, const std::vector<long long>& sums, const std::vector<int>& calls,
             int cols, int rows, int cell)
        : sums_(sums), calls_(calls), tileCols_(cols), tileRows_(rows), cell_(cell), cols_((cols + cell - 1) / cell),
          rows_((rows + cell - 1) / cell), owner_(size_t(cols_) * size_t(rows_), -1),
          owned_((size_t(cols_) + 1) * (size_t(rows_) + 1), 0) {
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
                for (int k = start; k < x; ++k) own(k, y, id);
            }
            below.swap(here);
        }
        for (Rect& r : rects_) r.weight = weight(r.box), r.calls = callsIn(r.box);
        alive_ = rects_.size();
        stamp_.assign(rects_.size(), 0);
        for (int y = 0; y < rows_; ++y)
            for (int x = 0; x < cols_; ++x) lightest_ = std::min(lightest_, weight({x, y, x, y}));
        lightest_ = std::max(1LL, lightest_);
    }

    void join() {
        for (size_t i = 0; i < rects_.size(); ++i) offer(int(i));
        while (!queue_.empty()) {
            Offer o = queue_.top();
            queue_.pop();
            Rect &a = rects_[size_t(o.a)], &b = rects_[size_t(o.b)];
            if (!a.alive || !b.alive || a.version != o.va || b.version != o.vb) continue;
            // Another join since it was offered may have put a rectangle in its way.
            CellRect box = a.box.join(b.box);
            if (ownedIn(box) != area(a.box) + area(b.box)) continue;
            b.alive = false;
            --alive_;
            a.box = box;
            a.weight = weight(box);
            a.calls = callsIn(box);
            ++a.version;
            for (int y = box.y0; y <= box.y1; ++y)
                for (int x = box.x0; x <= box.x1; ++x) own(x, y, o.a);
            offer(o.a);
        }
    }

    size_t count() const { return alive_; }

    // The rectangles in tiles, with the draw calls each costs.
    std::vector<std::pair<CellRect, int>> tiles() const {
        std::vector<std::pair<CellRect, int>> out;
        for (const Rect& r : rects_)
            if (r.alive) out.push_back({toTiles(r.box), r.calls});
        return out;
    }

private:
    struct Rect {
        CellRect box;
        long long weight = 0;
        int calls = 0;
        bool alive = true;
        unsigned version = 0;
    };
    struct Offer {
        long long extra;  // the clean pixels drawn: the least comes first
        int a, b;
        unsigned va, vb;
        bool operator<(const Offer& o) const { return extra > o.extra; }
    };

    size_t at(int x, int y) const { return size_t(y) * size_t(cols_) + size_t(x); }
    static long long area(const CellRect& c) { return (long long)(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1); }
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
    // The draw calls a span over the cells makes: at least those of its busiest tile.
    int callsIn(const CellRect& c) const {
        CellRect t = toTiles(c);
        int most = 0;
        for (int y = t.y0; y <= t.y1; ++y)
            for (int x = t.x0; x <= t.x1; ++x) most = std::max(most, calls_[size_t(y) * size_t(tileCols_) + size_t(x)]);
        return most;
    }
    // Gives the cell to rectangle `id`, counting it as held when it was not (a tree of sums over the
    // cells held, so any box tells quickly how many of its cells are held).
    void own(int x, int y, int id) {
        int& o = owner_[at(x, y)];
        const bool counted = o >= 0;
        o = id;
        if (counted) return;
        const size_t w = size_t(cols_) + 1;
        for (int i = y + 1; i <= rows_; i += i & -i)
            for (int j = x + 1; j <= cols_; j += j & -j) ++owned_[size_t(i) * w + size_t(j)];
    }
    long long ownedBelow(int x, int y) const {  // cells held in [0, x) x [0, y)
        long long n = 0;
        const size_t w = size_t(cols_) + 1;
        for (int i = y; i > 0; i -= i & -i)
            for (int j = x; j > 0; j -= j & -j) n += owned_[size_t(i) * w + size_t(j)];
        return n;
    }
    long long ownedIn(const CellRect& c) const {
        return ownedBelow(c.x1 + 1, c.y1 + 1) - ownedBelow(c.x0, c.y1 + 1) - ownedBelow(c.x1 + 1, c.y0) +
               ownedBelow(c.x0, c.y0);
    }
    // Offers every join of `a` with a rectangle near it that draws fewer clean pixels than the span
    // it saves costs (joined, the draw calls of the busier of the two remain).
    void offer(int a) {
        const Rect& r = rects_[size_t(a)];
        ++stampNow_;
        stamp_[size_t(a)] = stampNow_;
        // A rectangle d cells beside it leaves d clean cells (or another rectangle) on each of its
        // rows in the box: past this many, a join would draw more clean pixels than a span costs.
        const long long most = DamageTracker::spanCost(r.calls);
        auto reach = [&](int across) { return int(std::min<long long>(most / (lightest_ * across), 8)) + 1; };
        const int rx = reach(r.box.y1 - r.box.y0 + 1), ry = reach(r.box.x1 - r.box.x0 + 1);
        const int x0 = std::max(0, r.box.x0 - rx), x1 = std::min(cols_ - 1, r.box.x1 + rx);
        for (int y = std::max(0, r.box.y0 - ry); y <= std::min(rows_ - 1, r.box.y1 + ry); ++y) {
            const bool inside = y >= r.box.y0 && y <= r.box.y1;
            for (int x = x0; x <= x1; ++x) {
                if (inside && x == r.box.x0) x = r.box.x1 + 1;  // its own cells hold nothing else
                if (x > x1) break;
                int id = owner_[at(x, y)];
                if (id < 0 || stamp_[size_t(id)] == stampNow_) continue;
                stamp_[size_t(id)] = stampNow_;
                const Rect& b = rects_[size_t(id)];
                // What the box adds, were nothing else in it; then whether nothing else is.
                CellRect box = r.box.join(b.box);
                long long extra = weight(box) - r.weight - b.weight;
                if (extra >= DamageTracker::spanCost(std::min(r.calls, b.calls))) continue;
                if (ownedIn(box) == area(r.box) + area(b.box)) queue_.push({extra, a, id, r.version, b.version});
            }
        }
    }

    const std::vector<long long>& sums_;
    const std::vector<int>& calls_;
    int tileCols_, tileRows_, cell_, cols_, rows_;
    long long lightest_ = LLONG_MAX;  // the weight of the lightest cell
    std::vector<int> owner_;        // per cell: the rectangle holding it, or -1
    std::vector<long long> owned_;  // the tree of sums of held cells
    std::vector<Rect> rects_;
    size_t alive_ = 0;
    std::vector<unsigned> stamp_;
    unsigned stampNow_ = 0;
    std::priority_queue<Offer> queue_;
};

}  // namespace

SpanPlan planSpans(const std::vector<bool>& dirty, const std::vector<long long>& weight, const std::vector<int>& calls,
                   int width, int height) {
    SpanPlan plan;
    constexpr int T = DamageTracker::kTile;
    const int cols = (std::max(0, width) + T - 1) / T, rows = (std::max(0, height) + T - 1) / T;
    const size_t n = size_t(cols) * size_t(rows);
    if (n == 0 || dirty.size() != n || weight.size() != n || calls.size() != n) return plan;
    // Sums of the weights over every rectangle of tiles from the bottom left corner.
    const size_t w = size_t(cols) + 1;
    std::vector<long long> sums(w * (size_t(rows) + 1), 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            sums[size_t(y + 1) * w + size_t(x + 1)] = weight[size_t(y) * size_t(cols) + size_t(x)] +
                sums[size_t(y) * w + size_t(x + 1)] + sums[size_t(y + 1) * w + size_t(x)] - sums[size_t(y) * w + size_t(x)];
    // Too many spans even after joining: the tiles are taken in blocks twice as large.
    for (int cell = 1;; cell *= 2) {
        const bool coarser = cell < cols || cell < rows;
        GridPlan grid(dirty, sums, calls, cols, rows, cell);
        // Changes in hundreds of places are not joined into few spans on this grid: the next at once.
        if (grid.count() > 8 * size_t(DamageTracker::kMaxSpans) && coarser) continue;
        grid.join();
        if (grid.count() > size_t(DamageTracker::kMaxSpans) && coarser) continue;
        for (const auto& [t, spanCalls] : grid.tiles()) {
            plan.spans.push_back({t.x0 * T, t.y0 * T, std::min(width, (t.x1 + 1) * T) - 1, std::min(height, (t.y1 + 1) * T) - 1});
            plan.cost += DamageTracker::spanCost(spanCalls) + sums[size_t(t.y1 + 1) * w + size_t(t.x1 + 1)] -
                         sums[size_t(t.y0) * w + size_t(t.x1 + 1)] - sums[size_t(t.y1 + 1) * w + size_t(t.x0)] +
                         sums[size_t(t.y0) * w + size_t(t.x0)];
        }
        return plan;
    }
}

std::vector<PixelSpan> DamageTracker::dirty(int age, bool& whole, const FrameCalls* calls) const {
    whole = age <= 0 || size_t(age) > history_.size() || !haveLast_;
    if (whole) return {};
    std::vector<bool> tiles(size_t(cols_) * size_t(rows_), false);
    for (int a = 0; a < age; ++a)
        for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = tiles[i] || history_[size_t(a)][i];
    if (std::find(tiles.begin(), tiles.end(), false) == tiles.end()) {
        whole = true;
        return {};
    }
    const bool given = calls && calls->perTile.size() == tiles.size();
    const std::vector<int> one(given ? 0 : tiles.size(), 1);
    SpanPlan plan = planSpans(tiles, weight_, given ? calls->perTile : one, width_, height_);
    // Drawn whole, the frame costs every tile's weight and one pass with all its draw calls.
    long long all = spanCost(given ? calls->total : 1);
    for (long long w : weight_) all += w;
    if (double(plan.cost) > kWholeShare * double(all)) {
        whole = true;
        return {};
    }
    return std::move(plan.spans);
}

}  // namespace engine::render_internal
