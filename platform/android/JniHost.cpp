/*
 * Lets native code call Java methods named by strings, with arguments given as text. A static call
 * gets the thread's environment, splits the signature, finds the class and method, converts each
 * argument to the type the signature names, and then calls the JNI function matching the return
 * type. Java return values are dropped; the caller learns only whether the call went through
 * without an exception. The Java VM pointer must be set first, since without it the calls return
 * false. Each failed lookup or call clears its pending exception, so later JNI calls can proceed.
 */
#include "platform/android/JniHost.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/base/Log.h"

namespace android {

namespace {

JavaVM* gVM = nullptr;

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// The parameter types of a JNI signature ("I", "Z", "Ljava/lang/String;", ...) and its return type.
// False for a signature this bridge cannot pass (arrays, malformed text).
bool splitSignature(const std::string& sig, std::vector<std::string>& params, std::string& ret) {
    // For example, "(ILjava/lang/String;)V" yields the parameters "I" and "Ljava/lang/String;" and
    // the return type "V".
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    auto oneType = [&](std::string& out) {
        if (i >= sig.size()) return false;
        char c = sig[i];
        if (c == 'L') {
            size_t end = sig.find(';', i);
            if (end == std::string::npos) return false;
            out = sig.substr(i, end - i + 1);
            i = end + 1;
            return true;
        }
        if (std::string("ZBCSIJFDV").find(c) == std::string::npos) return false;
        out = std::string(1, c);
        ++i;
        return true;
    };
    while (i < sig.size() && sig[i] != ')') {
        std::string t;
        // V is valid only as a return type, so it is turned down among the parameters.
        if (!oneType(t) || t == "V") return false;
        params.push_back(t);
    }
    if (i >= sig.size()) return false;
    ++i;
    if (!oneType(ret)) return false;
    // Text after the return type, as in "()VV", makes the signature malformed.
    return i == sig.size();
}

// Accepts a decimal number only if the whole text is used and it lies within lo..hi; out is
// untouched on failure. For an int, "2147483648" parses but exceeds INT_MAX, and "12x" stops
// before the end, so both are refused.
bool parseLong(const std::string& text, long long lo, long long hi, long long& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtoll reports overflow through errno and does not reset it on success, so an old value
    // would look like a failure.
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Local references made for one call, deleted when it returns.
struct LocalRefs {
    // Declare this after obtaining the environment and keep it alive until the last use of any
    // reference it holds. Null entries are allowed, so results can be kept before they are
    // checked.
    JNIEnv* env;
    std::vector<jobject> refs;
    ~LocalRefs() {
        for (jobject r : refs)
            if (r) env->DeleteLocalRef(r);
    }
    template <class T>
    T keep(T r) {
        refs.push_back(r);
        return r;
    }
};

// Converts only strings, booleans, ints and longs. Other types that the signature splitter
// accepts, such as F, end in the default case and make the call fail before Java is entered.
bool toJValue(JNIEnv* env, LocalRefs& refs, const std::string& type, const std::string& text, jvalue& out) {
    long long n = 0;
    switch (type[0]) {
        case 'L':
            if (type != "Ljava/lang/String;") return false;
            out.l = refs.keep(env->NewStringUTF(text.c_str()));
            return out.l != nullptr || !clearException(env);
        case 'Z':
            if (text == "true" || text == "1") out.z = JNI_TRUE;
            else if (text == "false" || text == "0") out.z = JNI_FALSE;
            else return false;
            return true;
        case 'I':
            if (!parseLong(text, INT_MIN, INT_MAX, n)) return false;
            out.i = jint(n);
            return true;
        case 'J':
            if (!parseLong(text, LLONG_MIN, LLONG_MAX, n)) return false;
            out.j = jlong(n);
            return true;
        default: return false;
    }
}

// A class and one of its static methods; null, with the pending exception cleared, when either is
// missing.
jmethodID findStatic(JNIEnv* env, LocalRefs& refs, const std::string& cls, const std::string& method,
                     const std::string& sig, jclass& c) {
    // A failed class lookup leaves an exception pending, so the method lookup is skipped and the
    // one clear below serves both failures. The class reference belongs to refs and is valid only
    // as long as refs lives.
    c = refs.keep(env->FindClass(cls.c_str()));
    jmethodID m = c ? env->GetStaticMethodID(c, method.c_str(), sig.c_str()) : nullptr;
    if (!m) clearException(env);
    return m;
}

}  // namespace

JavaVM* javaVM() { return gVM; }
void setJavaVM(JavaVM* vm) { gVM = vm; }

// A thread the VM does not know yet is attached on demand, so native threads can call in too. Null
// means there is no VM, or no environment could be had; callers must check for it.
JNIEnv* jniEnv() {
    if (!gVM) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = gVM->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_EDETACHED && gVM->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    return env;
}

std::string toUtf8(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        clearException(env);
        return {};
    }
    // Copied before the release, after which the character buffer may no longer be read.
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

bool JniHost::callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                         const std::vector<std::string>& args) {
    JNIEnv* env = jniEnv();
    if (!env) return false;
    std::vector<std::string> params;
    std::string ret;
    // The count must match because the conversion loop below indexes both lists by the same
    // position.
    if (!splitSignature(sig, params, ret) || params.size() != args.size()) {
        engine::logFormat("host: cannot pass %zu argument(s) to %s.%s%s", args.size(), cls.c_str(), method.c_str(),
                    sig.c_str());
        return false;
    }
    LocalRefs refs{env, {}};
    jclass c = nullptr;
    jmethodID m = findStatic(env, refs, cls, method, sig, c);
    if (!m) return false;
    std::vector<jvalue> values(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        if (!toJValue(env, refs, params[i], args[i], values[i])) {
            engine::logFormat("host: argument %zu of %s.%s is not a %s: '%s'", i + 1, cls.c_str(), method.c_str(),
                        params[i].c_str(), args[i].c_str());
            return false;
        }
    }
    const jvalue* v = values.empty() ? nullptr : values.data();
    // The JNI function has to match the method's return type. An object result is kept only so
    // that its local reference gets deleted.
    switch (ret[0]) {
        case 'V': env->CallStaticVoidMethodA(c, m, v); break;
        case 'L': refs.keep(env->CallStaticObjectMethodA(c, m, v)); break;
        case 'Z': env->CallStaticBooleanMethodA(c, m, v); break;
        case 'B': env->CallStaticByteMethodA(c, m, v); break;
        case 'C': env->CallStaticCharMethodA(c, m, v); break;
        case 'S': env->CallStaticShortMethodA(c, m, v); break;
        case 'I': env->CallStaticIntMethodA(c, m, v); break;
        case 'J': env->CallStaticLongMethodA(c, m, v); break;
        case 'F': env->CallStaticFloatMethodA(c, m, v); break;
        case 'D': env->CallStaticDoubleMethodA(c, m, v); break;
    }
    return !clearException(env);
}

// Fetches an object from a static getter and calls a method on it. Neither call passes arguments,
// so both signatures need empty parameter lists, and the method must return void.
bool JniHost::callOnInstance(const std::string& cls, const std::string& getter, const std::string& getterSig,
                             const std::string& method, const std::string& sig) {
    JNIEnv* env = jniEnv();
    if (!env) return false;
    LocalRefs refs{env, {}};
    jclass c = nullptr;
    jmethodID get = findStatic(env, refs, cls, getter, getterSig, c);
    if (!get) return false;
    jobject obj = refs.keep(env->CallStaticObjectMethod(c, get));
    // The exception test comes first so that a pending exception is cleared even when the object
    // is null.
    if (clearException(env) || !obj) return false;
    // Looked up on the object's runtime class, which may be a subclass of the getter's declared
    // type.
    jclass oc = refs.keep(env->GetObjectClass(obj));
    jmethodID m = env->GetMethodID(oc, method.c_str(), sig.c_str());
    if (!m) {
        clearException(env);
        return false;
    }
    env->CallVoidMethod(obj, m);
    return !clearException(env);
}

void JniHost::messageBox(const std::string& title, const std::string& text) {
    // Logged first, so the text is on record even if the dialog call fails; its result is ignored.
    engine::logFormat("message box: %s: %s", title.c_str(), text.c_str());
    callStatic(hostclass::kBaseActivity, "showDialog", "(Ljava/lang/String;Ljava/lang/String;)V", {title, text});
}

}  // namespace android
