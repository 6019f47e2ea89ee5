#include "platform/sdl/SdlDevices.h"

#include <cstdlib>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/render/GLContext.h"

namespace host {

Devices sdlDevices() {
    Devices d;
    d.openContext = [](int width, int height, bool visible) -> std::unique_ptr<engine::DrawingContext> {
        // A hidden context needs no display (the environment may still name another driver).
        if (!visible) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return engine::GLContext::create(width, height, "Pennyfield", visible);
    };
    d.openSoundDevice = []() -> std::unique_ptr<engine::AudioBackend> {
        auto device = std::make_unique<engine::MixerAudioBackend>();
        if (!device->isOpen()) return nullptr;
        return device;
    };
    return d;
}

}  // namespace host
