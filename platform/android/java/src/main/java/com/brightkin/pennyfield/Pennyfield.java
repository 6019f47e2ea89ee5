package com.brightkin.pennyfield;

import org.pennyfield.engine.PennyfieldActivity;

// The app's activity (declare it in the app's manifest, fixed to landscape). The game calls its
// static methods on the GL thread; each hands its work to the UI thread. The promotion button,
// the home-screen popup and the banner have no views here: an app that shows them overrides the
// on... methods.
public class Pennyfield extends PennyfieldActivity {
    private static volatile int languageNumber = -1;

    private static Pennyfield front() {
        PennyfieldActivity a = current();
        return a instanceof Pennyfield ? (Pennyfield) a : null;
    }

    private static Pennyfield onUi(java.util.function.Consumer<Pennyfield> work) {
        final Pennyfield p = front();
        if (p != null) p.runOnUiThread(() -> work.accept(p));
        return p;
    }

    public static Pennyfield showMore() { return onUi(p -> p.onPromotion(true)); }
    public static Pennyfield hideMore() { return onUi(p -> p.onPromotion(false)); }
    public static Pennyfield mainScreenTrue() { return onUi(p -> p.onHomePopupAllowed(true)); }
    public static Pennyfield mainScreenFalse() { return onUi(p -> p.onHomePopupAllowed(false)); }
    // The main menu's back key with no popup open.
    public static Pennyfield getInstance() { return onUi(Pennyfield::onBackOnMainMenu); }
    public static Pennyfield getAd() { return front(); }
    public void adshow() { runOnUiThread(() -> onBanner(true)); }
    public void adhide() { runOnUiThread(() -> onBanner(false)); }
    // The game's language number as decimal text, at launch and on every choice.
    public static void call_multilang(String n) {
        try {
            languageNumber = Integer.parseInt(n.trim());
        } catch (RuntimeException ignored) {
            return;
        }
        onUi(p -> p.onLanguage(languageNumber));
    }

    public static int languageNumber() { return languageNumber; }

    protected void onPromotion(boolean show) {}
    protected void onHomePopupAllowed(boolean allowed) {}
    protected void onBanner(boolean show) {}
    protected void onLanguage(int number) {}
    // Leaves the app, as the back key on a home screen does.
    protected void onBackOnMainMenu() { finish(); }
}
