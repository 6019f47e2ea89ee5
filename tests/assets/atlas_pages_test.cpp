// The atlas pages the generator packs: stored premultiplied, every picture on a page is its own file
// pixel for pixel, and every small picture of the screens' recipe files is on a page.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Atlas.h"

namespace {

namespace fs = std::filesystem;

std::string assets() { return PF_ASSETS_DIR; }

std::vector<engine::Atlas> pages() {
    std::vector<engine::Atlas> out;
    engine::FileUtils::instance().setSearchPaths({assets()});
    auto list = engine::readWholeFile(assets() + "/" + engine::TextureCache::kPageList);
    std::istringstream in(list.value_or(""));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(engine::Atlas::load(line));
    return out;
}

TEST(AtlasPages, EveryPictureOnAPageIsItsOwnFilePixelForPixel) {
    auto all = pages();
    ASSERT_FALSE(all.empty());
    for (const engine::Atlas& atlas : all) {
        ASSERT_TRUE(atlas.isValid()) << atlas.error;
        engine::Image page = engine::Image::load(assets() + "/" + atlas.page);
        ASSERT_TRUE(page.isValid()) << atlas.page;
        EXPECT_TRUE(page.premultiplied()) << atlas.page << " is not marked premultiplied";
        EXPECT_EQ(page.width(), atlas.pageWidth) << atlas.page;
        EXPECT_EQ(page.height(), atlas.pageHeight) << atlas.page;
        for (const engine::AtlasRegion& r : atlas.regions) {
            engine::Image own = engine::Image::load(assets() + "/" + r.name);
            ASSERT_TRUE(own.isValid()) << r.name;
            EXPECT_TRUE(own.premultiplied()) << r.name;
            ASSERT_EQ(own.width(), r.width) << r.name;
            ASSERT_EQ(own.height(), r.height) << r.name;
            int wrong = 0;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) wrong += page.pixel(r.x + x, r.y + y) != own.pixel(x, y);
            EXPECT_EQ(wrong, 0) << r.name << " on " << atlas.page;
        }
    }
}

TEST(AtlasPages, SmallPicturesOfTheScreensAreOnPagesAndLargeOnesStandAlone) {
    std::set<std::string> placed;
    for (const engine::Atlas& atlas : pages())
        for (const auto& r : atlas.regions) EXPECT_TRUE(placed.insert(r.name).second) << r.name << " is on two pages";
    int small = 0;
    for (auto& e : fs::directory_iterator(assets())) {
        std::string name = e.path().filename().string();
        // The desktop's icons are for other programs: straight alpha, not packed.
        if (e.path().extension() != ".png" || name == "contact-sheet.png" || name.rfind("pennyfield-icon-", 0) == 0) continue;
        // A skeleton's page has its own atlas beside it and is not packed again.
        if (fs::exists(e.path().parent_path() / (e.path().stem().string() + ".atlas"))) continue;
        int w = 0, h = 0;
        ASSERT_TRUE(engine::Image::readPngSize(e.path().string(), w, h)) << name;
        bool fits = w <= 512 && h <= 512 && w * h <= 256 * 256;
        small += fits;
        EXPECT_EQ(placed.count(name) > 0, fits) << name << " " << w << "x" << h;
    }
    EXPECT_GT(small, 100);
}

}  // namespace
