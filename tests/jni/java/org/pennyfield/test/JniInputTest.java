package org.pennyfield.test;

import java.nio.file.Files;
import org.pennyfield.engine.PennyfieldInputHooks;
import org.pennyfield.engine.PennyfieldRenderer;
import org.pennyfield.engine.PennyfieldTestHooks;

// What a host may hand the natives: frame times from any clock (System.nanoTime() may be negative,
// and a broken one may jump to the ends of a long), and touches faster than frames come.
public final class JniInputTest {
    private static final int W = 1024, H = 768;
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    private static String screen() {
        String dump = PennyfieldTestHooks.dump();
        int at = dump.indexOf("\"class\":\"");
        return at < 0 ? "<none>" : dump.substring(at + 9, dump.indexOf('"', at + 9));
    }

    // Game seconds that one frame at `nanos` moved the game on.
    private static double frameAt(long nanos) {
        double before = PennyfieldInputHooks.gameSeconds();
        PennyfieldRenderer.nativeRender(nanos);
        return PennyfieldInputHooks.gameSeconds() - before;
    }

    public static void main(String[] argv) throws Exception {
        System.loadLibrary("pennyfield_test");
        PennyfieldRenderer.nativeConfigure(argv[0], Files.createTempDirectory("pf-jni-input").toString(), "en", false);
        PennyfieldRenderer.nativeInit(W, H);

        // A clock whose times are all negative, at 20 frames a second.
        long now = -7_000_000_000L;
        check(Math.abs(frameAt(now) - 1.0 / 60) < 1e-6, "the first frame counts 1/60 s");
        double ran = 0;
        for (int i = 0; i < 100; i++) ran += frameAt(now += 50_000_000L);
        check(Math.abs(ran - 5.0) < 1e-3, "100 frames 50 ms apart on a negative clock move the game on by 5 s: " + ran);
        // A clock that jumps to the ends of a long: back counts nothing, forward at most 0.1 s.
        now = 3_000_000_000L;
        frameAt(now);
        double back = frameAt(Long.MIN_VALUE), forward = frameAt(Long.MAX_VALUE), still = frameAt(Long.MAX_VALUE);
        check(back == 0 && Math.abs(forward - 0.1) < 1e-6 && still == 0,
              "a jump back to Long.MIN_VALUE counts 0 s, then to Long.MAX_VALUE 0.1 s, then none: " + back + ", " + forward + ", " + still);
        now = 10_000_000_000L;
        frameAt(now);
        check(Math.abs(frameAt(now += 16_666_667L) - 0.016666667) < 1e-6, "and frames count their time again afterwards");
        check(screen().equals("HelloWorld"), "the main menu is shown: " + screen());

        // A finger on Play that a host reports moving a million times before the next frame: its
        // moves are one move, and its end still comes through.
        int[] one = {1};
        float[] xs = {0}, ys = {0};
        PennyfieldRenderer.nativeTouchesBegin(1, 517, H - 293);
        for (int i = 0; i < 1_000_000; i++) {
            xs[0] = 510 + i % 15;
            ys[0] = H - 293 + i % 7;
            PennyfieldRenderer.nativeTouchesMove(one, xs, ys);
        }
        check(PennyfieldInputHooks.pendingInput() == 2, "a million moves of one finger wait as one: " + PennyfieldInputHooks.pendingInput());
        // Moves between fingers going down and lifting: every one of those is kept, moves only up to the bound.
        for (int i = 0; i < 2000; i++) {
            PennyfieldRenderer.nativeTouchesBegin(100 + i, 900, 700);
            PennyfieldRenderer.nativeTouchesMove(one, xs, ys);
        }
        for (int i = 0; i < 2000; i++) PennyfieldRenderer.nativeTouchesEnd(100 + i, 900, 700);
        int pending = PennyfieldInputHooks.pendingInput();
        check(pending >= 4002 && pending <= 4002 + 256, "downs and ups are all kept, moves are bounded: " + pending);
        PennyfieldRenderer.nativeTouchesEnd(1, 517, H - 293);
        frameAt(now += 16_666_667L);
        check(PennyfieldInputHooks.pendingInput() == 0, "one frame takes everything");
        for (int i = 0; i < 180; i++) frameAt(now += 16_666_667L);
        check(screen().equals("level_screen"), "the finger's end reached Play, which opened the map: " + screen());

        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
