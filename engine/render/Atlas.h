// A texture atlas in the text format of docs/skeleton-format.md: one page image and named
// rectangles on it. Loading never throws: a bad file gives an error naming the file and the line.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasRegion {
    std::string name;
    int x = 0, y = 0;           // top-left corner in the page, pixels, y down
    int width = 0, height = 0;  // pixels
};

class Atlas {
public:
    // Parses atlas text; `fileName` is for messages. On failure `error` is set and the atlas is empty.
    static Atlas parse(std::string_view text, const std::string& fileName);
    // Reads an atlas file through FileUtils. A missing file sets `error`.
    static Atlas load(const std::string& file);

    bool isValid() const { return error.empty(); }
    // The region of that name, or null.
    const AtlasRegion* findRegion(const std::string& name) const;

    std::string file;          // the atlas file name
    std::string page;          // the page image file name
    int pageWidth = 0, pageHeight = 0;
    std::vector<AtlasRegion> regions;
    std::string error;         // "<file>:<line>: <what>" when it failed

private:
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace engine
