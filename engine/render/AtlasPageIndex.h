// Where the pictures packed on atlas pages live: read from the page list the asset generator writes
// ("atlas/pages.txt", one ".atlas" file name a line) and read again when the search paths change.
// It also knows which pictures the generator found to have no transparent pixel ("opaque.txt", one
// picture name a line): a hint only, the texture cache checks the pixels before it trusts it.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class AtlasPageIndex {
public:
    static constexpr const char* kPageList = "atlas/pages.txt";
    static constexpr const char* kOpaqueList = "opaque.txt";

    // Where a picture lives on an atlas page.
    struct Placement {
        std::string page;  // the page image file
        Rect rect;         // page pixels, origin top left
    };
    // The placement of a picture, or null when no page holds it (it is a file of its own).
    const Placement* find(const std::string& name);
    // True when any page is listed (the search paths' list was read and named pages).
    bool hasPages();
    // True when the generator listed the picture (a file or a frame on a page) as wholly opaque.
    bool listedOpaque(const std::string& name);
    // The pictures on one page, by name.
    std::vector<std::pair<std::string, const Placement*>> framesOn(const std::string& page);
    // Read again at the next question (after the assets or their search paths changed).
    void forget() { read_ = false; }

private:
    void refresh();
    std::unordered_map<std::string, Placement> placements_;
    std::unordered_set<std::string> opaque_;
    std::vector<std::string> paths_;  // the search paths the lists were read under
    bool read_ = false;
};

}  // namespace engine
