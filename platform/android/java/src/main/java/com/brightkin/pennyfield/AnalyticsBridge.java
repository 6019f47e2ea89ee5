package com.brightkin.pennyfield;

// Analytics forwarded to the tracker the app sets (none: nothing is sent). Called on the GL thread;
// a tracker must not block.
public class AnalyticsBridge {
    public interface Tracker {
        void setTrackingId(String id);
        void screen(String name);
        default void event(String category, String action, String label, int value) {}
        default void dispatchInterval(int seconds) {}
        default void trackUncaughtExceptions(boolean on) {}
        default void customDimension(int index, String value) {}
    }

    private static volatile Tracker tracker;

    public static void setTracker(Tracker t) { tracker = t; }

    public static void setTrackerWithTrackingId(String id) { Tracker t = tracker; if (t != null) t.setTrackingId(id); }
    public static void sendScreen(String name) { Tracker t = tracker; if (t != null) t.screen(name); }
    public static void sendEvent(String c, String a, String l, int v) { Tracker t = tracker; if (t != null) t.event(c, a, l, v); }
    public static void setDispatchInterval(int s) { Tracker t = tracker; if (t != null) t.dispatchInterval(s); }
    public static void setTrackUncaughtExceptions(boolean on) { Tracker t = tracker; if (t != null) t.trackUncaughtExceptions(on); }
    public static void setCustomDimension(int i, String v) { Tracker t = tracker; if (t != null) t.customDimension(i, v); }
}
