// The browser host: the page (index.html and pennyfield-page.js) fetches the first data, loads the
// fonts and the saved settings, then starts main. One frame a display refresh, on the WebGL 1
// context of the page's canvas with the same GLES2 renderer; the page hands in pointers and
// touches, the back key, its visibility and its size; the sound goes to Web Audio. The driver's
// dump and trace are there for the page to read (window.pennyfield.dump() / trace()).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/WebAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Fonts.h"
#include "platform/common/RecordingHost.h"
#include "engine/input/AccessMode.h"
#include "engine/input/Key.h"
#include "platform/common/Runner.h"

// What the host page set (see docs/web.md); "" when it set nothing.
EM_JS(char*, pf_page_setting, (const char* key), {
    var v = Module.pennyfieldSetting ? Module.pennyfieldSetting(UTF8ToString(key)) : "";
    var s = String(v || "");
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, pf_page_first_frame, (), {
    if (Module.pennyfieldFirstFrame) Module.pennyfieldFirstFrame();
});
EM_JS(void, pf_page_sync_storage, (), {
    if (Module.pennyfieldSyncStorage) Module.pennyfieldSyncStorage();
});
EM_JS(void, pf_page_download, (const char* path, const char* name), {
    if (Module.pennyfieldDownload) Module.pennyfieldDownload(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(void, pf_page_no_webgl, (), {
    if (Module.pennyfieldNoWebGL) Module.pennyfieldNoWebGL();
});
EM_JS(int, pf_page_canvas_width, (), { return Module.canvas ? Module.canvas.width : 0; });
EM_JS(int, pf_page_canvas_height, (), { return Module.canvas ? Module.canvas.height : 0; });

namespace {

std::string pageSetting(const char* key) {
    char* v = pf_page_setting(key);
    std::string s = v ? v : "";
    std::free(v);
    return s;
}

// The page's host: records every call (the trace sees them) and offers a shared picture as a
// downloaded PNG.
class WebHost : public host::RecordingHost {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& sig,
                    const std::vector<std::string>& args) override {
        bool ok = RecordingHost::callStatic(cls, method, sig, args);
        if (ok && method == "SaveImageAndroidJNI" && !args.empty()) {
            std::string path = engine::FileUtils::instance().writablePath() + args[0];
            if (engine::FileUtils::instance().exists(path)) pf_page_download(path.c_str(), "pennyfield.png");
            else engine::logFormat("share: no picture at %s", path.c_str());
        }
        return ok;
    }
};

struct WebRun {
    std::unique_ptr<host::Session> session;
    // Test controls from the page's address: every frame 1/60 s of game time, and a time to hold at.
    bool fixedStep = false;
    double stopAt = -1;
    double gameTime = 0;
    double lastMs = 0;
    bool firstFrame = true;
    size_t traceScanned = 0;  // trace events already looked at for flushes
    std::string dump, trace;  // kept for the page between its calls
};
WebRun* gRun = nullptr;

void frame() {
    WebRun& r = *gRun;
    double now = emscripten_get_now();
    // The first frame counts as 1/60 s, a long stall (a hidden tab) at most 0.1 s, as the desktop.
    double dt = r.lastMs == 0 ? 1000.0 / 60.0 : now - r.lastMs;
    r.lastMs = now;
    if (r.stopAt >= 0 && r.gameTime >= r.stopAt - 1e-6) return;
    float step = r.fixedStep ? 1.0f / 60.0f : float(std::clamp(dt / 1000.0, 0.0, 0.1));
    r.gameTime += step;
    r.session->frame(step);
    // Every settings flush is written through to the browser's storage.
    const auto& events = r.session->trace().events();
    for (; r.traceScanned < events.size(); ++r.traceScanned)
        if (events[r.traceScanned].value("ev", "") == "flush") pf_page_sync_storage();
    if (r.firstFrame) {
        r.firstFrame = false;
        pf_page_first_frame();
    }
}

}  // namespace

extern "C" {

// A touch from the page: phase 0 began, 1 moved, 2 ended, 3 cancelled; x, y in canvas pixels, y down.
EMSCRIPTEN_KEEPALIVE void pennyfield_touch(int phase, int id, float x, float y) {
    if (!gRun || phase < 0 || phase > 3) return;
    engine::Director::instance().queueTouches(engine::TouchPhase(phase), {{id, {x, y}, std::nullopt}});
}

EMSCRIPTEN_KEEPALIVE void pennyfield_back() {
    if (gRun) engine::Director::instance().queueBackKey();
}

// A key of keyboard and switch play from the page, going down or up: `code` is the engine's Key
// (0 Space, 1 Enter, 2 Tab, 3 Shift+Tab, 4 Left, 5 Right, 6 Up, 7 Down).
EMSCRIPTEN_KEEPALIVE void pennyfield_key(int code, int down) {
    if (!gRun || code < 0 || code > int(engine::Key::Down)) return;
    engine::Director::instance().queueKey(engine::Key(code), down != 0);
}

EMSCRIPTEN_KEEPALIVE void pennyfield_visibility(int hidden) {
    if (!gRun) return;
    if (hidden) gRun->session->app().enterBackground();
    else gRun->session->app().enterForeground();
    gRun->lastMs = 0;  // the time away is not played
}

// The canvas's drawing buffer changed size (the page was resized or moved to another screen).
EMSCRIPTEN_KEEPALIVE void pennyfield_resize(int width, int height) {
    if (gRun && width > 0 && height > 0) engine::Director::instance().setFrameSize(width, height);
}

// Holds the game's clock once it reaches `seconds` (negative: runs on); the page's tests use it.
EMSCRIPTEN_KEEPALIVE void pennyfield_hold(double seconds) {
    if (gRun) gRun->stopAt = seconds;
}

// The voice pack the game speaks from now ("voices/fr/", "" for the base recordings): the page
// fetches that one next.
EMSCRIPTEN_KEEPALIVE const char* pennyfield_voice_folder() {
    return engine::AudioEngine::instance().localizedFolder().c_str();
}

// The game's text rasteriser on one string (a test hook): the picture as JSON, its size and its
// alpha row by row as hexadecimal.
EMSCRIPTEN_KEEPALIVE const char* pennyfield_text(const char* text, const char* font, int pixelSize, int wrapWidth) {
    static std::string out;
    engine::fonts::TextStyle style;
    style.pixelSize = pixelSize;
    style.wrapWidth = wrapWidth;
    engine::Image img = engine::fonts::renderText(text ? text : "", font ? font : "", style);
    static const char* hex = "0123456789abcdef";
    std::string alpha;
    alpha.reserve(size_t(img.width()) * size_t(img.height()) * 2);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            unsigned a = img.pixel(x, y) & 0xff;
            alpha += hex[a >> 4];
            alpha += hex[a & 15];
        }
    out = nlohmann::json{{"w", img.width()}, {"h", img.height()}, {"premultiplied", img.premultiplied()}, {"alpha", alpha}}.dump();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pennyfield_dump() {
    if (!gRun) return "";
    gRun->dump = gRun->session->dumpJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return gRun->dump.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pennyfield_trace() {
    if (!gRun) return "";
    gRun->trace.clear();
    for (const auto& ev : gRun->session->trace().events())
        gRun->trace += ev.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return gRun->trace.c_str();
}

}  // extern "C"

int main() {
    engine::setLogToStderr(true);  // the console shows the game's log lines
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = true;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0 || emscripten_webgl_make_context_current(ctx) != EMSCRIPTEN_RESULT_SUCCESS) {
        std::puts("pennyfield: the canvas gives no WebGL context");
        pf_page_no_webgl();
        return 1;
    }

    host::Options opts;
    opts.width = std::max(1, pf_page_canvas_width());
    opts.height = std::max(1, pf_page_canvas_height());
    opts.assets = "/assets";
    opts.writable = "/save";
    opts.run.language = pageSetting("lang");  // the host page's choice wins over the child's stored one
    opts.run.deviceLanguage = pageSetting("browserLang");
    const std::string access = pageSetting("access");
    if (access == "locked") opts.run.settingsLocked = true;
    if (auto mode = engine::accessModeFromName(access)) opts.access = *mode;  // keyboard and switch play
    if (auto scan = engine::scanSecondsFromText(pageSetting("scan_seconds"))) opts.scanSeconds = *scan;
    if (pageSetting("sound") == "off") opts.run.music = false, opts.run.effects = false;
    opts.parts = host::SessionParts{host::RenderTarget::CurrentContext, host::ClockSource::Virtual,
                                    host::AudioOutput::Device};
    opts.devices.openSoundDevice = [] { return std::make_unique<engine::WebAudioBackend>(); };
    opts.makeHost = [] { return std::make_unique<WebHost>(); };

    if (std::string seed = pageSetting("seed"); !seed.empty()) opts.seed = uint32_t(std::strtoul(seed.c_str(), nullptr, 10));

    gRun = new WebRun;
    gRun->fixedStep = pageSetting("step") == "fixed";
    if (std::string stop = pageSetting("stopAt"); !stop.empty()) gRun->stopAt = std::strtod(stop.c_str(), nullptr);
    gRun->session = std::make_unique<host::Session>(opts, host::createGameApp(), "/");
    gRun->session->trace().keepInMemory(true);
    gRun->session->trace().hook();
    gRun->session->launch();
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
