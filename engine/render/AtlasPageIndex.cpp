/*
 * Answers where a named picture sits on the atlas pages and whether it is listed as opaque. Every
 * question first calls refresh, which rebuilds both tables from the two list files if they were
 * never read, were forgotten, or the search paths differ.
 */
#include "engine/render/AtlasPageIndex.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Atlas.h"

namespace engine {

namespace {
// Calls `line(text, number)` for every non-empty line of a list, trailing spaces and CR trimmed.
template <class F>
void eachLine(const std::string& text, F&& line) {
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string name = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Empty lines count too, so the number matches the line in the list file.
        ++number;
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        if (!name.empty()) line(name, number);
    }
}
}  // namespace

void AtlasPageIndex::refresh() {
    const auto& paths = FileUtils::instance().searchPaths();
    if (read_ && paths == paths_) return;
    // Set before reading, so a missing list is not looked for again at each question.
    read_ = true;
    paths_ = paths;
    placements_.clear();
    opaque_.clear();
    if (auto list = FileUtils::instance().readFile(kPageList)) {
        eachLine(*list, [&](const std::string& name, int number) {
            // A bad atlas is logged and skipped; the other pages are still indexed.
            Atlas atlas = Atlas::load(name);
            if (!atlas.isValid()) {
                logFormat("texture: %s:%d: page index unusable: %s", kPageList, number, atlas.error.c_str());
                return;
            }
            // When two pages hold the same name, the one listed later wins.
            for (const AtlasRegion& r : atlas.regions)
                placements_[r.name] = {atlas.page, Rect(float(r.x), float(r.y), float(r.width), float(r.height))};
        });
    }
    // Without the list every picture draws blended, which is always right.
    if (auto list = FileUtils::instance().readFile(kOpaqueList))
        eachLine(*list, [&](const std::string& name, int) { opaque_.insert(name); });
}

// The pointer is good until a later question rebuilds the table.
const AtlasPageIndex::Placement* AtlasPageIndex::find(const std::string& name) {
    refresh();
    auto it = placements_.find(name);
    return it == placements_.end() ? nullptr : &it->second;
}

bool AtlasPageIndex::hasPages() {
    refresh();
    return !placements_.empty();
}

bool AtlasPageIndex::listedOpaque(const std::string& name) {
    refresh();
    return opaque_.count(name) != 0;
}

// Scans all placements, in no fixed order; names are copied, but the pointers last only until the
// next rebuild.
std::vector<std::pair<std::string, const AtlasPageIndex::Placement*>> AtlasPageIndex::framesOn(const std::string& page) {
    refresh();
    std::vector<std::pair<std::string, const Placement*>> out;
    for (auto& [name, p] : placements_)
        if (p.page == page) out.emplace_back(name, &p);
    return out;
}

}  // namespace engine
