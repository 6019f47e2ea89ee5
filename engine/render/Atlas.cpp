/*
 * Turns atlas text into a page image name, a page size and a list of named rectangles. Loading
 * reads the file and hands its text to the parser, which walks the lines once, collecting regions
 * in a pending list, then checks each one and moves it into the result with its index entry. A
 * failure returns a fresh atlas holding just the file name and the error, so half-read data never
 * reaches the caller.
 */
#include "engine/render/Atlas.h"

#include <cstdio>
#include <cstdlib>

#include "engine/io/FileUtils.h"

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads "A, B" (spaces optional) into two integers; false when it is not exactly that.
bool parsePair(std::string_view text, int& a, int& b) {
    // strtol needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string s(trim(text));
    const char* p = s.c_str();
    char* end = nullptr;
    long v1 = std::strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != ',') return false;
    ++p;
    long v2 = std::strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != '\0') return false;
    // Checked while still long, so the casts below cannot overflow; strtol clamps oversized
    // numbers, and those fail here too. The outputs are written only on success.
    if (v1 < -1000000 || v1 > 1000000 || v2 < -1000000 || v2 > 1000000) return false;
    a = int(v1);
    b = int(v2);
    return true;
}

}  // namespace

Atlas Atlas::parse(std::string_view text, const std::string& fileName) {
    Atlas atlas;
    atlas.file = fileName;
    auto fail = [&](int line, const std::string& what) {
        Atlas bad;
        bad.file = fileName;
        bad.error = fileName + ":" + std::to_string(line) + ": " + what;
        return bad;
    };

    struct Pending {
        AtlasRegion region;
        int line = 0;
        bool hasXY = false, hasSize = false;
    };
    std::vector<Pending> pending;
    bool pageSizeSeen = false;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Taken from the raw line, because trimming removes the indent that tells a property from
        // a region name.
        bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
        std::string_view line = trim(raw);
        if (line.empty()) continue;

        if (atlas.page.empty()) {
            atlas.page = std::string(line);
            continue;
        }
        size_t colon = line.find(':');
        // Before the first region any line with a colon is a page property. Afterwards it must be
        // indented, so an unindented "a:b" starts a region of that name.
        if (colon != std::string_view::npos && (indented || pending.empty())) {
            std::string_view key = trim(line.substr(0, colon));
            std::string_view value = line.substr(colon + 1);
            if (pending.empty()) {
                // Page properties, before the first region.
                if (key == "size") {
                    if (!parsePair(value, atlas.pageWidth, atlas.pageHeight) || atlas.pageWidth <= 0 ||
                        atlas.pageHeight <= 0)
                        return fail(lineNo, "bad page size '" + std::string(value) + "'");
                    pageSizeSeen = true;
                }
                continue;  // format, filter, repeat and the like mean nothing here
            }
            Pending& r = pending.back();
            if (key == "xy") {
                if (!parsePair(value, r.region.x, r.region.y))
                    return fail(lineNo, "bad xy of region '" + r.region.name + "'");
                r.hasXY = true;
            } else if (key == "size") {
                // Unlike the page, a region may have zero width or height.
                if (!parsePair(value, r.region.width, r.region.height) || r.region.width < 0 || r.region.height < 0)
                    return fail(lineNo, "bad size of region '" + r.region.name + "'");
                r.hasSize = true;
            }
            continue;  // rotate, orig, offset, index: accepted and ignored
        }
        if (indented) return fail(lineNo, "unexpected line '" + std::string(line) + "'");
        Pending p;
        p.region.name = std::string(line);
        p.line = lineNo;
        pending.push_back(std::move(p));
    }

    if (atlas.page.empty()) return fail(lineNo, "no page image");
    if (!pageSizeSeen) return fail(1, "page '" + atlas.page + "' has no size");
    // Checked after the whole text is read, since xy and size may come in either order.
    for (auto& p : pending) {
        if (!p.hasXY || !p.hasSize) return fail(p.line, "region '" + p.region.name + "' lacks xy or size");
        if (atlas.index_.count(p.region.name)) return fail(p.line, "region '" + p.region.name + "' given twice");
        // The size before the push is the position the region is about to take. Positions, unlike
        // pointers, survive growth of the vector and copies of the atlas.
        atlas.index_[p.region.name] = atlas.regions.size();
        atlas.regions.push_back(std::move(p.region));
    }
    return atlas;
}

Atlas Atlas::load(const std::string& file) {
    auto text = FileUtils::instance().readFile(file);
    if (!text) {
        Atlas bad;
        bad.file = file;
        bad.error = file + ": atlas file not found";
        return bad;
    }
    return parse(*text, file);
}

// The pointer goes into the regions vector, so it lasts only while that vector is unchanged.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &regions[it->second];
}

}  // namespace engine
