/*
 * Turns command-line options into a configured engine session, steps it frame by frame, and
 * reports what happened as pictures, JSON dumps, statistics and a sound file. partsFor settles
 * drawing, clock and sound first, and the Session constructor sets up the process-wide director,
 * audio engine, settings and random generator to match. Because those are shared, sessions have to
 * follow one another and not overlap. Script input is queued on the director and takes effect
 * through frame, which run, key and play call in steps of 1/60 second. A stop signal reaches the
 * session through one process-wide flag that frame reads.
 */
#include "platform/common/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <time.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/PcmMixBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/render/DrawingContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "platform/common/RecordingHost.h"
#include "platform/common/SceneDump.h"

namespace host {

namespace fs = std::filesystem;
using engine::Director;

// --- options -------------------------------------------------------------------------------

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    // Options are stored as they are met, so a false return leaves those before the bad one
    // already set in o. A repeated option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the value and moves i past it, so the loop does not read
        // it as an option. It is taken as it stands: in '--script --trace' the script is named
        // '--trace'. With nothing left, out stays untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--no-render") o.noRender = true;
        else if (a == "--full-redraw") o.fullRedraw = true;
        else if (a == "--size") {
            if (!value(v)) return false;
            // Digits, 'x', digits; each side 1..16384 (read wide, so no value can wrap into range).
            auto side = [](const std::string& t, int& out) {
                // At most nine digits keeps the number within even a 32-bit long, so stol cannot
                // throw. The digit test also turns away signs and spaces.
                if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return false;
                long n = std::stol(t);
                if (n < 1 || n > 16384) return false;
                out = int(n);
                return true;
            };
            // For '1280x720' the cut is at index 4, giving '1280' and '720'. In '800x600x2' the
            // second part is '600x2', which fails the digit test. Both sides must pass before
            // either reaches o.
            size_t cross = v.find_first_of("xX");
            int w = 0, h = 0;
            if (cross == std::string::npos || !side(v.substr(0, cross), w) || !side(v.substr(cross + 1), h)) {
                error = "option --size expects WxH (each 1 to 16384), got '" + v + "'";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            // An empty value also leaves end at the terminator, so it needs its own test. '12ab'
            // stops at 'a' and is refused; a number too big for strtoull comes back as the largest
            // value, which the range test catches.
            if (v.empty() || *end || s > 0xffffffffull) {
                error = "option --seed expects an integer 0..4294967295, got '" + v + "'";
                return false;
            }
            o.seed = uint32_t(s);
        } else if (a == "--writable") {
            if (!value(o.writable)) return false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--stats") {
            if (!value(o.stats)) return false;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

// Tries the variables in order and takes the first whose value starts with two letters,
// lower-cased: 'de_DE.UTF-8' gives 'de'. A variable that is unset, empty or set to the C or POSIX
// locale counts as no choice, so the next one is asked.
std::string environmentLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s = v;
        if (std::string(var) == "LANGUAGE") s = s.substr(0, s.find(':'));  // a list, most wanted first
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        if (s.size() >= 2 && std::isalpha((unsigned char)s[0]) && std::isalpha((unsigned char)s[1]))
            return std::string{char(std::tolower((unsigned char)s[0])), char(std::tolower((unsigned char)s[1]))};
    }
    return "en";
}

// An empty variable counts as unset, and without HOME the path starts at the current folder. Only
// the name is built here; no folder is made.
std::string defaultWritableFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/pennyfield";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/pennyfield";
}

namespace {
// volatile sig_atomic_t is the type a signal handler may write while normal code reads it.
// requestStop cannot set it back to 0, so once set it also stops later sessions of the process.
volatile std::sig_atomic_t g_stopSignal = 0;
}

// A signal of 0 is stored as -1, because 0 means that no stop was asked for.
void requestStop(int signal) { g_stopSignal = signal ? signal : -1; }
int stopSignal() { return g_stopSignal; }

// --- statistics ----------------------------------------------------------------------------

namespace {
// Works on its own copy, so sorting leaves the recorded frame order alone. An empty list gives
// zeros, which keeps the division and the index below valid.
nlohmann::json summary(std::vector<double> v) {
    if (v.empty()) return {{"mean", 0}, {"median", 0}, {"p99", 0}, {"max", 0}};
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    // Picks the nearest sorted sample and does not interpolate. With 4 values the median index is
    // 0.5 * 3 + 0.5 = 2, the upper of the middle two; with 100 values p99 is 98.51 cut down to
    // index 98.
    auto at = [&](double q) { return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))]; };
    return {{"mean", sum / double(v.size())}, {"median", at(0.5)}, {"p99", at(0.99)}, {"max", v.back()}};
}

// CPU time of the calling thread.
double threadCpuMs() {
    // Only the difference of two readings on the same thread means something, which is how frame()
    // uses it. Time spent blocked is not counted.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The game class a scene shows: its own, or that of its first child that has one.
std::string screenName(const engine::Node* scene) {
    // The scene's own class wins, then only direct children are searched. The scene must not be
    // null, which frame() checks before calling.
    if (auto c = scene->className(); !c.empty()) return c;
    for (const engine::Node* child : scene->getChildren())
        if (auto c = child->className(); !c.empty()) return c;
    return "Scene";
}

// The peak covers the whole process since it started, so earlier sessions count in it.
long peakResidentKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}
}  // namespace

// The lists differ in length: update and CPU times get a value per frame; render, raster, pixels
// and draw calls only one per drawn frame. Texture bytes and peak memory are read at the moment of
// the call, so ask while the session is still alive.
nlohmann::json FrameStats::toJson() const {
    double dcSum = 0;
    uint32_t dcMax = 0;
    for (uint32_t d : drawCalls) {
        dcSum += d;
        dcMax = std::max(dcMax, d);
    }
    auto& dir = Director::instance();
    return {{"frames", updateMs.size()},
            {"update_ms", summary(updateMs)},
            {"render_ms", summary(renderMs)},
            {"raster_ms", summary(rasterMs)},
            {"main_cpu_ms", summary(mainCpuMs)},
            {"drawn_px", summary(drawnPx)},
            {"draw_calls", {{"mean", drawCalls.empty() ? 0.0 : dcSum / double(drawCalls.size())}, {"max", dcMax}}},
            {"texture_bytes", dir.getTextureCache().bytes()},
            {"peak_resident_kb", peakResidentKb()},
            {"screens", screensJson()}};
}

nlohmann::json FrameStats::screensJson() const {
    // Starts as an object so that a run without screens writes {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, s] : screens)
        out[name] = {{"frames", s.drawnPx.size()}, {"drawn_px", summary(s.drawnPx)}, {"frame_ms", summary(s.frameMs)}};
    return out;
}

// --- the offline mix ---------------------------------------------------------------------------

// A 16-bit stereo WAV file written as the mix comes; its sizes are filled in when it closes.
class WavWriter {
public:
    // Reserves the 44 header bytes with zeros so that samples can follow at once; close() writes
    // over them when the length is known.
    explicit WavWriter(const std::string& path) : out_(path, std::ios::binary) {
        char header[44] = {};
        out_.write(header, sizeof header);
    }
    ~WavWriter() { close(); }
    bool ok() const { return bool(out_); }
    void write(const int16_t* samples, size_t count) {
        // Widening to int first gives -32768 a positive absolute value, which int16_t could not
        // hold.
        for (size_t i = 0; i < count; ++i) peak_ = std::max(peak_, std::abs(int(samples[i])));
        // count is in single samples, two to a stereo frame, each of two bytes. They go out in the
        // machine's own byte order, which is the one WAV uses on a little-endian machine.
        out_.write(reinterpret_cast<const char*>(samples), std::streamsize(count * 2));
        bytes_ += count * 2;
    }
    float peak() const { return float(peak_) / 32767.0f; }
    void close() {
        // A second call finds the file closed and does nothing, so the session may close it before
        // the destructor does.
        if (!out_.is_open()) return;
        auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out_.put(char(v >> (8 * i))); };
        auto put16 = [&](uint16_t v) { out_.put(char(v)), out_.put(char(v >> 8)); };
        const uint32_t rate = engine::PcmMixBackend::kSampleRate;
        out_.seekp(0);
        // The RIFF size is the whole file less its first 8 bytes: 44 - 8 = 36, plus the samples.
        // One second of sound is 44100 * 4 = 176400 bytes, so 176436 is written.
        out_.write("RIFF", 4), put32(uint32_t(36 + bytes_)), out_.write("WAVEfmt ", 8);
        // A format block of 16 bytes: plain PCM, 2 channels, the rate, bytes per second, 4 bytes
        // per stereo frame, 16 bits per sample.
        put32(16), put16(1), put16(2), put32(rate), put32(rate * 4), put16(4), put16(16);
        out_.write("data", 4), put32(uint32_t(bytes_));
        out_.close();
    }

private:
    std::ofstream out_;
    size_t bytes_ = 0;
    int peak_ = 0;
};

float Session::audioPeak() const { return audioOut_ ? audioOut_->peak() : 0.0f; }

// Only PulledByHost may take from the mixer here. With File, frame() pulls from the same mixer,
// and sound taken here would be missing from the file.
void Session::pullAudio(int16_t* out, size_t frames) {
    if (parts_.audio == AudioOutput::PulledByHost && mixer_) mixer_->render(out, frames);
    else std::fill(out, out + frames * 2, int16_t(0));
}

// Parts named by the caller win outright. Otherwise noRender beats headless for the target but
// leaves the clock alone, so noRender by itself still runs on real time. A sound file needs
// headless too; without it the choice is between the device and the recorder.
SessionParts partsFor(const Options& o) {
    if (o.parts) return *o.parts;
    SessionParts p;
    p.target = o.noRender ? RenderTarget::Nothing : o.headless ? RenderTarget::OwnOffscreen : RenderTarget::OwnWindow;
    p.clock = o.headless ? ClockSource::Virtual : ClockSource::Real;
    p.audio = !o.audioOut.empty() && o.headless ? AudioOutput::File
              : o.headless || o.noSound         ? AudioOutput::Recording
                                                : AudioOutput::Device;
    return p;
}

// --- session -------------------------------------------------------------------------------

Session::Session(const Options& options, std::unique_ptr<App> app, const std::string& exeDir)
    : opts_(options), app_(std::move(app)), parts_(partsFor(options)) {
    engine::keepLargeBlocksSeparate();
    // A clean director on the null renderer first; the drawing context comes further down. The
    // game sets its own design resolution at launch.
    Director::instance().restart(nullptr, {float(opts_.width), float(opts_.height)}, {1024, 768});
    Director::instance().getFocus().setMode(opts_.access);
    Director::instance().getFocus().setScanSeconds(opts_.scanSeconds);
    if (!opts_.trace.empty() && trace_.open(opts_.trace)) trace_.hook();
    std::string assets = opts_.assets.empty() ? exeDir + "/assets" : opts_.assets;
    if (!engine::FileUtils::instance().isFolder(assets)) engine::logFormat("assets folder %s not found: pictures and sounds will be missing", assets.c_str());
    engine::FileUtils::instance().setSearchPaths({assets});
    std::string writable = opts_.writable.empty() ? defaultWritableFolder() : opts_.writable;
    engine::FileUtils::instance().setWritablePath(writable);

    // The settings file lies in the writable folder, so this has to follow setWritablePath.
    engine::Settings::shared().open(engine::FileUtils::instance().writablePath() + engine::Settings::kFileName);
    // What this run was started with, the device's language among it, before anything is built.
    if (opts_.run.deviceLanguage.empty()) opts_.run.deviceLanguage = environmentLanguage();
    app_->setRunPreferences(opts_.run);
    // A given seed wins. A headless run without one starts from 1, so its random numbers repeat
    // from run to run; other runs start from the time.
    engine::globalRandom().seed(opts_.seed ? *opts_.seed
                                           : opts_.headless ? 1u
                                                            : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (opts_.makeHost) setHost(opts_.makeHost());
    else setHost(std::make_unique<RecordingHost>());
    // clock_ stays null with the real clock, which is why frame() and the destructor test it.
    if (parts_.clock == ClockSource::Virtual) {
        clock_ = std::make_unique<engine::VirtualClock>();
        engine::setCurrentClock(clock_.get());
    }
    auto& audio = engine::AudioEngine::instance();
    switch (parts_.audio) {
        case AudioOutput::Device: {
            // A missing opener and one that returns null both end with the recording backend, so
            // the game runs on in silence. hasSoundDevice() tells whether a device was found.
            auto device = opts_.devices.openSoundDevice ? opts_.devices.openSoundDevice() : nullptr;
            soundDevice_ = device != nullptr;
            if (device) audio.setBackend(std::move(device));
            else audio.setBackend(std::make_unique<engine::RecordingAudioBackend>());
            break;
        }
        case AudioOutput::Recording: audio.setBackend(std::make_unique<engine::RecordingAudioBackend>()); break;
        case AudioOutput::PulledByHost:
        case AudioOutput::File: {
            // Every sound mixed as a device would, in software.
            auto mix = std::make_unique<engine::PcmMixBackend>();
            // Ownership passes to the audio engine on the next line, so mixer_ is a borrowed
            // pointer, good only while this backend stays set.
            mixer_ = mix.get();
            audio.setBackend(std::move(mix));
            if (parts_.audio == AudioOutput::File) {
                audioOut_ = std::make_unique<WavWriter>(opts_.audioOut);
                if (!audioOut_->ok()) engine::logFormat("--audio-out %s cannot be written", opts_.audioOut.c_str());
            }
            break;
        }
    }

    int fw = opts_.width, fh = opts_.height;
    std::unique_ptr<engine::Renderer> renderer;  // none: the null renderer
    if (parts_.target == RenderTarget::OwnWindow || parts_.target == RenderTarget::OwnOffscreen) {
        if (opts_.devices.openContext)
            gl_ = opts_.devices.openContext(opts_.width, opts_.height, parts_.target == RenderTarget::OwnWindow);
        else engine::logFormat("this host lends no drawing context of the run's own");
        renderer = gl_ ? engine::createGLES2Renderer() : nullptr;
        // The context's drawable size can differ from the size asked for. The drawable one becomes
        // the frame size below, and launch() hands it to the game.
        if (gl_) fw = gl_->drawableWidth(), fh = gl_->drawableHeight();
    } else if (parts_.target == RenderTarget::CurrentContext) {
        renderer = engine::createGLES2Renderer();  // on the host's context, current on this thread
    }
    // The session is still built, only with ok_ false: frames go on updating without drawing, and
    // screenshot refuses.
    if (parts_.target != RenderTarget::Nothing && !renderer) {
        engine::logFormat("no OpenGL ES 2 context: cannot draw");
        ok_ = false;
    }
    auto& dir = Director::instance();
    if (renderer) {
        // The offscreen surface keeps its picture, so a frame draws only what changed on it.
        if (parts_.target == RenderTarget::OwnOffscreen && !opts_.fullRedraw) renderer->setBufferAge(1);
        dir.setRenderer(std::move(renderer));
        // Pictures decode on the loader thread, so a screen switch never waits for them.
        dir.getTextureCache().setBackgroundLoading(true);
    }
    dir.setFrameSize(fw, fh);
}

// The body runs before the members are destroyed, so gl_, clock_ and app_ still exist while the
// director is reset. The engine's shared objects outlive the session, so what they borrow from it
// has to be taken back here.
Session::~Session() {
    trace_.unhook();
    Director::instance().reset();
    setHost(nullptr);
    engine::AudioEngine::instance().stopAllEffects();
    engine::AudioEngine::instance().stopBackgroundMusic();
    engine::AudioEngine::instance().setLocalizedFolder("");
    engine::AudioEngine::instance().setDucking(nullptr, 1.0f);
    if (audioOut_) audioOut_->close();
    if (mixer_) engine::AudioEngine::instance().setBackend(nullptr);  // the mixer goes with the session
    // The engine was given a bare pointer to clock_, which would dangle once the member is
    // destroyed.
    if (clock_) engine::setCurrentClock(nullptr);
}

void Session::launch() {
    engine::Size s = Director::instance().getFrameSize();
    app_->surfaceCreated(int(s.width), int(s.height));
}

void Session::frame(float dt) {
    using clk = std::chrono::steady_clock;
    auto& dir = Director::instance();
    // The stop takes hold after this frame: quit_ is set but the frame runs through, and the loops
    // in run() and play() test it before the next one.
    if (g_stopSignal) quit_ = true;
    // The clock moves first, so the audio and game updates below run at this frame's time.
    if (clock_) clock_->advance(dt);
    engine::AudioEngine::instance().update(dt);
    if (parts_.audio == AudioOutput::File && mixer_ && audioOut_) {
        // A frame seldom owes a whole number of samples, so the fraction is carried over. With dt
        // 0.016 the first frame owes 705.6 and writes 705; the next owes 706.2 and writes 706.
        // Without the carry the file would drift behind the game.
        audioFramesDue_ += double(dt) * engine::PcmMixBackend::kSampleRate;
        size_t n = size_t(audioFramesDue_);
        audioFramesDue_ -= double(n);
        std::vector<int16_t> pcm(n * 2);
        mixer_->render(pcm.data(), n);
        audioOut_->write(pcm.data(), pcm.size());
    }
    // drawScene is called separately below, so that its time can be measured apart from that of
    // mainLoop.
    dir.setDrawingEnabled(false);
    const double cpu0 = threadCpuMs();
    auto t0 = clk::now();
    dir.mainLoop(dt);
    auto t1 = clk::now();
    // Thins out drawing for offscreen runs only. With drawEvery 4, frames 0, 4 and 8 are drawn, as
    // framesRun_ is tested before it is raised. The test for <= 1 comes first and also keeps a
    // zero away from the remainder.
    const bool drawnFrame = parts_.target != RenderTarget::OwnOffscreen || opts_.drawEvery <= 1 ||
                            framesRun_ % opts_.drawEvery == 0;
    ++framesRun_;
    bool draw = parts_.target != RenderTarget::Nothing && dir.isAnimating() && ok_ && drawnFrame;
    if (draw) dir.drawScene();
    auto t2 = clk::now();
    // Read before finish() and swap(), so the CPU figure covers update and submit only.
    const double cpu1 = threadCpuMs();
    // Without a swap nothing waits for the rasteriser: finish each frame so its work cannot pile up.
    if (draw && parts_.target == RenderTarget::OwnOffscreen) dir.getRenderer().finish();
    // Taken before the swap, so waiting for the display stays out of the figures. Outside
    // OwnOffscreen there is no finish(), and the raster time is close to zero.
    auto t3 = clk::now();
    if (draw && gl_ && parts_.target == RenderTarget::OwnWindow) gl_->swap();
    auto ms = [](clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    stats_.updateMs.push_back(ms(t1 - t0));
    stats_.mainCpuMs.push_back(cpu1 - cpu0);
    if (draw) {
        stats_.renderMs.push_back(ms(t2 - t1));
        stats_.rasterMs.push_back(ms(t3 - t2));
        const engine::RenderStats rs = dir.getRenderer().stats();
        stats_.drawCalls.push_back(rs.drawCalls);
        // Drawn pixels are set against the size of the frame; the test avoids a division by zero.
        const double screens = rs.framePixels > 0 ? rs.drawnPixels / rs.framePixels : 0.0;
        stats_.drawnPx.push_back(screens);
        if (!dir.isInTransition() && dir.getRunningScene()) {
            auto& s = stats_.screens[screenName(dir.getRunningScene())];
            s.drawnPx.push_back(screens);
            s.frameMs.push_back(ms(t3 - t0));
        }
    }
}

void Session::run(double seconds) {
    // Rounds to the nearest whole frame: 0.1 s gives 6 frames, 0.01 s gives 1 (0.6 rounded up),
    // and 0.005 s gives none.
    long n = long(seconds * 60.0 + 0.5);
    for (long i = 0; i < n && !quit_; ++i) frame(1.0f / 60.0f);
}

// Only queues the touches; a frame has to follow, as it does after each call in play(). phase must
// be a value of engine::TouchPhase, since the cast does not check it.
void Session::touch(int phase, const std::vector<ScriptPoint>& pts) {
    auto& dir = Director::instance();
    std::vector<Director::DesignTouch> v;
    for (const auto& p : pts) v.push_back({p.id, p.x, p.y});
    dir.queueDesignTouches(engine::TouchPhase(phase), v);
}

bool Session::screenshot(const std::string& path) {
    auto& dir = Director::instance();
    if (parts_.target == RenderTarget::Nothing || !ok_) {
        engine::logFormat("screenshot %s: nothing is drawn with --no-render", path.c_str());
        return false;
    }
    // A picture shows in a screenshot whether or not the loader had finished with it.
    dir.getTextureCache().finishLoading();
    // Ordinary frames may redraw only what changed, so the whole picture is asked for before it is
    // read back. This draw bypasses frame(), so it adds nothing to the statistics and does not
    // depend on drawEvery.
    dir.getRenderer().requestFullRedraw();
    dir.drawScene();
    engine::Image img;
    if (!dir.getRenderer().readPixels(img)) {
        engine::logFormat("screenshot %s: cannot read the frame", path.c_str());
        return false;
    }
    // The pixels are read back with colour multiplied by alpha, while PNG stores the two apart.
    img.unpremultiply();
    return img.savePNG(path, false);
}

nlohmann::json Session::dumpJson() const {
    auto& dir = Director::instance();
    return {{"t", std::round(dir.getTotalTime() * 1000.0) / 1000.0},
            {"scene", dumpNode(dir.getRunningScene())},
            {"globals", app_->globals()}};
}

bool Session::dump(const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        engine::logFormat("dump: cannot write %s", path.c_str());
        return false;
    }
    // The replace handler swaps invalid UTF-8 in a node's text for a substitute character; the
    // default handler would throw and end the dump.
    out << dumpJson().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return bool(out);
}

bool Session::writeStats(const std::string& path) const {
    std::ofstream out(path);
    if (!out) {
        engine::logFormat("stats: cannot write %s", path.c_str());
        return false;
    }
    out << stats_.toJson().dump(2) << "\n";
    out.close();  // the bytes reach the file (or fail to) here
    if (!out) engine::logFormat("stats: cannot write %s", path.c_str());
    return bool(out);
}

void Session::key(engine::Key k, KeyAction action) {
    constexpr float dt = 1.0f / 60.0f;
    auto& dir = Director::instance();
    // A full press passes both tests and runs two frames, so the game sees the key held in one and
    // released in the next. Down or Up alone passes one test and runs one frame.
    if (action != KeyAction::Up) {
        dir.queueKey(k, true);
        frame(dt);
    }
    if (action != KeyAction::Down) {
        dir.queueKey(k, false);
        frame(dt);
    }
}

int Session::play(const ParsedScript& script, std::string& error) {
    using Op = ScriptCommand::Op;
    constexpr float dt = 1.0f / 60.0f;
    for (const auto& c : script.commands) {
        // Tested between commands; the loops inside run(), Frames and Drag test it as well, so a
        // long wait also ends early.
        if (quit_) break;
        switch (c.op) {
            case Op::Wait: run(c.seconds); break;
            case Op::Frames:
                for (long i = 0; i < c.frames && !quit_; ++i) frame(dt);
                break;
            case Op::Down: touch(int(engine::TouchPhase::Began), c.points); frame(dt); break;
            case Op::Move: touch(int(engine::TouchPhase::Moved), c.points); frame(dt); break;
            case Op::Up: touch(int(engine::TouchPhase::Ended), c.points); frame(dt); break;
            case Op::Tap:
                touch(int(engine::TouchPhase::Began), c.points);
                frame(dt);
                touch(int(engine::TouchPhase::Ended), c.points);
                frame(dt);
                break;
            case Op::Drag: {
                // A drag needs two points, the start and the end; they are read without a check
                // here, so the script has to supply both.
                ScriptPoint a = c.points[0], b = c.points[1];
                touch(int(engine::TouchPhase::Began), {a});
                frame(dt);
                // At least one move is made, so a drag of zero seconds still reaches b. A drag of
                // 0.5 s takes 30 moves: from x 100 to 400 the first lands on 110 and the last on
                // 400. With the touch down and up it runs 32 frames.
                long n = std::max(1L, long(c.seconds * 60.0 + 0.5));
                for (long i = 1; i <= n && !quit_; ++i) {
                    float f = float(i) / float(n);
                    touch(int(engine::TouchPhase::Moved), {{a.id, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}});
                    frame(dt);
                }
                // Sent even when a stop cut the moves short, so the touch does not stay down.
                touch(int(engine::TouchPhase::Ended), {b});
                frame(dt);
                break;
            }
            case Op::Back: Director::instance().queueBackKey(); frame(dt); break;
            case Op::Key: key(c.key, c.keyAction); break;
            case Op::Background: app_->enterBackground(); break;
            case Op::Foreground: app_->enterForeground(); break;
            case Op::Surface: {
                engine::Size s = Director::instance().getFrameSize();
                app_->surfaceCreated(int(s.width), int(s.height));
                break;
            }
            case Op::Host: {
                std::string why;
                // The one command whose failure ends the script; the message carries the script
                // line and the reason given by the game.
                if (!app_->hostCallback(c.name, c.arg, &why)) {
                    error = "line " + std::to_string(c.line) + ": host " + c.name + ": " + why;
                    return 2;
                }
                break;
            }
            // The result is dropped, so a picture that could not be taken does not stop the
            // script. The same goes for Dump below.
            case Op::Screenshot: screenshot(c.file); break;
            case Op::Dump: dump(c.file); break;
            case Op::Seed: engine::globalRandom().seed(c.seed); break;
            // The loop ends at its next test and play() returns 0, just as at the end of the
            // script.
            case Op::Quit: quit_ = true; break;
        }
    }
    return 0;
}

}  // namespace host
