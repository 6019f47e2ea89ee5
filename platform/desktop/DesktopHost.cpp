#include "platform/desktop/DesktopHost.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string join(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : ", ") + a;
    return s;
}

// The pictures folder the desktop names in ~/.config/user-dirs.dirs; "" when it names none. As the
// file's rules say, a value is "$HOME/Path" or "/Path" in double quotes, backslash escaping the next
// character, and the last line for a name wins. "$HOME" counts only as the whole first component
// ("$HOMEfoo" is no folder), a value holding a NUL is refused rather than cut short, and a value
// that is the home folder itself means "no pictures folder".
std::string xdgPicturesDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    std::string file = (cfg && *cfg == '/' ? std::string(cfg) : std::string(home) + "/.config") + "/user-dirs.dirs";
    engine::ReadFailure failure;
    std::optional<std::string> text = engine::readRegularFile(file, 64 * 1024, failure);
    if (!text) return "";
    const std::string homeDir = home;
    std::string found;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find_first_not_of(" \t");
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value;
        bool closed = false;
        for (size_t i = at + key.size(); i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        if (!closed || value.find('\0') != std::string::npos) {
            found.clear();
            continue;
        }
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) value = homeDir + value.substr(5);
        else if (value.empty() || value[0] != '/') value.clear();
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        std::string homeTrimmed = homeDir;
        while (homeTrimmed.size() > 1 && homeTrimmed.back() == '/') homeTrimmed.pop_back();
        found = value == homeTrimmed ? "" : value;
    }
    return found;
}

// What a share cut short by a kill left behind: its temporary file (".pennyfield-….png.XXXXXX"),
// once it is old enough that no other run of the game can still be writing it.
void removeLeftoverParts(const std::string& folder) {
    std::error_code ec;
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const size_t png = name.rfind(".png.");
        if (name.rfind(".pennyfield-", 0) != 0 || png == std::string::npos || name.size() != png + 5 + 6) continue;
        std::error_code e;
        if (entry.is_regular_file(e) && entry.last_write_time(e) < cutoff) fs::remove(entry.path(), e);
    }
}

// A short white flash over the running scene, and a sparkle: the picture was kept.
void showKept() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // With no scene running there is neither flash nor sound.
    if (!scene) return;
    auto* flash = engine::ColorLayer::create({255, 255, 255, 170});
    // The huge z order puts the flash above the scene's other children.
    scene->addChild(flash, 1 << 30);
    // RemoveSelf takes the layer out after the 0.35 s fade, so repeated pictures do not pile up
    // invisible layers.
    flash->runAction(engine::Sequence::create(engine::FadeOut::create(0.35f), engine::RemoveSelf::create()));
    engine::AudioEngine::instance().playEffect("particle 1.mp3");
}

}  // namespace

// Only names the folder; keepPicture() creates it.
std::string DesktopHost::picturesFolder() {
    std::string pictures = xdgPicturesDir();
    if (!pictures.empty()) return pictures + "/Pennyfield";
    return engine::FileUtils::instance().writablePath() + "pictures";
}

// The stamp is local time to the second, 15 characters. Pictures kept within the same second get
// "-2", "-3" and so on before ".png".
std::string DesktopHost::newPicturePath(const std::string& folder, std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = folder + "/pennyfield-" + stamp;
    std::string path = base + ".png";
    for (int n = 2; fs::exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

std::string DesktopHost::keepPicture(const std::string& shareFile, std::time_t now) {
    std::error_code ec;
    std::string folder = picturesFolder();
    fs::create_directories(folder, ec);
    if (ec) {
        engine::logFormat("share: the picture could not be kept in %s: %s", folder.c_str(), ec.message().c_str());
        return "";
    }
    removeLeftoverParts(folder);
    engine::ReadFailure failure;
    constexpr size_t kMaxPictureBytes = size_t(256) << 20;
    std::optional<std::string> picture = engine::readRegularFile(shareFile, kMaxPictureBytes, failure);
    if (!picture) {
        engine::logFormat("share: the picture %s: %s", shareFile.c_str(), failure.describe(kMaxPictureBytes).c_str());
        return "";
    }
    // Written whole under a temporary name, then named: a kill or a full disk leaves no part of a
    // picture, and never over an earlier picture, even one that appeared since the name was chosen.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = newPicturePath(folder, now);
        int err = engine::writeFileWhole(path, *picture, false);
        if (err == 0) return path;
        if (err != EEXIST) {
            engine::logFormat("share: the picture could not be kept in %s: %s", folder.c_str(), std::strerror(err));
            return "";
        }
    }
    engine::logFormat("share: the picture could not be kept in %s: every name is taken", folder.c_str());
    return "";
}

bool DesktopHost::callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                             const std::vector<std::string>& args) {
    bool ok = RecordingHost::callStatic(cls, method, sig, args);
    if (verbose_) std::fprintf(stderr, "pennyfield: host call %s(%s)\n", method.c_str(), join(args).c_str());
    if (ok && method == "SaveImageAndroidJNI" && !args.empty()) {
        std::string kept = keepPicture(engine::FileUtils::instance().writablePath() + args[0], std::time(nullptr));
        if (!kept.empty()) {
            showKept();
            // Where it went, for the grown-up who looks for it (the game itself only flashes).
            std::printf("pennyfield: picture kept as %s\n", kept.c_str());
            std::fflush(stdout);
        }
    }
    return ok;
}

bool DesktopHost::callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                                 const std::string& method, const std::string& sig) {
    bool ok = RecordingHost::callOnInstance(cls, getter, getterSig, method, sig);
    if (verbose_) std::fprintf(stderr, "pennyfield: host call %s.%s()\n", getter.c_str(), method.c_str());
    return ok;
}

// No dialog opens: the text goes to stderr, and only in a verbose run.
void DesktopHost::messageBox(const std::string& title, const std::string& text) {
    if (verbose_) std::fprintf(stderr, "pennyfield: message box: %s: %s\n", title.c_str(), text.c_str());
}

}  // namespace host
