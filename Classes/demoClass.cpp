/*
 * Turns the game's requests into calls on currentHost(), naming a host class, a method and a JNI
 * signature. Most go to static methods, the banner pair goes through an object, and the ad flag
 * comes from the stored settings instead. The class keeps no state of its own.
 */
#include "demoClass.h"

#include <string>

#include "Host.h"
#include "engine/io/Settings.h"

namespace {
// Fits methods without arguments that share kActivitySig; those with another signature call the
// host directly.
void activityCall(const char* method) {
    currentHost().callStatic(hostclass::kActivity, method, hostclass::kActivitySig, {});
}
}  // namespace

void demoClass::QELPromotion_ShowMoreButton() { activityCall("showMore"); }
void demoClass::QELPromotion_HideMoreButton() { activityCall("hideMore"); }
void demoClass::QELPromotion_ShowHomeScreenPopup(bool mainScreen) {
    activityCall(mainScreen ? "mainScreenTrue" : "mainScreenFalse");
}
void demoClass::getInstance() { activityCall("getInstance"); }

void demoClass::setMultiTouchOn(bool on) {
    currentHost().callStatic(hostclass::kGLView, on ? "multitouchon" : "multitouchoff", "()V", {});
}

void demoClass::ShowFullScreenAd() {
    currentHost().callStatic(hostclass::kBaseActivity, "showInterstitialAd", "()V", {});
}

void demoClass::Show_Banner() {
    // Two methods, each with its signature: getAd yields the object, and adshow is then called on
    // it.
    currentHost().callOnInstance(hostclass::kActivity, "getAd", hostclass::kActivitySig, "adshow", "()V");
}

void demoClass::Hide_Banner() {
    currentHost().callOnInstance(hostclass::kActivity, "getAd", hostclass::kActivitySig, "adhide", "()V");
}

void demoClass::My_LanguageCodeIs(int n) {
    // The signature asks for one Java String, so the number must be converted: 7 goes as "7".
    currentHost().callStatic(hostclass::kActivity, "call_multilang", "(Ljava/lang/String;)V", {std::to_string(n)});
}

void demoClass::Open_Share_Sheet() {
    currentHost().callStatic(hostclass::kBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {"Image_Save.png"});
}

void demoClass::ShowAdColonyAd() {
    currentHost().callStatic(hostclass::kVideoAd, "showAdColonyVideoAd", "()V", {});
}

bool demoClass::isAdcolonyAdAvailable() { return engine::Settings::shared().getBool("isAdColonyAdAvailable", false); }

void demoClass::showMessageBox(const std::string& title, const std::string& text) { currentHost().messageBox(title, text); }
