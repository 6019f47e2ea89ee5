// Which parts of a picture let nothing, something or everything through, in square cells of
// texels: the renderer leaves out what is clear and draws what is solid without blending.
// A cell's class holds for every sample the linear filter can take inside it (its texels and a
// margin of two around them), so drawing by cells gives the same pixels as drawing the whole.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Image;

struct AlphaCells {
    static constexpr int kCell = 16;   // texels per side of a cell
    static constexpr int kMargin = 2;  // texels around a cell that its class also holds for
    enum Kind : uint8_t { Clear = 0, Mixed = 1, Solid = 2 };

    int width = 0, height = 0;  // of the picture, texels
    int cols = 0, rows = 0;
    std::vector<uint8_t> kinds;  // row-major, row 0 at the picture's top texel row

    Kind at(int col, int row) const { return Kind(kinds[size_t(row) * size_t(cols) + size_t(col)]); }
    // Null for an empty image.
    static std::shared_ptr<const AlphaCells> of(const Image& image);
};

}  // namespace engine
