package org.pennyfield.engine;

// Natives for tests: frames, the driver's dump, the back key, a tap, a raw host call.
public class PennyfieldTestHooks {
    public static native void step(int frames);
    public static native String dump();
    public static native void back();
    public static native void tap(float x, float y);
    public static native boolean hostCall(String cls, String method, String sig, String[] args);
}
