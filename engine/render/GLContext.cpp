/*
 * Opens an SDL window with an OpenGL ES 2 context on it and hands both out as one owning object.
 * Creation runs in a fixed order: SDL video, context attributes, window, context, make current.
 * Teardown reverses it, with each window balancing one start of the video subsystem. The shared
 * offscreen context goes through the same creation path, but is released from its owner so that it
 * lives as long as the process.
 */
#include "engine/render/GLContext.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<GLContext> GLContext::create(int width, int height, const std::string& title, bool visible) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logFormat("gl: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when the window and context are made, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE) : SDL_WINDOW_HIDDEN;
    std::unique_ptr<GLContext> ctx(new GLContext);
    ctx->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!ctx->window_) {
        logFormat("gl: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        // The destructor stops SDL video only when there is a window, so this path has to balance
        // the start itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        logFormat("gl: cannot create a GLES2 context: %s", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    ctx->makeCurrent();
    return ctx;
}

GLContext::~GLContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool GLContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        logFormat("gl: cannot make the context current: %s", SDL_GetError());
        return false;
    }
    return true;
}

void GLContext::swap() { SDL_GL_SwapWindow(window_); }

// Counts pixels, not window units: with the high-DPI flag, the drawable can be larger than the
// window size asked for.
int GLContext::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GLContext::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

GLContext* GLContext::sharedOffscreen() {
    // Never closed: renderers and textures of the process may still be alive when statics go.
    static GLContext* shared = [] {
        // Must come before create starts SDL video, which picks its driver then; the final 0 keeps
        // a value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return create(kOffscreenWidth, kOffscreenHeight, "offscreen", false).release();
    }();
    // Another context may have become current since the last call.
    if (shared) shared->makeCurrent();
    return shared;
}

}  // namespace engine
