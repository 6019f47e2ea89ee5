package org.pennyfield.engine;

import android.app.Activity;
import android.app.AlertDialog;
import android.os.Bundle;
import java.io.File;
import java.util.Locale;

// The engine's base activity: loads the library, hands it the packaged assets (read in place), the
// private folder and the device language, shows the surface, runs the sound, passes the lifecycle
// and the back key on, and takes the game's calls for message boxes and full-screen ads.
public class PennyfieldActivity extends Activity {
    static { System.loadLibrary(libraryName()); }

    private static volatile PennyfieldActivity current;
    protected PennyfieldGLSurfaceView view;
    private PennyfieldAudio audio;

    // The native library's name ("pennyfield": libpennyfield.so); a test build loads its own copy.
    static String libraryName() { return System.getProperty("pennyfield.library", "pennyfield"); }

    // The activity in front, or null.
    public static PennyfieldActivity current() { return current; }

    @Override protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        current = this;
        PennyfieldRenderer.nativeConfigure(assetsRoot(), getFilesDir().getAbsolutePath(),
                                           Locale.getDefault().getLanguage(), true);
        if (!PennyfieldRenderer.nativeCheckAssets())
            showMessage("Pennyfield", "The game's pictures and sounds are missing. Please install the game again.");
        view = new PennyfieldGLSurfaceView(this, createRenderer());
        setContentView(view);
        audio = new PennyfieldAudio();
        audio.start();
    }

    // Where the game's data is: the package's assets/ folder through the asset manager. A host
    // that keeps the data elsewhere returns that folder's path.
    protected String assetsRoot() {
        PennyfieldRenderer.nativeSetAssetManager(getAssets());
        return "apk:/";
    }

    protected PennyfieldRenderer createRenderer() { return new PennyfieldRenderer(); }

    @Override protected void onPause() {
        view.queueEvent(PennyfieldRenderer::nativeOnPause);
        view.onPause();
        audio.pause();
        super.onPause();
    }

    @Override protected void onResume() {
        super.onResume();
        if (view == null) return;
        view.onResume();
        view.queueEvent(PennyfieldRenderer::nativeOnResume);
        audio.resume();
    }

    @Override protected void onDestroy() {
        audio.stop();
        if (current == this) current = null;
        super.onDestroy();
    }

    // The game decides: it leads back through its screens (see the activity's getInstance()).
    @Override public void onBackPressed() { PennyfieldRenderer.nativeKeyBack(); }

    public PennyfieldGLSurfaceView surface() { return view; }
    public PennyfieldAudio audio() { return audio; }

    // Runs `r` on the GL thread, where everything that moves the game belongs.
    public void runOnGame(Runnable r) { view.queueEvent(r); }

    // A platform message box (the game's call, on the GL thread).
    public static void showDialog(final String title, final String text) {
        final PennyfieldActivity a = current;
        if (a != null) a.runOnUiThread(() -> a.showMessage(title, text));
    }

    // A full-screen ad may show now: an app with ads shows one in onInterstitialAd().
    public static void showInterstitialAd() {
        final PennyfieldActivity a = current;
        if (a != null) a.runOnUiThread(a::onInterstitialAd);
    }

    protected void showMessage(String title, String text) {
        new AlertDialog.Builder(this).setTitle(title).setMessage(text).setPositiveButton("OK", null).show();
    }

    protected void onInterstitialAd() {}

    // The share button saved `picture` in the private folder. An app opens its share sheet here
    // (a FileProvider of its own gives the picture out) and calls shareDone() when it closes; this
    // build has no share sheet and says it is done at once, so the game does not wait.
    protected void onShareImage(File picture) { shareDone(); }

    public final void onShareImageFile(File picture) { onShareImage(picture); }

    // The share sheet closed: the game hears it on the GL thread.
    public void shareDone() { runOnGame(com.brightkin.pennyfield.AndroidJNI::saveShareCallback); }
}
