package com.brightkin.pennyfield;

import java.io.File;
import org.pennyfield.engine.PennyfieldActivity;

// The bridge: the share sheet the game opens, and the four callbacks into the game (call them on
// the GL thread: PennyfieldActivity.runOnGame).
public class AndroidJNI {
    // The share button: `name` is a picture just saved in the private folder.
    public static void SaveImageAndroidJNI(final String name) {
        final PennyfieldActivity a = PennyfieldActivity.current();
        if (a != null) a.runOnUiThread(() -> a.onShareImageFile(new File(a.getFilesDir(), name)));
    }

    public static native void ScaleMyView(String pixels);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
    public static native void saveShareCallback();
}
