#include "engine/render/internal/Damage.h"

#include <algorithm>
#include <climits>
#include <cstddef>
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
}

std::vector<PixelSpan> DamageTracker::dirty(int age, bool& whole) const {
    std::vector<PixelSpan> out;
    whole = age <= 0 || size_t(age) > history_.size() || !haveLast_;
    if (whole) return out;
    std::vector<bool> tiles(size_t(cols_) * size_t(rows_), false);
    size_t count = 0;
    for (int a = 0; a < age; ++a)
        for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = tiles[i] || history_[size_t(a)][i];
    for (bool t : tiles) count += t;
    if (double(count) > kWholeShare * double(tiles.size())) {
        whole = true;
        return out;
    }
    // Runs of dirty tiles along each row (a gap of two clean tiles or less is drawn with them),
    // joined with the same run of the row below.
    std::vector<PixelSpan> open;
    for (int ty = 0; ty < rows_; ++ty) {
        std::vector<PixelSpan> row;
        const auto dirtyAt = [&](int tx) { return tiles[size_t(ty) * size_t(cols_) + size_t(tx)]; };
        for (int tx = 0; tx < cols_;) {
            if (!dirtyAt(tx)) {
                ++tx;
                continue;
            }
            int start = tx, end = tx;
            while (tx < cols_) {
                if (dirtyAt(tx)) end = ++tx;
                else if (tx + 2 < cols_ && (dirtyAt(tx + 1) || dirtyAt(tx + 2))) ++tx;
                else break;
            }
            tx = end;
            PixelSpan sp{start * kTile, ty * kTile, std::min(width_, end * kTile) - 1, std::min(height_, (ty + 1) * kTile) - 1};
            auto same = std::find_if(open.begin(), open.end(), [&](const PixelSpan& o) {
                return o.x0 == sp.x0 && o.x1 == sp.x1 && o.y1 + 1 == sp.y0;
            });
            if (same != open.end()) {
                sp.y0 = same->y0;
                open.erase(same);
            }
            row.push_back(sp);
        }
        for (auto& o : open) out.push_back(o);
        open = std::move(row);
    }
    for (auto& o : open) out.push_back(o);
    // Every span costs a pass over the frame's draws: the two whose box adds least are joined
    // until few are left.
    auto joined = [](const PixelSpan& a, const PixelSpan& b) {
        return PixelSpan{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    while (out.size() > size_t(kMaxSpans)) {
        size_t bi = 0, bj = 1;
        long long best = LLONG_MAX;
        for (size_t i = 0; i < out.size(); ++i)
            for (size_t j = i + 1; j < out.size(); ++j) {
                long long extra = joined(out[i], out[j]).area() - out[i].area() - out[j].area();
                if (extra < best) best = extra, bi = i, bj = j;
            }
        out[bi] = joined(out[bi], out[bj]);
        out.erase(out.begin() + std::ptrdiff_t(bj));
        // A joined box may now overlap others: they go into it, so no pixel is drawn twice.
        for (size_t k = 0; k < out.size();) {
            if (k != bi && !out[k].intersect(out[bi]).empty()) {
                out[bi] = joined(out[bi], out[k]);
                out.erase(out.begin() + std::ptrdiff_t(k));
                if (k < bi) --bi;
                k = 0;
            } else {
                ++k;
            }
        }
    }
    return out;
}

}  // namespace engine::render_internal
