package org.pennyfield.engine;

// Natives for tests: frames, the driver's dump, the back key, a tap, a raw host call, the log
// line count, a line of text over the screen.
public class PennyfieldTestHooks {
    public static native void step(int frames);
    public static native String dump();
    public static native void back();
    public static native void tap(float x, float y);
    public static native boolean hostCall(String cls, String method, String sig, String[] args);
    public static native long logCount();
    public static native float[] showLine(String text, float size, float x, float y);
}
