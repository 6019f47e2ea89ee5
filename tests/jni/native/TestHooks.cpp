// Natives only the test host uses: run frames, read the driver's dump, press back, tap, and call
// a host method straight through the bridge.
#include <jni.h>

#include <string>
#include <vector>

#include "Host.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "platform/android/JniHost.h"
#include "platform/android/NativeSession.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_step(JNIEnv*, jclass, jint frames) {
    android::frames(frames);
}

JNIEXPORT jstring JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_dump(JNIEnv* env, jclass) {
    // Without a session the result is an empty JSON object rather than null, so the Java side can
    // parse it either way.
    auto* s = android::session();
    // The replace handler turns bytes that aren't valid UTF-8 into U+FFFD. The default handler
    // throws, and a C++ exception must not cross into Java.
    std::string text = s ? s->dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "{}";
    return env->NewStringUTF(text.c_str());
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_back(JNIEnv*, jclass) {
    engine::Director::instance().queueBackKey();
    // The key is only queued above, so one frame is run to let it take effect before Java gets
    // control back.
    android::frames(1);
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_tap(JNIEnv*, jclass, jfloat x, jfloat y) {
    auto* s = android::session();
    if (!s) return;
    s->touch(int(engine::TouchPhase::Began), {{1, x, y}});
    // Press and release share touch id 1, which makes them one gesture, and each gets its own
    // frame so that the press is handled before the release arrives.
    android::frames(1);
    s->touch(int(engine::TouchPhase::Ended), {{1, x, y}});
    android::frames(1);
}

JNIEXPORT jboolean JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_hostCall(JNIEnv* env, jclass, jstring cls,
                                                                                 jstring method, jstring sig,
                                                                                 jobjectArray args) {
    std::vector<std::string> values;
    // GetArrayLength must not be given null, so a null array counts as no arguments.
    jsize n = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        values.push_back(android::toUtf8(env, s));
        // Local references otherwise live until the native returns, so a long argument list could
        // fill the table.
        env->DeleteLocalRef(s);
    }
    bool ok = currentHost().callStatic(android::toUtf8(env, cls), android::toUtf8(env, method),
                                       android::toUtf8(env, sig), values);
    return ok ? JNI_TRUE : JNI_FALSE;
}

// The number of log lines so far (checks take differences).
JNIEXPORT jlong JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_logCount(JNIEnv*, jclass) {
    return jlong(engine::logCount());
}

// A line of text in magenta over the running screen (in place of the last one), its centre at
// (x, y) in design points, drawn through the game's text path; returns its size in points.
JNIEXPORT jfloatArray JNICALL Java_org_pennyfield_engine_PennyfieldTestHooks_showLine(JNIEnv* env, jclass, jstring text,
                                                                                    jfloat size, jfloat x, jfloat y) {
    float box[2] = {0, 0};
    if (engine::Scene* scene = engine::Director::instance().getRunningScene()) {
        constexpr int kLineTag = 0x7e57;
        if (engine::Node* last = scene->getChildByTag(kLineTag)) last->removeFromParent();
        auto* label = engine::Label::createWithTTF(android::toUtf8(env, text), "arial", size);
        label->setTextColor(engine::Color4B(255, 0, 255, 255));
        label->setPosition(x, y);
        scene->addChild(label, 100000, kLineTag);
        box[0] = label->getTextSize().width;
        box[1] = label->getTextSize().height;
    }
    jfloatArray out = env->NewFloatArray(2);
    env->SetFloatArrayRegion(out, 0, 2, box);
    return out;
}

}  // extern "C"
