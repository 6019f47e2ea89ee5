package org.pennyfield.engine;

import com.brightkin.pennyfield.HostLog;

// The engine's base activity: interstitial ads and message boxes.
public class PennyfieldActivity {
    public static void showInterstitialAd() { HostLog.add("PennyfieldActivity", "showInterstitialAd"); }
    public static void showDialog(String title, String text) { HostLog.add("PennyfieldActivity", "showDialog", title, text); }
}
