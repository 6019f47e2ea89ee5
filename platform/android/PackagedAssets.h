// The game's data straight from the app's package (Android's asset manager under "apk:/"), and
// the check that the data is where the host said.
#pragma once

#include <jni.h>

#include <string>

namespace android {

// The root the package's assets/ folder is read under: nativeConfigure("apk:/", ...).
constexpr const char* kPackageRoot = "apk:/";

// Mounts the app's AssetManager under kPackageRoot (null: unmounts it). Outside Android builds
// there is no asset manager to read: a non-null one logs one line and nothing is mounted.
void setAssetManager(JNIEnv* env, jobject manager);
// Whether the game's data is in `assets` (a folder, or a root under kPackageRoot); false and one
// log line when nothing is configured, no asset manager is mounted for it, or a required file is missing.
bool checkAssets(const std::string& assets);

}  // namespace android
