#include "platform/desktop/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// The pictures folder the desktop names in ~/.config/user-dirs.dirs (XDG_PICTURES_DIR="$HOME/...");
// "" when it names none.
std::string xdgPicturesDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    std::string file = (cfg && *cfg == '/' ? std::string(cfg) : std::string(home) + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.rfind(key, 0) != 0) continue;
        size_t end = line.find('"', key.size());
        if (end == std::string::npos) return "";
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (value.empty() || value[0] != '/' || value == home || value == std::string(home) + "/") return "";
        return value;
    }
    return "";
}

// A short white flash over the running scene, and a sparkle: the picture was kept.
void showKept() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    auto* flash = engine::ColorLayer::create({255, 255, 255, 170});
    scene->addChild(flash, 1 << 30);
    flash->runAction(engine::Sequence::create(engine::FadeOut::create(0.35f), engine::RemoveSelf::create()));
    engine::AudioEngine::instance().playEffect("particle 1.mp3");
}

}  // namespace

std::string DesktopHost::picturesFolder() {
    std::string pictures = xdgPicturesDir();
    if (!pictures.empty()) return pictures + "/Pennyfield";
    return engine::FileUtils::instance().writablePath() + "pictures";
}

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
    std::string path = newPicturePath(folder, now);
    // Never over an earlier picture, even one that appeared since the name was chosen.
    if (ec || !fs::copy_file(shareFile, path, fs::copy_options::none, ec)) {
        engine::logFormat("share: the picture could not be kept in %s: %s", folder.c_str(),
                          ec ? ec.message().c_str() : "the name is taken");
        return "";
    }
    return path;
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

void DesktopHost::messageBox(const std::string& title, const std::string& text) {
    if (verbose_) std::fprintf(stderr, "pennyfield: message box: %s: %s\n", title.c_str(), text.c_str());
}

}  // namespace host
