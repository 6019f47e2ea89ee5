// The machine's devices through SDL: a window or a hidden offscreen context (engine::GLContext)
// and the SDL2_mixer sound device (engine::MixerAudioBackend). For the desktop program, the tests
// and the benchmarks; the JNI library never links them.
#pragma once

#include "platform/common/Runner.h"

namespace host {

Devices sdlDevices();

}  // namespace host
