package org.pennyfield.engine;

import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// The game's natives, and the renderer that drives them on the GLSurfaceView's GL thread: the
// first surface launches the game at its size, a re-created one (a lost context) restores what
// the context held, and every frame moves the game on by the time since the last one and draws.
public class PennyfieldRenderer implements GLSurfaceView.Renderer {
    public static native void nativeSetAssetManager(AssetManager manager);
    public static native void nativeConfigure(String assets, String writable, String lang, boolean draw);
    public static native boolean nativeCheckAssets();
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

    private boolean freshContext;

    @Override public void onSurfaceCreated(GL10 gl, EGLConfig config) { freshContext = true; }

    @Override public void onSurfaceChanged(GL10 gl, int width, int height) {
        if (freshContext) {  // first launch, or a lost context rebuilt
            freshContext = false;
            nativeInit(width, height);
        }
    }

    @Override public void onDrawFrame(GL10 gl) { nativeRender(frameTimeNanos()); }

    // The frame's time in monotonic nanoseconds (a host on Choreographer can hand its own in).
    protected long frameTimeNanos() { return System.nanoTime(); }
}
