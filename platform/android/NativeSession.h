// The game run that the library holds for its host: made on the first surface, driven frame by
// frame by the host's renderer.
#pragma once

#include <string>

#include "platform/common/Runner.h"

namespace android {

// The run, or null before the first surface.
host::Session* session();
// Sets where assets and the writable folder are, the device language and whether to draw; read
// when the first surface arrives.
void configure(const std::string& assets, const std::string& writable, const std::string& lang, bool draw);
// The host's surface was created: the first time the game launches, later only drawing state is rebuilt.
void surfaceCreated(int width, int height);
// Runs n frames of 1/60 s.
void frames(int n);

}  // namespace android
