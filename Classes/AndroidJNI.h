// The four callbacks through which the host application reaches the game: a new vertical scale
// for every screen, the video-ad availability and shown reports, and the share sheet's return.
#pragma once

#include <string>

namespace AndroidJNI {

// `text` holds a decimal integer n: ScalePixels becomes n + 1 and the screens animate to it.
// Text that is not a decimal integer changes nothing and logs one line; returns false then.
bool ScaleMyView(const std::string& text);
// Shows "AdColony ad Available", stores "isAdColonyAdAvailable" = true and flushes.
void isAdColonyAdAvailable();
// Shows "AdColony Video Compelte", stores "isAdColonyAdAvailable" = false and flushes.
void AdColonyVideoShown();
// Logs "Sharing Done".
void saveShareCallback();

}  // namespace AndroidJNI
