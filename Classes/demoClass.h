// The game's calls into its host: the promotion button and home-screen popup, ads, banners, the
// multi-touch switch, the language report and the share sheet. A missing host method does nothing.
#pragma once

#include <string>

class demoClass {
public:
    static void QELPromotion_ShowMoreButton();
    static void QELPromotion_HideMoreButton();
    static void QELPromotion_ShowHomeScreenPopup(bool mainScreen);
    static void setMultiTouchOn(bool on);
    static void ShowFullScreenAd();
    static void Show_Banner();
    static void Hide_Banner();
    // Tells the host the language: the chooser index or language id as decimal text.
    static void My_LanguageCodeIs(int n);
    // Hands "Image_Save.png" (already saved in the writable folder) to the share sheet.
    static void Open_Share_Sheet();
    static void ShowAdColonyAd();
    // The stored "isAdColonyAdAvailable" (false when absent).
    static bool isAdcolonyAdAvailable();
    // The activity's static "getInstance"; the result is not used.
    static void getInstance();
    // A platform message box with a title and a text.
    static void showMessageBox(const std::string& title, const std::string& text);

    // Kept for the host's sake; they do nothing.
    static void LoadQELPromotion() {}
    static void Initialize_AdmobBanner() {}
    static bool isAdVisible() { return false; }
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static bool isValidForAdColonyAd() { return false; }
    static bool CheckInternetConnection() { return false; }
};
