// The desktop host: a resizable window that a child plays with the mouse or touch screen, or,
// with --headless, the scripted driver that plays, records and screenshots the game.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Letterbox.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLContext.h"
#include "platform/common/Runner.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/sdl/SdlDevices.h"

namespace {

std::string exeDirectory(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path().string();
}

int runHeadless(host::Session& s, const host::ParsedScript& script) {
    s.launch();
    int rc = 0;
    if (s.options().script.empty()) {
        s.run(5.0);
    } else {
        std::string error;
        rc = s.play(script, error);
        if (rc != 0) std::fprintf(stderr, "pennyfield: %s: %s\n", s.options().script.c_str(), error.c_str());
    }
    // What was asked to be written and was not is a failed run, not a quiet success.
    if (!s.options().trace.empty() && !s.trace().ok()) {
        std::fprintf(stderr, "pennyfield: --trace %s: cannot write: %s\n", s.options().trace.c_str(),
                     s.trace().failure().c_str());
        rc = 2;
    }
    if (!s.options().stats.empty() && !s.writeStats(s.options().stats)) {
        std::fprintf(stderr, "pennyfield: --stats %s: cannot write\n", s.options().stats.c_str());
        rc = 2;
    }
    return rc;
}

// Window pixels → the drawable's pixels (they differ on high-density screens) → the picture's
// pixels between its bars.
engine::Vec2 toView(SDL_Window* w, const engine::Letterbox& lb, float x, float y) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    return engine::toPicture(lb, {x * float(dw) / float(ww), y * float(dh) / float(wh)});
}

// The keys the game knows (a switch interface sends Space, Enter, Tab or an arrow).
std::optional<engine::Key> gameKey(const SDL_Keysym& k) {
    switch (k.sym) {
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? engine::Key::ShiftTab : engine::Key::Tab;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_ESCAPE: return engine::Key::Escape;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        default: return std::nullopt;
    }
}

// What the person asked of the window.
struct WindowChoices {
    bool fullscreen = false;
    bool kiosk = false;  // the window cannot be closed from the keyboard or its frame
};

void setFullscreen(SDL_Window* win, bool on) { SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

int runWindow(host::Session& s, const WindowChoices& choices) {
    auto* gl = dynamic_cast<engine::GLContext*>(s.glContext());  // the SDL window lent below
    if (!gl) return 1;
    SDL_Window* win = gl->window();
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowMinimumSize(win, 480, 360);
    std::string iconFile = engine::FileUtils::instance().fullPath("pennyfield-icon-256.png");
    if (SDL_Surface* icon = iconFile.empty() ? nullptr : IMG_Load(iconFile.c_str())) {
        SDL_SetWindowIcon(win, icon);
        SDL_FreeSurface(icon);
    }
    bool fullscreen = choices.fullscreen;
    // The game was laid out for the window's first shape: later shapes show it whole, between bars.
    const float aspect = float(gl->drawableWidth()) / float(std::max(1, gl->drawableHeight()));
    engine::Letterbox lb = engine::fitPicture(gl->drawableWidth(), gl->drawableHeight(), aspect);
    auto fitToWindow = [&] {
        lb = engine::fitPicture(gl->drawableWidth(), gl->drawableHeight(), aspect);
        engine::Vec2 origin = engine::pictureOriginFromBottom(lb, gl->drawableHeight());
        engine::Director::instance().getRenderer().setFrameOrigin(int(origin.x), int(origin.y));
        engine::Director::instance().setFrameSize(lb.width, lb.height);
    };
    if (fullscreen) setFullscreen(win, true);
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
                case SDL_QUIT:
                    if (!choices.kiosk) running = false;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = true;
                    send(engine::TouchPhase::Began, 0, toView(win, lb, float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                        send(engine::TouchPhase::Moved, 0, toView(win, lb, float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (!mouseDown || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = false;
                    send(engine::TouchPhase::Ended, 0, toView(win, lb, float(e.button.x), float(e.button.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    engine::Vec2 v = engine::toPicture(
                        lb, {e.tfinger.x * float(gl->drawableWidth()), e.tfinger.y * float(gl->drawableHeight())});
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
                    if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                        fullscreen = !fullscreen;
                        setFullscreen(win, fullscreen);
                    }
                    if (!e.key.repeat && e.key.keysym.sym == SDLK_AC_BACK) dir.queueBackKey();
                    [[fallthrough]];
                case SDL_KEYUP:
                    // A key held down repeats nothing: each press is one press.
                    if (auto k = gameKey(e.key.keysym); k && !e.key.repeat) dir.queueKey(*k, e.type == SDL_KEYDOWN);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: fitToWindow(); break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            // Paused in the background, nothing draws: show the last picture again.
                            if (background) {
                                dir.drawScene();
                                gl->swap();
                            }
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

// Where the assets are when --assets does not say: beside the binary (a build tree), then the
// installed data folder beside its bin/, then each of XDG_DATA_DIRS. Empty when none has them.
std::string findAssets(const std::string& exeDir, std::vector<std::string>& looked) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates{exeDir + "/assets", exeDir + "/../share/pennyfield"};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    for (size_t a = 0; a <= list.size();) {
        size_t b = list.find(':', a);
        if (b == std::string::npos) b = list.size();
        if (b > a && list[a] == '/') candidates.push_back(list.substr(a, b - a) + "/pennyfield");
        a = b + 1;
    }
    for (const std::string& c : candidates) {
        std::error_code ec;
        looked.push_back(fs::weakly_canonical(c, ec).string());
        // The string table is in every asset folder the generator makes.
        if (fs::is_regular_file(fs::path(c) / "MultiLanguage.plist", ec)) return fs::weakly_canonical(c, ec).string();
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    desktop::PeopleOptions people;
    std::vector<std::string> rest;
    std::string error;
    if (!desktop::parseCommandLine(argc, argv, people, rest, error)) {
        std::fprintf(stderr, "pennyfield: %s (pennyfield --help lists the options)\n", error.c_str());
        return 2;
    }
    if (people.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    if (people.version) {
        std::printf("pennyfield %s\n", PENNYFIELD_VERSION);
        return 0;
    }
    host::Options opts;
    std::vector<char*> driverArgs;
    for (auto& a : rest) driverArgs.push_back(a.data());
    if (!host::parseOptions(int(driverArgs.size()), driverArgs.data(), opts, error)) {
        std::fprintf(stderr, "pennyfield: %s (pennyfield --help lists the options)\n", error.c_str());
        return 2;
    }
    if (!opts.headless && opts.noRender) opts.headless = true;

    // The config files fill in what the command line left open.
    std::vector<std::string> problems;
    people.fillFrom(desktop::loadConfigFiles(desktop::configPaths(), problems));
    if (!opts.headless) engine::setLogToStderr(people.verbose);
    for (const auto& p : problems) std::fprintf(stderr, "pennyfield: %s\n", p.c_str());

    if (!people.language.empty()) {
        opts.lang = people.language;
        opts.langWins = true;
    }
    opts.noSound = people.noSound;
    opts.run.music = people.music;
    opts.run.effects = people.sound;
    opts.run.settingsLocked = people.kiosk.value_or(false);
    opts.access = people.access.value_or(engine::AccessMode::Touch);
    opts.scanSeconds = people.scanSeconds.value_or(engine::kScanSecondsDefault);

    // A bad script is reported before anything else is looked for.
    host::ParsedScript script;
    if (!opts.script.empty()) {
        script = host::loadScript(opts.script);
        if (!script.isValid()) {
            std::fprintf(stderr, "pennyfield: %s: %s\n", opts.script.c_str(), script.error.c_str());
            return 2;
        }
    }
    const std::string exeDir = exeDirectory(argv[0]);
    if (opts.assets.empty()) {
        std::vector<std::string> looked;
        opts.assets = findAssets(exeDir, looked);
        if (opts.assets.empty()) {
            std::string where;
            for (auto& l : looked) where += (where.empty() ? "" : ", ") + l;
            std::fprintf(stderr, "pennyfield: no game data found (looked in %s); use --assets DIR\n", where.c_str());
            return 1;
        }
    }
    if (!opts.headless) {
        opts.makeHost = [verbose = people.verbose] { return std::make_unique<host::DesktopHost>(verbose); };
        // With no display there is no window to show: say so instead of running unseen.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !(driver && *driver)) {
            std::fprintf(stderr, "pennyfield: no display to open a window on; to play a script without one, use --headless\n");
            return 1;
        }
    }
    opts.devices = host::sdlDevices();
    host::Session session(opts, host::createGameApp(), exeDir);
    if (!session.ok() && !opts.headless) {
        std::fprintf(stderr, "pennyfield: cannot open a window with OpenGL ES 2 (no display?); try --headless\n");
        return 1;
    }
    if (opts.headless) return runHeadless(session, script);
    if (!opts.noSound && !session.hasSoundDevice())
        std::fprintf(stderr, "pennyfield: no sound device could be opened; playing without sound\n");
    WindowChoices choices;
    choices.fullscreen = people.fullscreen.value_or(false);
    choices.kiosk = people.kiosk.value_or(false);
    return runWindow(session, choices);
}
