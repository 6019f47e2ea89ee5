package org.pennyfield.engine;

// The renderer's natives: where things are, the surface, one frame, pause and resume.
public class PennyfieldRenderer {
    public static native void nativeConfigure(String assets, String writable, String lang, boolean draw);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
