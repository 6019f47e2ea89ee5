// Skeletons parsed ahead on the background thread: what load() then hands out is the same as a
// parse of its own, a file that does not parse is still reported by load(), and a cleared cache
// forgets what the background had done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/log_capture.h"
#include "support/test_data.h"

using namespace engine;

namespace {

TEST(SkeletonPreload, LoadFindsTheParsedSkeletonAndStillReportsABrokenOne) {
    namespace fs = std::filesystem;
    const std::string dir = std::string(PF_BINARY_DIR) + "/skeleton_preload_" + std::to_string(getpid());
    fs::create_directories(dir);
    for (const char* f : {"rig.json", "rig.atlas", "rig.png"})
        fs::copy_file(std::string(PF_TEST_DATA) + "/skeleton/" + f, dir + "/" + f, fs::copy_options::overwrite_existing);
    std::ofstream(dir + "/broken.json") << "{\"bones\": [";
    fs::copy_file(dir + "/rig.atlas", dir + "/broken.atlas", fs::copy_options::overwrite_existing);
    auto saved = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({dir});

    for (int round = 0; round < 2; ++round) {
        SkeletonData::clearCache();
        SkeletonData::preloadAll();
        LogCapture log;
        auto rig = SkeletonData::load("rig.json", "rig.atlas", 1.0f);
        ASSERT_TRUE(rig) << round;
        std::string error;
        auto own = SkeletonData::parse(*FileUtils::instance().readFile("rig.json"), "rig.json",
                                       Atlas::load("rig.atlas"), 1.0f, error);
        ASSERT_TRUE(own) << error;
        EXPECT_EQ(rig->bones.size(), own->bones.size());
        EXPECT_EQ(rig->slots.size(), own->slots.size());
        EXPECT_EQ(rig->animations.size(), own->animations.size());
        EXPECT_EQ(SkeletonData::load("rig.json", "rig.atlas", 1.0f), rig);  // cached from then on
        EXPECT_FALSE(SkeletonData::load("broken.json", "broken.atlas", 1.0f));
        ASSERT_EQ(log.lines.size(), 1u) << round;
        EXPECT_NE(log.lines[0].find("broken.json"), std::string::npos) << log.lines[0];
    }
    SkeletonData::clearCache();
    FileUtils::instance().setSearchPaths(saved);
}

}  // namespace
