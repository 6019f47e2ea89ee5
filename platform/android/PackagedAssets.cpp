// The game's data read straight from the app's package: a file-layer reader over Android's asset
// manager, mounted under "apk:/" (nothing is unpacked), and the check a host makes before the
// first frame that the data is where nativeConfigure said.
#include "platform/android/PackagedAssets.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "platform/android/JniHost.h"
#include "platform/android/NativeSession.h"

#ifdef __ANDROID__
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#endif

namespace android {

namespace {

// Files the game cannot start without: the texts of every language and the picture pages' index.
constexpr const char* kRequiredFiles[] = {"MultiLanguage.plist", "atlas/pages.txt"};

#ifdef __ANDROID__
// The APK's assets/ folder through the asset manager. Names are relative to assets/.
class AssetManagerReader final : public engine::FileReader {
public:
    AssetManagerReader(AAssetManager* manager, jobject keepAlive) : manager_(manager), keepAlive_(keepAlive) {}
    ~AssetManagerReader() override {
        if (JNIEnv* env = jniEnv()) env->DeleteGlobalRef(keepAlive_);
    }

    bool isFile(const std::string& name) const override {
        AAsset* asset = AAssetManager_open(manager_, name.c_str(), AASSET_MODE_UNKNOWN);
        if (!asset) return false;
        AAsset_close(asset);
        return true;
    }

    bool isFolder(const std::string& name) const override {
        // A folder of the package is one that lists a file (the manager opens any name as a folder).
        AAssetDir* dir = AAssetManager_openDir(manager_, name.c_str());
        if (!dir) return false;
        bool any = AAssetDir_getNextFileName(dir) != nullptr;
        AAssetDir_close(dir);
        return any;
    }

    std::optional<std::string> read(const std::string& name, size_t limit) const override {
        AAsset* asset = AAssetManager_open(manager_, name.c_str(), limit < 4096 ? AASSET_MODE_STREAMING : AASSET_MODE_BUFFER);
        if (!asset) return std::nullopt;
        off64_t length = AAsset_getLength64(asset);
        std::string bytes;
        bytes.resize(length > 0 ? std::min(size_t(length), limit) : 0);
        size_t got = 0;
        while (got < bytes.size()) {
            int n = AAsset_read(asset, bytes.data() + got, bytes.size() - got);
            if (n < 0) {
                AAsset_close(asset);
                return std::nullopt;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        AAsset_close(asset);
        bytes.resize(got);
        return bytes;
    }

private:
    AAssetManager* manager_;
    jobject keepAlive_;  // the Java AssetManager the native one belongs to
};
#endif

bool isPackageRoot(const std::string& assets) { return assets.compare(0, std::string(kPackageRoot).size(), kPackageRoot) == 0; }

}  // namespace

void setAssetManager(JNIEnv* env, jobject manager) {
    auto& files = engine::FileUtils::instance();
    files.mount(kPackageRoot, nullptr);
    if (!manager) return;
#ifdef __ANDROID__
    AAssetManager* native = AAssetManager_fromJava(env, manager);
    if (!native) {
        engine::logLine("assets: the asset manager handed over has no native side");
        return;
    }
    files.mount(kPackageRoot, std::make_shared<AssetManagerReader>(native, env->NewGlobalRef(manager)));
#else
    (void)env;
    engine::logFormat("assets: this build reads no Android asset manager; %s stays empty", kPackageRoot);
#endif
}

bool checkAssets(const std::string& assets) {
    if (assets.empty()) {
        engine::logLine("assets: nativeConfigure has not said where the game's data is");
        return false;
    }
    auto& files = engine::FileUtils::instance();
    std::string inside;
    auto reader = files.readerFor(assets, inside);
    if (isPackageRoot(assets) && dynamic_cast<const engine::FolderReader*>(reader.get())) {
        engine::logFormat("assets: no asset manager for %s (nativeSetAssetManager was given none)", assets.c_str());
        return false;
    }
    std::string dir = assets.back() == '/' ? assets : assets + "/";
    for (const char* name : kRequiredFiles) {
        std::string path = dir + name;
        auto r = files.readerFor(path, inside);
        if (inside.empty() || !r->isFile(inside)) {
            engine::logFormat("assets: the game's data is not in %s (no %s)", assets.c_str(), name);
            return false;
        }
    }
    return true;
}

}  // namespace android

extern "C" {

// Any thread, before nativeConfigure("apk:/", ...): the app's AssetManager (getAssets()), whose
// packaged assets/ folder the game then reads under "apk:/". Null unmounts it.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeSetAssetManager(JNIEnv* env, jclass,
                                                                                          jobject manager) {
    android::setAssetManager(env, manager);
}

// Any thread, after nativeConfigure: whether the game's data is where it said (false: one log line).
JNIEXPORT jboolean JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeCheckAssets(JNIEnv*, jclass) {
    return android::checkAssets(android::configuredAssets()) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
