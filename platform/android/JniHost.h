// The host on a device: every game call into the host becomes a static Java method call looked up
// by class, name and JNI signature. A missing method or a thrown exception is cleared on the spot,
// so the call does nothing and the next one works.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "Host.h"

namespace android {

// The virtual machine the library was loaded into (set by JNI_OnLoad).
JavaVM* javaVM();
void setJavaVM(JavaVM* vm);
// The calling thread's JNI environment (attached on first use), or null without a virtual machine.
JNIEnv* jniEnv();
// A Java string as UTF-8 text (empty for null).
std::string toUtf8(JNIEnv* env, jstring s);

class JniHost : public Host {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const std::vector<std::string>& args) override;
    bool callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                        const std::string& method, const std::string& sig) override;
    // Shown by the engine's base activity ("showDialog" with title and text).
    void messageBox(const std::string& title, const std::string& text) override;
};

}  // namespace android
