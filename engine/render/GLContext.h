// An SDL2 window with a current OpenGL ES 2 context: a resizable desktop window, or a hidden one
// (SDL_VIDEODRIVER=offscreen) for headless runs and rendering tests. Built into the sdl_devices
// library, never into the engine: the JNI library draws on its host's context instead.
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawingContext.h"

struct SDL_Window;

namespace engine {

class GLContext final : public DrawingContext {
public:
    // Opens the window and its context and makes it current. Null (and one log line) on failure.
    static std::unique_ptr<GLContext> create(int width, int height, const std::string& title, bool visible);
    ~GLContext() override;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool makeCurrent() override;
    // Shows what was drawn (a no-op on the offscreen driver's surface apart from the swap itself).
    void swap() override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    SDL_Window* window() const { return window_; }

    // For tests and tools: one hidden context for the whole process, current on return; uses the
    // offscreen video driver unless SDL_VIDEODRIVER says otherwise. Null when none can be made.
    static GLContext* sharedOffscreen();
    // Size of the shared offscreen context's framebuffer (frames may use any viewport up to it).
    static constexpr int kOffscreenWidth = 1920, kOffscreenHeight = 1080;

private:
    GLContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
