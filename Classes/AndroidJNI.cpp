/*
 * Handles the host's callbacks: one turns text into the scale the screens share, two show a
 * message and save the video-ad flag, and one only logs.
 */
#include "AndroidJNI.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "GameState.h"
#include "demoClass.h"
#include "engine/base/Log.h"
#include "engine/io/Settings.h"

namespace AndroidJNI {

bool ScaleMyView(const std::string& text) {
    // Only a whole decimal integer (optional sign, surrounding blanks) is taken; anything else
    // would silently read as 0 and collapse every screen to nothing.
    const char* s = text.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so a stale value
    // would reject good text.
    errno = 0;
    long n = std::strtol(s, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    // Text without digits leaves end at s, and "9x" stops at the x; both fail. Excluding INT_MAX
    // keeps n + 1 within int range.
    bool ok = end != s && end && *end == '\0' && errno == 0 && n > INT_MIN && n < INT_MAX;
    if (!ok) {
        engine::logFormat("ScaleMyView: '%s' is not a whole number; scale unchanged", text.c_str());
        return false;
    }
    ScalePixels = float(n + 1);
    IsScaleWithAnimation = true;
    return true;
}

void isAdColonyAdAvailable() {
    demoClass::showMessageBox("AdColony ad Available", "AdColony ad Available");
    auto& st = engine::Settings::shared();
    st.setBool("isAdColonyAdAvailable", true);
    st.flush();
}

void AdColonyVideoShown() {
    demoClass::showMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    auto& st = engine::Settings::shared();
    st.setBool("isAdColonyAdAvailable", false);
    st.flush();
}

void saveShareCallback() { engine::logDetail("Sharing Done"); }

}  // namespace AndroidJNI
