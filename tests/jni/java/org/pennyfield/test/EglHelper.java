package org.pennyfield.test;

// What a GLSurfaceView gives its renderer: a GLES2 context current on this thread (an EGL
// pbuffer here), and the pixels read back.
public final class EglHelper {
    public static native boolean makeCurrent(int width, int height);
    public static native int[] readPixels(int width, int height);
}
