package org.pennyfield.test;

import com.brightkin.pennyfield.AndroidJNI;
import com.brightkin.pennyfield.HostLog;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.pennyfield.engine.PennyfieldRenderer;
import org.pennyfield.engine.PennyfieldTestHooks;

// Loads the game library into this JVM, launches it on a wide phone set to Croatian, and checks
// from the host's side what the game called and what the bridge's natives changed.
public final class JniLaunchTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok    " : "FAIL  ") + what);
        if (!ok) failures++;
    }

    private static String global(String dump, String name) {
        Matcher m = Pattern.compile("\"" + Pattern.quote(name) + "\":([^,}]+)").matcher(dump);
        return m.find() ? m.group(1) : "<missing>";
    }

    private static String settings(Path writable) throws Exception {
        Path f = writable.resolve("settings.json");
        return Files.exists(f) ? Files.readString(f).replaceAll("\\s", "") : "";
    }

    public static void main(String[] argv) throws Exception {
        String assets = argv[0];
        Path writable = Files.createTempDirectory("pf-jni");
        System.loadLibrary("pennyfield_test");  // the game with the test host's natives beside it

        PennyfieldRenderer.nativeConfigure(assets, writable.toString(), "hr", false);
        PennyfieldRenderer.nativeInit(1136, 640);
        List<String> launch = HostLog.calls();
        check(launch.size() >= 4 && launch.get(0).startsWith("AnalyticsBridge.setTrackerWithTrackingId(")
                  && !launch.get(0).equals("AnalyticsBridge.setTrackerWithTrackingId()"),
              "the analytics tracker is set up first, with an id: " + launch);
        check(launch.indexOf("Pennyfield.call_multilang(22)") == 1, "the launch reports Croatian (22)");
        check(launch.contains("Pennyfield.hideMore()") && launch.contains("Pennyfield.mainScreenFalse()"),
              "the splash hides the promotion button and the popup");

        PennyfieldTestHooks.step(180);
        String dump = PennyfieldTestHooks.dump();
        check(dump.contains("\"class\":\"HelloWorld\""), "the main menu follows the splash");
        check(global(dump, "isIphone5").equals("true") && global(dump, "I5_Width").equals("44"),
              "1136 x 640 is a wide phone");
        check(global(dump, "LanguageID").equals("22"), "LanguageID is 22");
        List<String> menu = HostLog.calls();
        int threw = menu.indexOf("Pennyfield.mainScreenFalse()");
        check(menu.subList(threw + 1, menu.size()).contains("Pennyfield.mainScreenTrue()")
                  && menu.subList(threw + 1, menu.size()).contains("Pennyfield.showMore()"),
              "calls after a host exception still arrive (main menu in front): " + menu);

        // The back key on the main menu asks for getInstance, which this host lacks: nothing happens.
        PennyfieldTestHooks.back();
        PennyfieldTestHooks.step(2);
        check(PennyfieldTestHooks.dump().contains("\"class\":\"HelloWorld\""), "back with a missing host method keeps the game");

        AndroidJNI.ScaleMyView("96");
        dump = PennyfieldTestHooks.dump();
        check(Double.parseDouble(global(dump, "ScalePixels")) == 97.0, "ScaleMyView(\"96\") gives ScalePixels 97");
        check(global(dump, "IsScaleWithAnimation").equals("true"), "and waits to be animated");
        PennyfieldTestHooks.step(1);
        check(global(PennyfieldTestHooks.dump(), "IsScaleWithAnimation").equals("false"), "the main menu takes it");
        AndroidJNI.ScaleMyView("ninety");
        check(Double.parseDouble(global(PennyfieldTestHooks.dump(), "ScalePixels")) == 97.0, "text that is no number changes nothing");

        HostLog.clear();
        AndroidJNI.isAdColonyAdAvailable();
        check(HostLog.calls().contains("PennyfieldActivity.showDialog(AdColony ad Available, AdColony ad Available)"),
              "the ad-available callback shows its message box: " + HostLog.calls());
        check(settings(writable).contains("\"isAdColonyAdAvailable\":true"), "and stores true, flushed: " + settings(writable));
        AndroidJNI.AdColonyVideoShown();
        check(HostLog.calls().contains("PennyfieldActivity.showDialog(AdColony Video Compelte, AdColony Video Compelte)"),
              "the video-shown callback shows its message box");
        check(settings(writable).contains("\"isAdColonyAdAvailable\":false"), "and stores false, flushed");
        AndroidJNI.saveShareCallback();

        HostLog.clear();
        String analytics = "com/brightkin/pennyfield/AnalyticsBridge";
        check(PennyfieldTestHooks.hostCall(analytics, "setDispatchInterval", "(I)V", new String[] {"30"}), "an int argument");
        check(PennyfieldTestHooks.hostCall(analytics, "setTrackUncaughtExceptions", "(Z)V", new String[] {"true"}), "a boolean argument");
        check(PennyfieldTestHooks.hostCall(analytics, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                                           new String[] {"menu", "tap", "play", "7"}), "three texts and an int");
        check(!PennyfieldTestHooks.hostCall("com/brightkin/pennyfield/NoSuchClass", "x", "()V", new String[0]), "a missing class does nothing");
        check(!PennyfieldTestHooks.hostCall(analytics, "sendScreen", "(I)V", new String[] {"1"}), "a wrong signature does nothing");
        check(!PennyfieldTestHooks.hostCall(analytics, "setDispatchInterval", "(I)V", new String[] {"soon"}), "a bad int is not passed");
        check(PennyfieldTestHooks.hostCall(analytics, "sendScreen", "(Ljava/lang/String;)V", new String[] {"Héllo ✓"}), "the next call works");
        check(HostLog.calls().equals(List.of("AnalyticsBridge.setDispatchInterval(30)", "AnalyticsBridge.setTrackUncaughtExceptions(true)",
                                             "AnalyticsBridge.sendEvent(menu, tap, play, 7)", "AnalyticsBridge.sendScreen(Héllo ✓)")),
              "the host saw exactly the good calls: " + HostLog.calls());

        HostLog.clear();
        PennyfieldRenderer.nativeOnPause();
        PennyfieldRenderer.nativeOnResume();
        PennyfieldRenderer.nativeInit(1136, 640);
        PennyfieldTestHooks.step(5);
        check(HostLog.count("Pennyfield.call_multilang(22)") == 0 && PennyfieldTestHooks.dump().contains("\"class\":\"HelloWorld\""),
              "a re-created surface does not launch again");

        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
