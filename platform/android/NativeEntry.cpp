// The native side of the host application: JNI_OnLoad, the renderer's entry points (configure,
// surface created, one frame at the host's frame time, pause and resume), touches and the back
// key, the sound the host pulls, and the four callbacks of the bridge class.
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "AndroidJNI.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "platform/android/JniHost.h"
#include "platform/android/NativeSession.h"

namespace android {

namespace {
// Made on the first surface and never deleted: the process ends with the host, and tearing the
// run down from the host's exit path would race the library's other statics.
std::atomic<host::Session*> gSession{nullptr};
host::Options gOptions;
bool gDraw = true;

// The host's frame times, any nanoseconds (System.nanoTime() may be negative): the first frame
// counts as 1/60 s, a long stall (the app was away) at most 0.1 s, as the desktop clamps it, and a
// clock that went back counts nothing.
bool gHadFrame = false;
int64_t gLastFrameNanos = 0;
float frameDt(int64_t now) {
    float dt = 1.0f / 60.0f;
    if (gHadFrame) {
        // The difference taken unsigned: exact for any two times, where a signed one can overflow.
        uint64_t since = uint64_t(now) - uint64_t(gLastFrameNanos);
        dt = now < gLastFrameNanos ? 0.0f : since >= 100'000'000u ? 0.1f : float(double(since) / 1e9);
    }
    gHadFrame = true;
    gLastFrameNanos = now;
    return std::clamp(dt, 0.0f, 0.1f);
}

// Input arrives on the UI thread and waits here for the GL thread's next frame. Moves of a finger
// that arrive before the frame are one move to where it went last, and the queue holds at most
// kMaxPendingInput events: past that, moves are dropped (a finger's end still says where it
// lifted), never a finger going down, lifting or being cancelled, nor the back key.
struct PendingInput {
    bool back = false;
    int phase = 0;
    std::vector<engine::TouchDispatcher::Point> points;
};
constexpr size_t kMaxPendingInput = 256;
constexpr size_t kMaxFingers = 64;  // per event: more than any screen has
std::mutex gInputMutex;
std::vector<PendingInput> gInput;

// Folds a move into the queue's last event when that is a move too; true when it did.
bool foldMove(std::vector<PendingInput>& queue, const PendingInput& in) {
    if (queue.empty() || queue.back().back || queue.back().phase != int(engine::TouchPhase::Moved)) return false;
    auto& points = queue.back().points;
    for (const auto& p : in.points) {
        auto same = std::find_if(points.begin(), points.end(), [&](const auto& q) { return q.id == p.id; });
        if (same != points.end()) *same = p;
        else if (points.size() < kMaxFingers) points.push_back(p);
    }
    return true;
}

void deliverInput() {
    std::vector<PendingInput> pending;
    {
        std::lock_guard<std::mutex> lock(gInputMutex);
        pending.swap(gInput);
    }
    auto& dir = engine::Director::instance();
    for (auto& in : pending) {
        if (in.back) dir.queueBackKey();
        else dir.queueTouches(engine::TouchPhase(in.phase), std::move(in.points));
    }
}
}  // namespace

host::Session* session() { return gSession.load(); }

const std::string& configuredAssets() { return gOptions.assets; }

void configure(const std::string& assets, const std::string& writable, const std::string& lang, bool draw) {
    gOptions.assets = assets;
    gOptions.writable = writable;
    gOptions.run.deviceLanguage = lang;
    gDraw = draw;
}

void surfaceCreated(int width, int height) {
    if (host::Session* s = gSession.load()) {
        s->app().surfaceCreated(width, height);  // a re-created surface: textures come back
        return;
    }
    gOptions.width = width > 0 ? width : 1;
    gOptions.height = height > 0 ? height : 1;
    gOptions.parts = host::SessionParts{gDraw ? host::RenderTarget::CurrentContext : host::RenderTarget::Nothing,
                                        host::ClockSource::Virtual, host::AudioOutput::PulledByHost};
    gOptions.makeHost = [] { return std::make_unique<JniHost>(); };
    auto* s = new host::Session(gOptions, host::createGameApp(), ".");
    gSession.store(s);
    s->launch();
}

void renderFrame(int64_t frameTimeNanos) {
    host::Session* s = gSession.load();
    if (!s) return;
    deliverInput();
    s->frame(frameDt(frameTimeNanos));
}

void frames(int n) {
    host::Session* s = gSession.load();
    if (!s) return;
    for (int i = 0; i < n; ++i) {
        deliverInput();
        s->frame(1.0f / 60.0f);
    }
}

void queueTouches(int phase, const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys) {
    PendingInput in;
    in.phase = phase;
    size_t n = std::min({ids.size(), xs.size(), ys.size()});
    for (size_t i = 0; i < n; ++i) in.points.push_back({ids[i], {xs[i], ys[i]}, std::nullopt});
    if (in.points.empty()) return;
    std::lock_guard<std::mutex> lock(gInputMutex);
    if (phase == int(engine::TouchPhase::Moved)) {
        if (foldMove(gInput, in)) return;
        if (gInput.size() >= kMaxPendingInput) return;
    }
    gInput.push_back(std::move(in));
}

size_t pendingInputEvents() {
    std::lock_guard<std::mutex> lock(gInputMutex);
    return gInput.size();
}

void queueBackKey() {
    std::lock_guard<std::mutex> lock(gInputMutex);
    gInput.push_back(PendingInput{true, 0, {}});
}

void fillAudio(int16_t* out, size_t frames) {
    if (host::Session* s = gSession.load()) s->pullAudio(out, frames);
    else std::fill(out, out + frames * 2, int16_t(0));
}

}  // namespace android

namespace {

// One touch event from Java arrays of pointer ids and positions.
void touchesFromArrays(JNIEnv* env, int phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (!ids || !xs || !ys) return;
    jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys),
                        jsize(android::kMaxFingers)});
    std::vector<int> i(size_t(std::max<jsize>(n, 0)));
    std::vector<float> x(i.size()), y(i.size());
    if (n > 0) {
        env->GetIntArrayRegion(ids, 0, n, reinterpret_cast<jint*>(i.data()));
        env->GetFloatArrayRegion(xs, 0, n, x.data());
        env->GetFloatArrayRegion(ys, 0, n, y.data());
    }
    android::queueTouches(phase, i, x, y);
}

}  // namespace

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

// GL thread: the renderer's surface was created (first time: the game launches) or re-created,
// with its context current.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeInit(JNIEnv*, jclass, jint w, jint h) {
    android::surfaceCreated(w, h);
}

// GL thread: one frame at the host's frame time (Choreographer's, in nanoseconds).
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeRender(JNIEnv*, jclass, jlong frameTimeNanos) {
    android::renderFrame(int64_t(frameTimeNanos));
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (auto* s = android::session()) s->app().enterBackground();
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (auto* s = android::session()) s->app().enterForeground();
}

// Any thread: touches in surface pixels (origin top left), delivered in the next frame.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                                       jfloat y) {
    android::queueTouches(int(engine::TouchPhase::Began), {int(id)}, {float(x)}, {float(y)});
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                                     jfloat y) {
    android::queueTouches(int(engine::TouchPhase::Ended), {int(id)}, {float(x)}, {float(y)});
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                                      jfloatArray xs, jfloatArray ys) {
    touchesFromArrays(env, int(engine::TouchPhase::Moved), ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                                        jfloatArray xs, jfloatArray ys) {
    touchesFromArrays(env, int(engine::TouchPhase::Cancelled), ids, xs, ys);
}

// Any thread: the back key, delivered in the next frame.
JNIEXPORT void JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeKeyBack(JNIEnv*, jclass) {
    android::queueBackKey();
}

// The host's audio thread: fills `pcm` with `frames` stereo 16-bit frames at 44.1 kHz; returns the
// frames written (fewer when the array is shorter).
JNIEXPORT jint JNICALL Java_org_pennyfield_engine_PennyfieldRenderer_nativeFillAudio(JNIEnv* env, jclass, jshortArray pcm,
                                                                                    jint frames) {
    if (!pcm || frames <= 0) return 0;
    jsize room = env->GetArrayLength(pcm) / 2;
    jint n = std::min<jint>(frames, room);
    if (n <= 0) return 0;
    jshort* samples = env->GetShortArrayElements(pcm, nullptr);
    if (!samples) return 0;
    android::fillAudio(reinterpret_cast<int16_t*>(samples), size_t(n));
    env->ReleaseShortArrayElements(pcm, samples, 0);
    return n;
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
