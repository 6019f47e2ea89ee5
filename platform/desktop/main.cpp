// The desktop host: a resizable window that a child plays with the mouse or touch screen, or,
// with --headless, the scripted driver that plays, records and screenshots the game.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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
#include "engine/io/Settings.h"
#include "engine/render/Image.h"
#include "engine/render/GLContext.h"
#include "platform/common/Runner.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/Window.h"
#include "platform/sdl/SdlDevices.h"

namespace {

// The /proc link names the running binary even when the shell found it through PATH and argv[0] is
// a bare "pennyfield". The fallback resolves argv[0] against the current folder. Both calls report
// through `ec` instead of throwing.
std::string exeDirectory(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path().string();
}

// Plays the script that main has already loaded, or a fixed stretch when none was named, and
// returns the process's exit code.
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
        // Looked at after the play, so that a write that failed midway counts too. The 2 replaces
        // whatever code the script gave.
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
    // The ones keep the divisions below from dividing by zero should SDL leave a size unwritten.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // With a window 1024 wide and a drawable 2048 wide, x = 512 becomes 1024 before the bars are
    // taken into account.
    return engine::toPicture(lb, {x * float(dw) / float(ww), y * float(dh) / float(wh)});
}

// Why the window run has no window someone can see, "" when it has one: decided from what SDL
// opened, a video driver that shows windows and a context on it. The offscreen and dummy drivers
// show nothing; they count only when SDL_VIDEODRIVER asked for them by name (tests do).
std::string whyNoWindow(host::Session& s) {
    const std::string noDisplay = "no display to open a window on; to play a script without one, use --headless";
    const char* picked = SDL_GetCurrentVideoDriver();
    if (!picked) return noDisplay;
    std::string driver = picked;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && std::string(asked).find(driver) != std::string::npos))
        return noDisplay;
    if (!s.ok() || !s.glContext())
        return "cannot open a window with OpenGL ES 2 on this display (" + driver + "); try --headless";
    return "";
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

// The DESKTOP kind keeps the screen's current video mode and sizes the window to it, so the
// picture has to be fitted again; the size event in runWindow sees to that.
void setFullscreen(SDL_Window* win, bool on) { SDL_SetWindowFullscreen(win, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

int runWindow(host::Session& s, const WindowChoices& choices) {
    auto* gl = dynamic_cast<engine::GLContext*>(s.glContext());  // the SDL window lent below
    if (!gl) return 1;
    SDL_Window* win = gl->window();
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowMinimumSize(win, 480, 360);
    std::string iconFile = engine::FileUtils::instance().fullPath("pennyfield-icon-256.png");
    engine::Image icon = iconFile.empty() ? engine::Image() : engine::Image::load(iconFile);
    icon.unpremultiply();  // the window system takes straight alpha
    if (icon.isValid()) {
        if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), icon.width(), icon.height(), 32,
                                                                      icon.width() * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(win, surface);
            SDL_FreeSurface(surface);
        }
    }
    bool fullscreen = choices.fullscreen;
    // The game is drawn in its own shape, whole, between bars: from the launch on, whatever the
    // window's shape is or becomes.
    engine::Letterbox lb;
    auto fitToWindow = [&] { lb = desktop::fitFrameTo(gl->drawableWidth(), gl->drawableHeight(), lb); };
    if (fullscreen) setFullscreen(win, true);
    fitToWindow();
    auto& dir = engine::Director::instance();
    s.launch();
    using clk = std::chrono::steady_clock;
    auto last = clk::now();
    bool mouseDown = false, background = false;
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 100;
    auto send = [&](engine::TouchPhase ph, int id, engine::Vec2 v) { dir.queueTouches(ph, {{id, v, std::nullopt}}); };
    for (bool running = true; running && !s.quitRequested() && !host::stopSignal();) {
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
                case SDL_KEYUP: {
                    // A key held down repeats nothing: each press is one press.
                    if (e.key.repeat) break;
                    // The game's keys go to the director as they are (Escape and Backspace are its
                    // back key there); the window's own chords only on the way down.
                    const std::optional<engine::Key> key = gameKey(e.key.keysym);
                    if (e.type == SDL_KEYDOWN) {
                        switch (desktop::keyAction(e.key.keysym.sym, e.key.keysym.mod, choices.kiosk)) {
                            case desktop::KeyAction::ToggleFullscreen:
                                fullscreen = !fullscreen;
                                setFullscreen(win, fullscreen);
                                break;
                            case desktop::KeyAction::Back:
                                if (!key) dir.queueBackKey();  // the Android back key
                                break;
                            case desktop::KeyAction::Quit: running = false; break;
                            case desktop::KeyAction::None: break;
                        }
                    }
                    if (key) dir.queueKey(*key, e.type == SDL_KEYDOWN);
                    break;
                }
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
                                // The game cancels every finger that is down; a button still held
                                // here ends nowhere, and its release later is not an end.
                                mouseDown = false;
                                fingers.clear();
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

// SIGINT and SIGTERM end the run at its next frame, cleanly (SDL's own handlers, which only post
// a quit event, are kept out). A second one, while the first is being seen to, ends it at once.
extern "C" void onStopSignal(int sig) {
    if (host::stopSignal()) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    host::requestStop(sig);
}

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

// Sends stderr to /dev/null for as long as it lives.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The string table is in every asset folder the generator makes.
bool holdsGameData(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(dir) / "MultiLanguage.plist", ec);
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
        if (holdsGameData(c)) return fs::weakly_canonical(c, ec).string();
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
    engine::setDetailToStderr(people.verbose);  // the host bridge's chatter
    for (const auto& p : problems) std::fprintf(stderr, "pennyfield: %s\n", p.c_str());

    opts.run.language = people.language;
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
    } else if (!holdsGameData(opts.assets)) {
        std::fprintf(stderr, "pennyfield: --assets %s holds no game data (no MultiLanguage.plist there)\n",
                     opts.assets.c_str());
        return 1;
    }
    auto app = host::createGameApp();
    if (std::string why = app->startProblem(); !why.empty()) {
        std::fprintf(stderr, "pennyfield: the game cannot start: %s\n", why.c_str());
        return 1;
    }
    if (!opts.headless)
        opts.makeHost = [verbose = people.verbose] { return std::make_unique<host::DesktopHost>(verbose); };
    // Sound switched off in a config file is silence: the sound device is never opened.
    if (people.sound == false) opts.noSound = true;
    opts.devices = host::sdlDevices();
    catchStopSignals();
    int rc = 0;
    {
        // Opening the window and the sound device, the libraries below talk on stderr (a sound
        // server or display that is not there); the program says what matters in its own words.
        std::optional<QuietStderr> quiet;
        if (!opts.headless && !people.verbose) quiet.emplace();
        host::Session session(opts, std::move(app), exeDir);
        quiet.reset();
        if (opts.headless) {
            rc = runHeadless(session, script);
        } else if (std::string why = whyNoWindow(session); !why.empty()) {
            // Said in one line instead of running unseen.
            std::fprintf(stderr, "pennyfield: %s\n", why.c_str());
            return 1;
        } else {
            if (!opts.noSound && !session.hasSoundDevice())
                std::fprintf(stderr, "pennyfield: no sound device could be opened; playing without sound\n");
            WindowChoices choices;
            choices.fullscreen = people.fullscreen.value_or(false);
            choices.kiosk = people.kiosk.value_or(false);
            rc = runWindow(session, choices);
        }
    }
    // What the game set and had not written yet is written before the end, a stop by signal too.
    if (engine::Settings::shared().unsaved()) engine::Settings::shared().flush();
    if (int sig = host::stopSignal(); sig > 0) return 128 + sig;
    return rc;
}
