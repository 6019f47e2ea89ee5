package org.pennyfield.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Set;
import org.pennyfield.engine.PennyfieldRenderer;
import org.pennyfield.engine.PennyfieldTestHooks;

// The library as a phone's host drives it: the host makes the GLES2 context current and calls the
// renderer's natives with its own frame times, sends touches in surface pixels, and pulls the
// sound from the mix as an AudioTrack thread would.
public final class JniHostTest {
    private static final int W = 1024, H = 768;
    private static final long FRAME = 16_666_667L;  // 60 Hz, in nanoseconds
    private static final int FRAMES_PER_FRAME = 735;  // 44.1 kHz / 60
    private static int failures = 0;
    private static long now = 123_000_000_000L;  // a frame clock with an origin of its own
    private static final short[] pcm = new short[FRAMES_PER_FRAME * 2];

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    // One frame at the next frame time, and that frame's sound pulled; returns its loudest sample.
    private static int frame() {
        PennyfieldRenderer.nativeRender(now);
        now += FRAME;
        int got = PennyfieldRenderer.nativeFillAudio(pcm, FRAMES_PER_FRAME);
        int peak = 0;
        for (int i = 0; i < got * 2; i++) peak = Math.max(peak, Math.abs(pcm[i]));
        return peak;
    }

    private static int frames(double seconds) {
        int peak = 0;
        for (int i = 0; i < (int) Math.round(seconds * 60); i++) peak = Math.max(peak, frame());
        return peak;
    }

    private static String screen() {
        String dump = PennyfieldTestHooks.dump();
        int at = dump.indexOf("\"class\":\"");
        return at < 0 ? "<none>" : dump.substring(at + 9, dump.indexOf('"', at + 9));
    }

    public static void main(String[] argv) throws Exception {
        String assets = argv[0];
        Path writable = Files.createTempDirectory("pf-jni-host");
        // The music switch is off, so what is heard at first is the narrator alone.
        Files.writeString(writable.resolve("settings.json"), "{\"music_UI\": 0}\n");
        System.loadLibrary("pennyfield_test");
        check(EglHelper.makeCurrent(W, H), "the host's GLES2 context is current");

        PennyfieldRenderer.nativeConfigure(assets, writable.toString(), "en", true);
        PennyfieldRenderer.nativeInit(W, H);
        int beforeTitle = frames(0.9);
        check(beforeTitle == 0, "silence before the title voice: " + beforeTitle);
        int title = frames(2.5);
        check(title > 3000, "the title voice is heard when the main menu comes: peak " + title);
        frames(2.0);
        check(screen().equals("HelloWorld"), "the main menu is shown: " + screen());

        int[] pixels = EglHelper.readPixels(W, H);
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i < pixels.length; i += 97) colours.add(pixels[i]);
        check(colours.size() > 50, "the main menu is drawn on the host's surface, not one flat colour: " + colours.size() + " colours");

        // Play, at its place in surface pixels (origin top left): down, a frame, up.
        PennyfieldRenderer.nativeTouchesBegin(1, 517, H - 293);
        frame();
        PennyfieldRenderer.nativeTouchesEnd(1, 517, H - 293);
        frames(3.0);
        check(screen().equals("level_screen"), "a tap on Play through the touch natives opens the map: " + screen());

        PennyfieldRenderer.nativeOnPause();
        int paused = frames(1.0);
        check(paused == 0, "silence after pause: " + paused);
        PennyfieldRenderer.nativeOnResume();
        frames(0.5);

        // The back key from the UI thread goes back to the main menu in the next frames.
        frames(3.5);  // the map's back key waits until it has settled
        PennyfieldRenderer.nativeKeyBack();
        frames(2.5);
        check(screen().equals("HelloWorld"), "the back key through its native leads back to the main menu: " + screen());

        // A re-created surface (a lost context) keeps the game where it is.
        PennyfieldRenderer.nativeInit(W, H);
        frames(0.5);
        check(screen().equals("HelloWorld"), "a re-created surface keeps the main menu");

        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
