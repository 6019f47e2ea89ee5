package com.brightkin.pennyfield;

// Analytics forwarded to the analytics service.
public class AnalyticsBridge {
    public static void setTrackerWithTrackingId(String id) { HostLog.add("AnalyticsBridge", "setTrackerWithTrackingId", id); }
    public static void sendScreen(String name) { HostLog.add("AnalyticsBridge", "sendScreen", name); }
    public static void sendEvent(String c, String a, String l, int v) { HostLog.add("AnalyticsBridge", "sendEvent", c, a, l, v); }
    public static void setDispatchInterval(int s) { HostLog.add("AnalyticsBridge", "setDispatchInterval", s); }
    public static void setTrackUncaughtExceptions(boolean on) { HostLog.add("AnalyticsBridge", "setTrackUncaughtExceptions", on); }
}
