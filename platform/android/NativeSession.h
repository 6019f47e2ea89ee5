// The game run that the library holds for its host: made on the first surface, driven frame by
// frame by the host's renderer on its GL thread, fed touches and the back key from the UI thread
// and pulled for sound from the host's audio thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/Runner.h"

namespace android {

// The run, or null before the first surface.
host::Session* session();
// Sets where assets and the writable folder are, the device language and whether to draw; read
// when the first surface arrives.
void configure(const std::string& assets, const std::string& writable, const std::string& lang, bool draw);
// Where the last configure said the assets are ("" before it).
const std::string& configuredAssets();
// The host's surface was created with its GLES2 context current on this thread: the first time
// the game launches on it, later only the drawing state is rebuilt.
void surfaceCreated(int width, int height);
// One frame at the host's frame time (nanoseconds, any origin): input that arrived since the last
// frame is delivered, then the game moves on by the time since the last frame, drawn on the
// current context.
void renderFrame(int64_t frameTimeNanos);
// Runs n frames of 1/60 s (the test host's shortcut).
void frames(int n);

// Input from the host's UI thread, in surface pixels (origin top left), kept until the next frame.
void queueTouches(int phase, const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
void queueBackKey();
// Input events waiting for the next frame (moves of a finger folded into one, at most a bounded
// number of them).
size_t pendingInputEvents();
// Sound for the host's audio thread: the next `frames` stereo 44.1 kHz frames, silence before the
// first surface.
void fillAudio(int16_t* out, size_t frames);

}  // namespace android
