package org.pennyfield.test;

import android.app.AlertDialog;
import android.content.Context;
import android.media.AudioTrack;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import com.brightkin.pennyfield.Pennyfield;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;
import org.pennyfield.engine.PennyfieldGLSurfaceView;
import org.pennyfield.engine.PennyfieldRenderer;
import org.pennyfield.engine.PennyfieldTestHooks;

// The shipped host (platform/android/java) on the Android classes a desktop JVM stands in with:
// its activity configures the library and checks the data, its GLSurfaceView's GL thread draws on
// the test's GLES2 context at 60 Hz frame times, touches and the back key arrive as a device sends
// them, and its AudioTrack thread pulls the sound the test's "device" plays.
public final class JniHostTest {
    private static final int W = 1024, H = 768;
    private static final long FRAME = 16_666_667L;  // 60 Hz, in nanoseconds
    private static final int FRAMES_PER_FRAME = 735;  // 44.1 kHz / 60
    private static int failures = 0;

    // The app's activity with the test's data folder and frame clock.
    public static final class TestActivity extends Pennyfield {
        String assets;
        long now = 123_000_000_000L;  // a frame clock with an origin of its own
        int backOnMainMenu = 0;

        @Override protected String assetsRoot() { return assets; }
        @Override protected PennyfieldRenderer createRenderer() {
            return new PennyfieldRenderer() {
                @Override protected long frameTimeNanos() {
                    long t = now;
                    now += FRAME;
                    return t;
                }
            };
        }
        @Override protected void onBackOnMainMenu() { backOnMainMenu++; }
    }

    private static TestActivity app;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    // One frame drawn on the GL thread, then that frame's sound played; returns its loudest sample.
    private static int frame() {
        app.surface().testDrawFrames(1);
        return Math.max(0, AudioTrack.last.testPlay(FRAMES_PER_FRAME));
    }

    private static int frames(double seconds) {
        int peak = 0;
        for (int i = 0; i < (int) Math.round(seconds * 60); i++) peak = Math.max(peak, frame());
        return peak;
    }

    private static String screen() {
        String dump = app.surface().onGlThread(PennyfieldTestHooks::dump);
        int at = dump.indexOf("\"class\":\"");
        return at < 0 ? "<none>" : dump.substring(at + 9, dump.indexOf('"', at + 9));
    }

    private static void touch(int action, float x, float y) {
        app.surface().onTouchEvent(MotionEvent.obtain(0, 0, action, x, y, 0));
    }

    private static int[] pixels() { return app.surface().onGlThread(() -> EglHelper.readPixels(W, H)); }

    private static boolean magenta(int p) {
        int r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
        return r > 150 && b > 150 && g < 90;
    }

    // A line of text through the game's text path, its centre at (cx, cy) in design points (the
    // surface is the design size): its ink lies in its box, and fills enough of it.
    private static void checkLine(String what, String text, int cx, int cy) {
        float[] box = app.surface().onGlThread(() -> PennyfieldTestHooks.showLine(text, 40, cx, cy));
        frames(0.1);
        int[] px = pixels();
        int minX = W, maxX = -1, minY = H, maxY = -1, ink = 0;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                if (!magenta(px[y * W + x])) continue;  // rows bottom first: y counts up from the bottom
                ink++;
                minX = Math.min(minX, x);
                maxX = Math.max(maxX, x);
                minY = Math.min(minY, y);
                maxY = Math.max(maxY, y);
            }
        }
        int w = maxX - minX + 1, h = maxY - minY + 1;
        boolean inBox = ink > 0 && minX >= cx - box[0] / 2 - 2 && maxX <= cx + box[0] / 2 + 2
                        && minY >= cy - box[1] / 2 - 2 && maxY <= cy + box[1] / 2 + 2;
        check(inBox && w >= box[0] * 0.8 && ink > box[0] * box[1] * 0.05,
              what + " is drawn inside its box: ink " + w + "x" + h + " (" + ink + " px) in a box of "
                  + box[0] + "x" + box[1]);
    }

    public static void main(String[] argv) throws Exception {
        String assets = argv[0];
        Path writable = Files.createTempDirectory("pf-jni-host");
        // The music switch is off, so what is heard at first is the narrator alone.
        Files.writeString(writable.resolve("settings.json"), "{\"music_UI\": 0}\n");
        Context.testFilesDir = writable.toFile();
        GLSurfaceView.testWidth = W;
        GLSurfaceView.testHeight = H;
        GLSurfaceView.testContextMaker = EglHelper::makeCurrent;
        app = new TestActivity();  // loads the library

        // Where the data is not: the package root with no asset manager, then a wrong folder.
        long lines = PennyfieldTestHooks.logCount();
        PennyfieldRenderer.nativeSetAssetManager(null);
        PennyfieldRenderer.nativeConfigure("apk:/", writable.toString(), "en", true);
        check(!PennyfieldRenderer.nativeCheckAssets(), "no asset manager: the data is not there");
        check(PennyfieldTestHooks.logCount() == lines + 1, "and that is said in one log line");
        lines = PennyfieldTestHooks.logCount();
        PennyfieldRenderer.nativeConfigure(writable.toString(), writable.toString(), "en", true);
        check(!PennyfieldRenderer.nativeCheckAssets() && PennyfieldTestHooks.logCount() == lines + 1,
              "a folder without the game's data: false and one log line");

        app.assets = assets;
        app.testCreate();
        check(app.surface().contextReady && app.surface().clientVersion == 2 && app.surface().preserveContext,
              "the surface asks for a GLES2 context kept over a pause, and it is current on the GL thread");
        check(AlertDialog.shown.isEmpty(), "the data is found: no message box " + AlertDialog.shown);
        int beforeTitle = frames(0.9);
        check(beforeTitle == 0, "silence before the title voice: " + beforeTitle);
        int title = frames(2.5);
        check(title > 3000, "the title voice reaches the device through the audio thread: peak " + title);
        frames(2.0);
        check(screen().equals("HelloWorld"), "the main menu is shown: " + screen());
        check(Pennyfield.languageNumber() >= 0, "the game told the activity its language: " + Pennyfield.languageNumber());

        int[] px = pixels();
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i < px.length; i += 97) colours.add(px[i]);
        check(colours.size() > 50, "the main menu is drawn on the host's surface: " + colours.size() + " colours");

        // Text in two scripts with fallback fonts and shaping, through the FreeType and HarfBuzz path.
        checkLine("an Arabic line", "مرحبا بك في المزرعة", 512, 560);
        checkLine("a Devanagari line", "नमस्ते दोस्तों", 512, 200);

        // Play, at its place in surface pixels (origin top left), as the view's touch events.
        touch(MotionEvent.ACTION_DOWN, 517, H - 293);
        frame();
        touch(MotionEvent.ACTION_UP, 517, H - 293);
        frames(3.0);
        check(screen().equals("level_screen"), "a tap on Play through the view's touch events opens the map: " + screen());

        // Pause: the GL thread stops drawing, the track stops playing, the mix falls silent.
        app.testPause();
        check(!app.surface().testDrawFrames(1), "a paused surface draws no frames");
        check(AudioTrack.last.testPlay(FRAMES_PER_FRAME) < 0, "a paused track plays nothing");
        short[] pcm = new short[FRAMES_PER_FRAME * 2];
        int paused = 0;
        app.surface().onGlThread(() -> null);  // the queued pause has reached the game
        for (int i = 0; i < 60; i++) {
            int got = PennyfieldRenderer.nativeFillAudio(pcm, FRAMES_PER_FRAME);
            for (int k = 0; k < got * 2; k++) paused = Math.max(paused, Math.abs(pcm[k]));
        }
        check(paused == 0, "the game's mix is silent while paused: " + paused);
        app.testResume();
        frames(0.5);

        // The back key from the UI thread goes back to the main menu in the next frames.
        frames(3.5);  // the map's back key waits until it has settled
        app.onBackPressed();
        frames(2.5);
        check(screen().equals("HelloWorld"), "the back key leads back to the main menu: " + screen());

        // A re-created surface (a lost context) keeps the game where it is.
        app.surface().testRecreateSurface();
        frames(0.5);
        check(screen().equals("HelloWorld"), "a re-created surface keeps the main menu");

        app.testDestroy();
        check(!app.audio().isRunning(), "the audio thread ends with the activity");

        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
