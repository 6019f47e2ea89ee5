// Natives the input and clock test reads: the game's seconds so far and the input waiting for
// the next frame.
#include <jni.h>

#include "engine/director/Director.h"
#include "platform/android/NativeSession.h"

extern "C" {

JNIEXPORT jdouble JNICALL Java_org_pennyfield_engine_PennyfieldInputHooks_gameSeconds(JNIEnv*, jclass) {
    return engine::Director::instance().getTotalTime();
}

JNIEXPORT jint JNICALL Java_org_pennyfield_engine_PennyfieldInputHooks_pendingInput(JNIEnv*, jclass) {
    return jint(android::pendingInputEvents());
}

}  // extern "C"
