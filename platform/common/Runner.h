// One run of the game under a host: the command-line options, the engine set-up they ask for
// (assets, writable folder, settings, audio, clock, random seed, renderer), the frame step with
// its statistics, and the scripted driver that plays a script against it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App.h"
#include "engine/input/AccessMode.h"
#include "Host.h"
#include "platform/common/Script.h"
#include "platform/common/Trace.h"

namespace engine {
class AudioBackend;
class DrawingContext;
class PcmMixBackend;
class VirtualClock;
}

namespace host {

// Where a run draws.
enum class RenderTarget {
    OwnWindow,       // a window of the run's own, swapped every frame (the desktop)
    OwnOffscreen,    // an offscreen context of the run's own, each frame finished (headless runs)
    CurrentContext,  // the GLES2 context the host made current on the calling thread (its GL thread)
    Nothing,         // the null renderer: nothing is drawn
};
// What moves the game's clock.
enum class ClockSource {
    Real,     // the system's steady clock (the desktop window)
    Virtual,  // each frame's dt: a script's steps, a test's frames, or the host's frame times
};
// Where the sound goes.
enum class AudioOutput {
    Device,        // the machine's sound device, from Options::devices (silent when none opens)
    Recording,     // recorded for the trace, never heard
    PulledByHost,  // mixed in software; the host pulls the mix from its own audio thread
    File,          // mixed in software in step with the clock and written to Options::audioOut
};
// The parts a run is made of. The desktop window, the headless driver and the JNI library each
// fill them in; left out, they follow `headless`, `noRender` and `audioOut`.
struct SessionParts {
    RenderTarget target = RenderTarget::OwnWindow;
    ClockSource clock = ClockSource::Real;
    AudioOutput audio = AudioOutput::Device;
};

// What a run of its own opens on the machine: its window or offscreen context, and the sound
// device. The desktop program, the tests and the benchmarks lend the SDL ones (host::sdlDevices()
// in platform/sdl); the JNI library lends none: it draws on the host's context, the host pulls its
// sound. A part the run needs and is not lent is missing: nothing drawn (ok() false), no sound.
struct Devices {
    // A GLES2 context current on return: a window when `visible`, else offscreen; null when none opens.
    std::function<std::unique_ptr<engine::DrawingContext>(int width, int height, bool visible)> openContext;
    // The sound device; null when none opens.
    std::function<std::unique_ptr<engine::AudioBackend>()> openSoundDevice;
};

struct Options {
    bool headless = false;
    bool noRender = false;
    bool fullRedraw = false;  // --full-redraw: every frame drawn whole, not only what changed
    int width = 1024, height = 768;
    bool noSound = false;      // nothing is heard this run (the sound engine records, plays nothing)
    host::RunPreferences run;  // handed to the game before its launch (no device language: the environment's)
    engine::AccessMode access = engine::AccessMode::Touch;  // keyboard and switch play
    float scanSeconds = engine::kScanSecondsDefault;        // one-switch scanning pace
    std::optional<uint32_t> seed;
    std::string writable;      // empty: the user's data folder
    std::string assets;        // empty: build/assets beside the binary
    std::string script, trace, stats;
    std::string audioOut;      // headless: mix every sound in software and write it here (WAV)
    // Headless: draws one frame in this many (1: every frame); a screenshot always draws its own.
    // What the game does is the same either way; the tests that play long tours draw fewer frames.
    int drawEvery = 1;
    // Makes the host the game talks to; empty: a recording host (headless runs, tests, the JNI library).
    std::function<std::unique_ptr<Host>()> makeHost;
    // The run's parts, when the caller names them (the JNI library does).
    std::optional<SessionParts> parts;
    Devices devices;
};

// The parts of a run with these options.
SessionParts partsFor(const Options& o);

// Parses argv; on a bad option returns false with a message naming it.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
// The two-letter language of the environment (LANGUAGE's first entry, then LC_ALL, LC_MESSAGES,
// LANG), "en" when none.
std::string environmentLanguage();
// The default writable folder: $XDG_DATA_HOME/pennyfield or ~/.local/share/pennyfield.
std::string defaultWritableFolder();

// Asks every run of the process to end at its next frame (a script stops between commands, a
// window leaves its loop). Only sets a flag: safe to call from a signal handler.
void requestStop(int signal);
// The signal passed to requestStop, 0 while none was.
int stopSignal();

// Per-frame timings and counts, written by --stats.
struct FrameStats {
    std::vector<double> updateMs, renderMs, rasterMs;
    std::vector<double> mainCpuMs;  // CPU time of the main thread per frame (update and submit)
    std::vector<double> drawnPx;    // pixels rasterised per drawn frame, in screens
    std::vector<uint32_t> drawCalls;
    // The drawn frames outside transitions, by the game class of the screen shown.
    struct Screen {
        std::vector<double> drawnPx, frameMs;  // frame: update + submit + raster
    };
    std::map<std::string, Screen> screens;
    nlohmann::json toJson() const;
    nlohmann::json screensJson() const;
};

class WavWriter;

class Session {
public:
    // Sets up the engine for a run. `exeDir` is where the binary lives (for the default assets).
    Session(const Options& options, std::unique_ptr<App> app, const std::string& exeDir);
    ~Session();
    // False (with the reason logged) when the drawing context could not be made.
    bool ok() const { return ok_; }
    App& app() { return *app_; }
    Trace& trace() { return trace_; }
    const Options& options() const { return opts_; }

    // Launches the game (the host's first surface).
    void launch();
    // One frame of `dt` seconds: clock, audio, timers and actions, drawing (timed separately).
    void frame(float dt);
    // Runs frames for `seconds` of game time at 1/60 s each.
    void run(double seconds);

    // Script commands.
    void touch(int phase, const std::vector<ScriptPoint>& pts);
    // A key of a script line: pressed and let go (one frame each), or only down or only up (one frame).
    void key(engine::Key key, KeyAction action);
    bool screenshot(const std::string& path);
    bool dump(const std::string& path);
    nlohmann::json dumpJson() const;
    // Runs a whole script; returns 0 at its end or at quit, 2 with a message for a failed command.
    int play(const ParsedScript& script, std::string& error);
    bool quitRequested() const { return quit_; }
    // True when the sound engine plays on a sound device (a window run that found one).
    bool hasSoundDevice() const { return soundDevice_; }
    // The loudest sample written by --audio-out so far (full scale 1.0; 0 without it).
    float audioPeak() const;
    // The parts this run is made of.
    const SessionParts& parts() const { return parts_; }
    // With AudioOutput::PulledByHost: mixes the next `frames` stereo frames (44.1 kHz, interleaved)
    // into `out`; safe from the host's audio thread. Silence with any other output.
    void pullAudio(int16_t* out, size_t frames);

    bool writeStats(const std::string& path) const;
    const FrameStats& stats() const { return stats_; }
    // The run's own context (OwnWindow, OwnOffscreen), null otherwise.
    engine::DrawingContext* glContext() { return gl_.get(); }

private:
    Options opts_;
    std::unique_ptr<App> app_;
    std::unique_ptr<engine::DrawingContext> gl_;
    std::unique_ptr<engine::VirtualClock> clock_;
    Trace trace_;
    FrameStats stats_;
    bool ok_ = true;
    bool quit_ = false;
    bool soundDevice_ = false;
    SessionParts parts_;
    // The offline mix (--audio-out): the mixer, the file and the frames still owed to it.
    engine::PcmMixBackend* mixer_ = nullptr;
    std::unique_ptr<WavWriter> audioOut_;
    double audioFramesDue_ = 0;
    long framesRun_ = 0;
};

}  // namespace host
