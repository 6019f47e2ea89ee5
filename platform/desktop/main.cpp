// The desktop host: a resizable window that a child plays with the mouse or touch screen, or,
// with --headless, the scripted driver that plays, records and screenshots the game.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/GLContext.h"
#include "platform/common/Runner.h"
#include "platform/desktop/DesktopHost.h"

namespace {

std::string exeDirectory(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path().string();
}

int runHeadless(host::Session& s) {
    host::ParsedScript script;
    if (!s.options().script.empty()) {
        script = host::loadScript(s.options().script);
        if (!script.isValid()) {
            std::fprintf(stderr, "pennyfield: %s: %s\n", s.options().script.c_str(), script.error.c_str());
            return 2;
        }
    }
    s.launch();
    int rc = 0;
    if (s.options().script.empty()) {
        s.run(5.0);
    } else {
        std::string error;
        rc = s.play(script, error);
        if (rc != 0) std::fprintf(stderr, "pennyfield: %s: %s\n", s.options().script.c_str(), error.c_str());
    }
    if (!s.options().stats.empty()) s.writeStats(s.options().stats);
    return rc;
}

// Window pixels → the drawable's pixels (they differ on high-density screens).
engine::Vec2 toView(SDL_Window* w, float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    auto fs = engine::Director::instance().getFrameSize();
    return {x * fs.width / float(ww), y * fs.height / float(wh)};
}

int runWindow(host::Session& s) {
    auto* gl = s.glContext();
    SDL_Window* win = gl->window();
    SDL_GL_SetSwapInterval(1);
    auto& dir = engine::Director::instance();
    s.launch();
    using clk = std::chrono::steady_clock;
    auto last = clk::now();
    bool mouseDown = false, background = false;
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 100;
    auto send = [&](engine::TouchPhase ph, int id, engine::Vec2 v) { dir.queueTouches(ph, {{id, v, std::nullopt}}); };
    for (bool running = true; running && !s.quitRequested();) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = true;
                    send(engine::TouchPhase::Began, 0, toView(win, float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                        send(engine::TouchPhase::Moved, 0, toView(win, float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (!mouseDown || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = false;
                    send(engine::TouchPhase::Ended, 0, toView(win, float(e.button.x), float(e.button.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    auto fs = dir.getFrameSize();
                    engine::Vec2 v{e.tfinger.x * fs.width, e.tfinger.y * fs.height};
                    if (e.type == SDL_FINGERDOWN) fingers[e.tfinger.fingerId] = nextFinger++;
                    auto it = fingers.find(e.tfinger.fingerId);
                    if (it == fingers.end()) break;
                    engine::TouchPhase ph = e.type == SDL_FINGERDOWN   ? engine::TouchPhase::Began
                                            : e.type == SDL_FINGERUP   ? engine::TouchPhase::Ended
                                                                       : engine::TouchPhase::Moved;
                    send(ph, it->second, v);
                    if (e.type == SDL_FINGERUP) fingers.erase(it);
                    break;
                }
                case SDL_KEYDOWN:
                    if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                                          e.key.keysym.sym == SDLK_AC_BACK))
                        dir.queueBackKey();
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            dir.setFrameSize(gl->drawableWidth(), gl->drawableHeight());
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                            if (!background) {
                                background = true;
                                s.app().enterBackground();
                            }
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                            if (background) {
                                background = false;
                                s.app().enterForeground();
                            }
                            break;
                    }
                    break;
            }
        }
        auto now = clk::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (a dragged window) must not fling every animation to its end.
        s.frame(float(std::min(dt, 0.1)));
        double budget = dir.getAnimationInterval() - std::chrono::duration<double>(clk::now() - now).count();
        if (budget > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(budget - 0.001));
    }
    if (!s.options().stats.empty()) s.writeStats(s.options().stats);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    host::Options opts;
    std::string error;
    if (!host::parseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "pennyfield: %s\n", error.c_str());
        std::fprintf(stderr,
                     "usage: pennyfield [--headless] [--no-render] [--size WxH] [--lang CODE] [--seed N]\n"
                     "                  [--writable DIR] [--assets DIR] [--script FILE] [--trace FILE] [--stats FILE]\n");
        return 2;
    }
    if (!opts.headless && opts.noRender) opts.headless = true;
    if (!opts.headless) opts.makeHost = [] { return std::make_unique<host::DesktopHost>(); };
    host::Session session(opts, host::createGameApp(), exeDirectory(argv[0]));
    if (!session.ok() && !opts.headless) {
        std::fprintf(stderr, "pennyfield: cannot open a window with OpenGL ES 2 (no display?); try --headless\n");
        return 1;
    }
    return opts.headless ? runHeadless(session) : runWindow(session);
}
