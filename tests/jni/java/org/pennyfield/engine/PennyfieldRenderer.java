package org.pennyfield.engine;

// The renderer's natives, as a GLSurfaceView.Renderer and its activity call them: where things
// are, the surface, one frame at the frame time, pause and resume, touches, the back key, and the
// sound an AudioTrack thread pulls.
public class PennyfieldRenderer {
    public static native void nativeConfigure(String assets, String writable, String lang, boolean draw);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender(long frameTimeNanos);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeKeyBack();
    public static native int nativeFillAudio(short[] pcm, int frames);
}
