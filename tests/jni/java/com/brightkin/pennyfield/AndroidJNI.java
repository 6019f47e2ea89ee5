package com.brightkin.pennyfield;

// The bridge: the share sheet the game opens, and the four callbacks into the game.
public class AndroidJNI {
    public static void SaveImageAndroidJNI(String name) { HostLog.add("AndroidJNI", "SaveImageAndroidJNI", name); }

    public static native void ScaleMyView(String pixels);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
    public static native void saveShareCallback();
}
