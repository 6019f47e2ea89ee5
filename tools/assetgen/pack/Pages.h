// Atlas pages: the pictures a recipe file draws for one screen are packed onto shared pages,
// "atlas/<group>-<n>.png" with an index "atlas/<group>-<n>.atlas" (the atlas text format) naming
// every picture's rectangle, all listed in "atlas/pages.txt". A new picture in a recipe file joins
// its file's pages by itself. Large pictures (backgrounds) stay files of their own.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// One picture that may go on a page: its file name (also its name on the page), its pixel size,
// and the content hash of its recipe (a page is made again when any of its pictures changed).
struct PagePicture {
    std::string file;
    int width = 0, height = 0;
    std::string hash;
};

struct PageGroup {
    std::string name;  // the recipe file's stem: "hen_yard"
    std::vector<PagePicture> pictures;
};

// Whether a picture of this size goes on a page (small enough to share one).
bool fitsOnPage(int width, int height);

// Makes the pages of every group whose pictures changed (every group with `force`), on up to
// `jobs` threads, and writes the page list. False when a page could not be made.
bool makePages(const std::string& outDir, std::vector<PageGroup> groups, int jobs, bool force);

// Writes "opaque.txt": every picture (of `pictures`, files under `outDir`) and every frame on a page
// with no transparent pixel, one name a line, so the game can draw them without blending. What
// each file held is remembered by its time and size, so an unchanged build reads no picture.
bool writeOpaqueList(const std::string& outDir, const std::vector<std::string>& pictures);

}  // namespace assetgen
