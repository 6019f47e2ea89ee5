// What a phone's GLSurfaceView does for its renderer, done for the Java test host: an EGL pbuffer
// with a GLES2 context made current on the calling thread, and the pixels read back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstring>
#include <vector>

namespace {

EGLDisplay openDisplay() {
    // Mesa's surfaceless platform needs no display server; any other EGL takes the default display.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_pennyfield_test_EglHelper_makeCurrent(JNIEnv*, jclass, jint width, jint height) {
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API)) return JNI_FALSE;
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                    EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                    EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) return JNI_FALSE;
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttribs);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT) return JNI_FALSE;
    return eglMakeCurrent(display, surface, surface, context) ? JNI_TRUE : JNI_FALSE;
}

// The current framebuffer's pixels, RGBA packed in ints (bottom row first, as GL reads them).
JNIEXPORT jintArray JNICALL Java_org_pennyfield_test_EglHelper_readPixels(JNIEnv* env, jclass, jint width, jint height) {
    std::vector<jint> pixels(size_t(width) * size_t(height));
    glFinish();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    jintArray out = env->NewIntArray(jsize(pixels.size()));
    env->SetIntArrayRegion(out, 0, jsize(pixels.size()), pixels.data());
    return out;
}

}  // extern "C"
