#include "engine/render/AlphaCells.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace engine {

std::shared_ptr<const AlphaCells> AlphaCells::of(const Image& image) {
    if (!image.isValid()) return nullptr;
    auto cells = std::make_shared<AlphaCells>();
    const int w = image.width(), h = image.height();
    cells->width = w, cells->height = h;
    cells->cols = (w + kCell - 1) / kCell, cells->rows = (h + kCell - 1) / kCell;
    const size_t cols = size_t(cells->cols);
    // Per texel row, the least alpha and the most of any channel of each cell's columns (margin included); then
    // per cell, over its rows (margin included).
    std::vector<uint8_t> rowMin(size_t(h) * cols), rowMax(size_t(h) * cols);
    for (int y = 0; y < h; ++y) {
        const uint8_t* px = image.data() + size_t(y) * size_t(w) * 4;
        for (size_t c = 0; c < cols; ++c) {
            const int x0 = std::max(0, int(c) * kCell - kMargin), x1 = std::min(w, (int(c) + 1) * kCell + kMargin);
            uint8_t lo = 255, hi = 0;
            // Clear means no channel at all: a premultiplied glow may add colour at alpha zero.
            for (int x = x0; x < x1; ++x) {
                const uint8_t* t = px + size_t(x) * 4;
                lo = std::min(lo, t[3]), hi = std::max({hi, t[0], t[1], t[2], t[3]});
            }
            rowMin[size_t(y) * cols + c] = lo, rowMax[size_t(y) * cols + c] = hi;
        }
    }
    cells->kinds.resize(cols * size_t(cells->rows));
    for (int r = 0; r < cells->rows; ++r) {
        const int y0 = std::max(0, r * kCell - kMargin), y1 = std::min(h, (r + 1) * kCell + kMargin);
        for (size_t c = 0; c < cols; ++c) {
            uint8_t lo = 255, hi = 0;
            for (int y = y0; y < y1; ++y) lo = std::min(lo, rowMin[size_t(y) * cols + c]), hi = std::max(hi, rowMax[size_t(y) * cols + c]);
            cells->kinds[size_t(r) * cols + c] = hi == 0 ? Clear : lo == 255 ? Solid : Mixed;
        }
    }
    return cells;
}

}  // namespace engine
