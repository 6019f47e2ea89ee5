package com.brightkin.pennyfield;

// The app's activity as the game sees it. There is deliberately no getInstance(): the game's back
// key on the main menu must find nothing and carry on. mainScreenFalse() throws on its first call.
public class Pennyfield {
    private static final Pennyfield instance = new Pennyfield();
    private static boolean thrown = false;

    public static Pennyfield showMore() { HostLog.add("Pennyfield", "showMore"); return instance; }
    public static Pennyfield hideMore() { HostLog.add("Pennyfield", "hideMore"); return instance; }
    public static Pennyfield mainScreenTrue() { HostLog.add("Pennyfield", "mainScreenTrue"); return instance; }
    public static Pennyfield mainScreenFalse() {
        HostLog.add("Pennyfield", "mainScreenFalse");
        if (!thrown) {
            thrown = true;
            throw new IllegalStateException("the popup is not ready yet");
        }
        return instance;
    }
    public static void call_multilang(String code) { HostLog.add("Pennyfield", "call_multilang", code); }
    public static Pennyfield getAd() { HostLog.add("Pennyfield", "getAd"); return instance; }
    public void adshow() { HostLog.add("Pennyfield", "adshow"); }
    public void adhide() { HostLog.add("Pennyfield", "adhide"); }
}
