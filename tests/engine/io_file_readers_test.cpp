// The file layer through each kind of reader: folders on disk, and a reader a host mounts under a
// root of its own (an app's packaged assets). The same names, search order, misses and loaders
// must behave the same through both; the test reader stands in for the host's asset manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "engine/audio/PcmMixBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/Fonts.h"
#include "engine/render/Image.h"
#include "support/log_capture.h"

namespace {
namespace fs = std::filesystem;
using engine::FileUtils;

// Files held in memory by name, the way a package's asset manager holds them: a folder is any
// name that starts a file's name.
class MemoryReader final : public engine::FileReader {
public:
    // Keys carry no mount prefix: SetUp stores "a/both.txt" while the search path says "mem:/a",
    // so a lookup hits only if the name arrives here with "mem:/" taken off.
    std::map<std::string, std::string> files;
    bool isFile(const std::string& name) const override { return files.count(name) > 0; }
    bool isFolder(const std::string& name) const override {
        // The closing slash keeps "pic" from matching "pictures/logo.png". An empty name gives an
        // empty prefix, which fits any key, so the root counts as a folder as soon as one file is
        // held.
        std::string prefix = name.empty() || name.back() == '/' ? name : name + "/";
        for (const auto& [n, bytes] : files)
            if (n.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    std::optional<std::string> read(const std::string& name, size_t limit) const override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        // substr clips the limit to what is there: "from a" gives "from" for 4 and the whole text
        // for 100. A limit of 0 gives an empty string, which stays distinct from the nullopt of a
        // missing file.
        return it->second.substr(0, limit);
    }
};

// value() throws when the file can't be read, so a lost test file stops SetUp instead of going
// into the tree as empty bytes.
std::string bytesOf(const std::string& path) { return engine::readWholeFile(path).value(); }

enum class Kind { Folder, Mounted };

// Two roots holding the same small tree (first: "a", second: "b"); real game data for the loaders.
class FileReaders : public ::testing::TestWithParam<Kind> {
protected:
    std::map<std::string, std::string> tree;
    std::string rootA, rootB;
    std::string pngSource;  // the picture on disk that the tree holds as pictures/logo.png
    std::shared_ptr<MemoryReader> memory = std::make_shared<MemoryReader>();
    // Stays empty for Kind::Mounted; TearDown takes that as the sign that nothing was written to
    // disk.
    fs::path scratch;

    // Builds the tree once in memory, then hands it to the kind under test: written out as real
    // files, or put into the mounted reader. From there the tests use only rootA, rootB and plain
    // names, so one test body serves both kinds.
    void SetUp() override {
        std::string assets = PF_ASSETS_DIR;
        tree["only-a.txt"] = "from a";
        // The second root has this name too, with other text, so the text read back tells which
        // root answered.
        tree["both.txt"] = "a's copy";
        pngSource = std::string(PF_TEST_DATA) + "/render/" + firstPng();
        tree["pictures/logo.png"] = bytesOf(pngSource);
        tree["fonts/LiberationSans-Regular.ttf"] = bytesOf(assets + "/fonts/LiberationSans-Regular.ttf");
        tree["fonts/KacstBook.ttf"] = bytesOf(assets + "/fonts/KacstBook.ttf");
        tree["fonts/Lohit-Devanagari.ttf"] = bytesOf(assets + "/fonts/Lohit-Devanagari.ttf");
        tree["sounds/beep.mp3"] = bytesOf(std::string(PF_TEST_DATA) + "/audio/beep.mp3");
        tree["sounds/beep.wav"] = bytesOf(std::string(PF_TEST_DATA) + "/audio/beep.wav");
        tree["fonts/broken.ttf"] = "no font in here";
        tree["texts.plist"] = bytesOf(assets + "/MultiLanguage.plist");
        std::map<std::string, std::string> second{{"both.txt", "b's copy"}, {"only-b.txt", "from b"}};
        if (GetParam() == Kind::Folder) {
            // The process id keeps test processes that run side by side out of each other's
            // folders.
            scratch = fs::temp_directory_path() / ("pf-readers-" + std::to_string(::getpid()));
            fs::remove_all(scratch);
            write(scratch / "a", tree);
            write(scratch / "b", second);
            rootA = (scratch / "a").string();
            rootB = (scratch / "b").string();
        } else {
            for (auto& [n, b] : tree) memory->files["a/" + n] = b;
            for (auto& [n, b] : second) memory->files["b/" + n] = b;
            FileUtils::instance().mount("mem:/", memory);
            rootA = "mem:/a";
            rootB = "mem:/b";
        }
        saved_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({rootA, rootB});
        // A font left open by an earlier test could answer for this reader, and a failure already
        // reported could swallow the log line that the broken font must give.
        engine::fonts::closeAll();
    }
    void TearDown() override {
        engine::fonts::closeAll();
        FileUtils::instance().setSearchPaths(saved_);
        // Runs for both kinds, so a null reader must also be accepted where nothing was mounted.
        FileUtils::instance().mount("mem:/", nullptr);
        if (!scratch.empty()) fs::remove_all(scratch);
    }

private:
    std::vector<std::string> saved_;
    static void write(const fs::path& dir, const std::map<std::string, std::string>& files) {
        for (auto& [n, b] : files) {
            // Made for each file, since names such as "pictures/logo.png" bring their own
            // subfolder; for "only-a.txt" the parent is the root itself.
            fs::create_directories((dir / n).parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before a test reads the file.
            std::ofstream(dir / n, std::ios::binary) << b;
        }
    }
    static std::string firstPng() {
        // Directory order is unspecified, so this may be any PNG there. That is enough because the
        // tests compare with pngSource, not with a fixed size or colour.
        for (auto& e : fs::directory_iterator(std::string(PF_TEST_DATA) + "/render"))
            if (e.path().extension() == ".png") return e.path().filename().string();
        return "missing.png";
    }
};

TEST_P(FileReaders, NamesResolveInSearchOrderAndMissesAreEmpty) {
    auto& fu = FileUtils::instance();
    // The roots are set without a closing slash, so the join has to add exactly one.
    EXPECT_EQ(fu.fullPath("both.txt"), rootA + "/both.txt") << "the first root wins";
    EXPECT_EQ(fu.readFile("both.txt").value_or(""), "a's copy");
    EXPECT_EQ(fu.readFile("only-b.txt").value_or(""), "from b") << "later roots are searched";
    EXPECT_EQ(fu.fullPath("missing.txt"), "");
    EXPECT_FALSE(fu.readFile("missing.txt").has_value());
    EXPECT_FALSE(fu.exists("pictures")) << "folders are no files";
    EXPECT_TRUE(fu.isFolder(rootA + "/pictures"));
    EXPECT_FALSE(fu.isFolder(rootA + "/nowhere"));
    EXPECT_EQ(engine::readFilePrefix(fu.fullPath("only-a.txt"), 4).value_or(""), "from");
    EXPECT_EQ(engine::readFilePrefix(fu.fullPath("only-a.txt"), 100).value_or(""), "from a") << "a short file reads whole";
    // Full names go straight to the reader that owns them, without the search path.
    EXPECT_FALSE(engine::readWholeFile(rootA + "/missing.txt").has_value());
}

TEST_P(FileReaders, PicturesFontsSoundsAndTextsLoadThroughTheReader) {
    auto& fu = FileUtils::instance();
    std::string png = fu.fullPath("pictures/logo.png");
    engine::Image img = engine::Image::load(png);
    // The same picture read from its place on disk is the reference: an equal centre pixel shows
    // that the bytes came through the reader intact.
    engine::Image onDisk = engine::Image::load(pngSource);
    ASSERT_TRUE(img.isValid());
    int w = 0, h = 0;
    ASSERT_TRUE(engine::Image::readPngSize(png, w, h));
    EXPECT_EQ(w, img.width());
    EXPECT_EQ(h, img.height());
    EXPECT_EQ(img.pixel(w / 2, h / 2), onDisk.pixel(w / 2, h / 2));

    engine::fonts::TextStyle style;
    style.pixelSize = 32;
    EXPECT_TRUE(engine::fonts::renderText("Hello", "arial", style).isValid()) << "the named font from the reader";
    EXPECT_TRUE(engine::fonts::renderText("مرحبا", "arial", style).isValid()) << "the Arabic fallback from the reader";
    EXPECT_TRUE(engine::fonts::renderText("नमस्ते", "arial", style).isValid()) << "the Devanagari fallback from the reader";

    for (const char* sound : {"sounds/beep.mp3", "sounds/beep.wav"}) {
        auto s = engine::decodeSound(fu.fullPath(sound));
        ASSERT_NE(s, nullptr) << sound;
        // Only the last part of the name is kept, so "sounds/beep.mp3" is measured against
        // audio/beep.mp3 in the test data.
        EXPECT_EQ(s->frames(), engine::decodeSound(std::string(PF_TEST_DATA) + "/audio/" + fs::path(sound).filename().string())->frames());
    }
    EXPECT_TRUE(engine::PropertyList::load("texts.plist").isValid());
}

// The line counts run on through the test: one for the missing picture, two after the text file,
// and still three after both tries with the broken font. A new check that logs must go at the end
// or shift the numbers after it.
TEST_P(FileReaders, MissingOrBrokenFilesLogOneLineAndGiveNothing) {
    auto& fu = FileUtils::instance();
    LogCapture log;
    // Built from rootA because fullPath gives an empty string for a missing name, and the loader
    // would then never see this one.
    EXPECT_FALSE(engine::Image::load(rootA + "/pictures/none.png").isValid());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(engine::Image::load(fu.fullPath("only-a.txt")).isValid()) << "not a PNG";
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines.back().find("only-a.txt"), std::string::npos) << log.lines.back();
    engine::fonts::TextStyle style;
    EXPECT_FALSE(engine::fonts::renderText("Hi", "broken.ttf", style).isValid());
    // The text differs from the first call, so the single log line has to come from remembering
    // the font's failure, not from repeating the same request.
    EXPECT_FALSE(engine::fonts::renderText("Hi again", "broken.ttf", style).isValid());
    ASSERT_EQ(log.lines.size(), 3u) << "a font that fails to open says so once";
    EXPECT_NE(log.lines.back().find("broken.ttf"), std::string::npos) << log.lines.back();
    EXPECT_EQ(engine::decodeSound(fu.fullPath("only-a.txt")), nullptr);
    EXPECT_EQ(engine::decodeSound(rootA + "/sounds/none.mp3"), nullptr);
}

// The lambda's result becomes the end of each test's name, so it must be unique per kind and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FileReaders, ::testing::Values(Kind::Folder, Kind::Mounted),
                         [](const auto& info) { return info.param == Kind::Folder ? "Folders" : "MountedReader"; });

}  // namespace
