// What is cached by asset name holds for the asset folders it was found in: a particle file, a
// skeleton or a picture read from one set of folders is looked up again when the folders change, so
// a file that is not in the new folders is missing there (with its one log line), and found again
// when the old folders come back. Whatever ran before cannot hide a missing file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "core_fixture.h"
#include "engine/io/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonData.h"
#include "support/log_capture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct CachedByName {
    const char* what;
    const char* folder;  // under tests/data
    const char* file;    // the name that goes missing
    std::function<bool()> load;  // true when the asset was there
};
void PrintTo(const CachedByName& c, std::ostream* os) { *os << c.what; }

class AssetFolders : public enginetest::CoreFixture, public ::testing::WithParamInterface<CachedByName> {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        saved = FileUtils::instance().searchPaths();
        empty = fs::temp_directory_path() / ("pf-empty-assets-" + std::to_string(::getpid()));
        fs::create_directories(empty);
    }
    void TearDown() override {
        FileUtils::instance().setSearchPaths(saved);
        fs::remove_all(empty);
        CoreFixture::TearDown();
    }
    int linesNaming(const LogCapture& log, const std::string& file) const {
        int n = 0;
        for (const auto& l : log.lines) n += l.find(file) != std::string::npos;
        return n;
    }
    std::vector<std::string> saved;
    fs::path empty;
};

TEST_P(AssetFolders, ANameCachedInOtherFoldersIsLookedUpAgain) {
    const CachedByName& c = GetParam();
    auto& files = FileUtils::instance();
    const std::string data = std::string(PF_TEST_DATA) + "/" + c.folder;
    files.setSearchPaths({data});
    ASSERT_TRUE(c.load()) << c.what << " from " << data;

    files.setSearchPaths({empty.string()});
    {
        LogCapture log;
        EXPECT_FALSE(c.load()) << c.what << ": the cache kept the copy of the earlier folders";
        EXPECT_FALSE(c.load());
        EXPECT_EQ(linesNaming(log, c.file), 1) << c.what << ": one line names the missing file";
    }

    files.setSearchPaths({data});
    LogCapture log;
    EXPECT_TRUE(c.load()) << c.what << ": found again in its folders";
    EXPECT_EQ(linesNaming(log, c.file), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCache, AssetFolders,
    ::testing::Values(
        CachedByName{"particle file", "particles", "burst.plist",
                     [] { return ParticleSystem::create("burst.plist")->isValid(); }},
        CachedByName{"skeleton", "skeleton", "rig.json",
                     [] { return SkeletonData::load("rig.json", "rig.atlas", 1.0f) != nullptr; }},
        CachedByName{"picture", "skeleton", "rig.png",
                     [] { return Director::instance().getTextureCache().addImage("rig.png") != nullptr; }}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
