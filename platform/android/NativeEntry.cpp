// The native side of the host application: JNI_OnLoad, the renderer's entry points (configure,
// surface created, one frame, pause and resume) and the four callbacks of the bridge class.
#include <jni.h>

#include <memory>

#include "AndroidJNI.h"
#include "engine/base/Log.h"
#include "platform/android/JniHost.h"
#include "platform/android/NativeSession.h"

namespace android {

namespace {
// Made on the first surface and never deleted: the process ends with the host, and tearing the
// run down from the host's exit path would race the library's other statics.
host::Session* gSession = nullptr;
host::Options gOptions = [] {
    host::Options o;
    o.headless = true;  // offscreen context, recording audio and virtual time: the library's own clock
    o.noRender = true;
    return o;
}();
}  // namespace

host::Session* session() { return gSession; }

void configure(const std::string& assets, const std::string& writable, const std::string& lang, bool draw) {
    gOptions.assets = assets;
    gOptions.writable = writable;
    gOptions.lang = lang;
    gOptions.noRender = !draw;
}

void surfaceCreated(int width, int height) {
    if (!gSession) {
        gOptions.width = width > 0 ? width : 1;
        gOptions.height = height > 0 ? height : 1;
        gSession = new host::Session(gOptions, host::createGameApp(), ".");
        setHost(std::make_unique<JniHost>());
        gSession->launch();
        return;
    }
    gSession->app().surfaceCreated(width, height);
}

void frames(int n) {
    if (!gSession) return;
    for (int i = 0; i < n; ++i) gSession->frame(1.0f / 60.0f);
}

}  // namespace android

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    android::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

// Where the assets and the writable folder are, the device language, and whether to draw.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeConfigure(JNIEnv* env, jclass, jstring assets,
                                                                                    jstring writable, jstring lang,
                                                                                    jboolean draw) {
    android::configure(android::toUtf8(env, assets), android::toUtf8(env, writable), android::toUtf8(env, lang),
                       draw == JNI_TRUE);
}

// The renderer's drawing surface was created (first time: the game launches) or re-created.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
    android::surfaceCreated(w, h);
}

// One frame of 1/60 s.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeRender(JNIEnv*, jclass) {
    android::frames(1);
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (auto* s = android::session()) s->app().enterBackground();
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (auto* s = android::session()) s->app().enterForeground();
}

JNIEXPORT void JNICALL Java_com_brightkin_pennyfield_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    AndroidJNI::ScaleMyView(android::toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_brightkin_pennyfield_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    AndroidJNI::isAdColonyAdAvailable();
}

JNIEXPORT void JNICALL Java_com_brightkin_pennyfield_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    AndroidJNI::AdColonyVideoShown();
}

JNIEXPORT void JNICALL Java_com_brightkin_pennyfield_AndroidJNI_saveShareCallback(JNIEnv*, jclass) {
    AndroidJNI::saveShareCallback();
}

}  // extern "C"
