/*
 * Collects what the engine reports while a run goes on and writes it as JSON lines, keeping the
 * events in memory as well when asked. hook() puts callbacks on the log, the audio engine, the
 * settings and the director; each builds an event and passes it to write(), which stamps the game
 * time. Host calls come in by another way, through the process-wide active trace.
 */
#include "platform/common/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/Settings.h"
#include "engine/scene/Scene.h"
#include "App.h"

namespace host {

namespace {
// Not owned. hook() sets it, and both unhook() and the destructor clear it, so it does not outlive
// its trace.
Trace* g_active = nullptr;

// Rounded to milliseconds: 1.23456 becomes 1.235.
double gameTime() {
    double t = engine::Director::instance().getTotalTime();
    return std::round(t * 1000.0) / 1000.0;
}
}  // namespace

Trace* activeTrace() { return g_active; }
void setActiveTrace(Trace* trace) { g_active = trace; }

// May be called again: the earlier file is closed and its failure forgotten.
bool Trace::open(const std::string& path) {
    if (file_) std::fclose(file_);
    path_ = path;
    why_.clear();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        // errno is read before logging, which could change it.
        why_ = std::strerror(errno);
        engine::logFormat("trace: cannot write %s: %s", path.c_str(), why_.c_str());
        return false;
    }
    return true;
}

// Unhooks before closing the file, because the callbacks hold `this` and write to it. The last
// test covers a trace made active without hook().
Trace::~Trace() {
    unhook();
    if (file_) std::fclose(file_);
    if (g_active == this) g_active = nullptr;
}

void Trace::write(nlohmann::json ev) {
    nlohmann::json line;
    line["t"] = gameTime();
    // Copied after "t", so an event with a "t" of its own would replace the game time.
    for (auto& [k, v] : ev.items()) line[k] = v;
    if (file_) {
        // Text from outside (a host's argument in a log line) may not be UTF-8: it is written with
        // replacement characters rather than throwing.
        std::string s = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // Flushed line by line, so the file is complete up to the last event if the run dies.
        // After a failure later lines are still tried, but the first reason stays in why_.
        if ((std::fprintf(file_, "%s\n", s.c_str()) < 0 || std::fflush(file_) != 0) && why_.empty()) {
            why_ = std::strerror(errno);
            // Said once on stderr: the log itself goes to this trace.
            std::fprintf(stderr, "pennyfield: trace: cannot write %s: %s\n", path_.c_str(), why_.c_str());
        }
    }
    if (keep_) events_.push_back(std::move(line));
}

// A second call does nothing. The callbacks capture `this`, so the trace must stay at the same
// address until unhook().
void Trace::hook() {
    if (hooked_) return;
    hooked_ = true;
    setActiveTrace(this);
    engine::setLogSink([this](const std::string& text) { write({{"ev", "log"}, {"text", text}}); });
    engine::AudioEngine::instance().setObserver([this](const engine::AudioEvent& e) {
        using K = engine::AudioEvent::Kind;
        nlohmann::json j;
        if (e.kind == K::Volume) {
            j = {{"ev", "volume"}, {"of", e.of}, {"value", e.value}};
        } else if (e.kind == K::Music) {
            j = {{"ev", "music"}, {"op", e.op}};
            if (!e.file.empty()) j["file"] = e.file;
            if (e.op == "play") j["loop"] = e.loop;
        } else {
            // Ops other than play and stop carry just the op.
            j = {{"ev", "sound"}, {"op", e.op}};
            if (e.op == "play") {
                j["file"] = e.file;
                j["path"] = e.path;
                j["id"] = e.id;
                j["loop"] = e.loop;
            } else if (e.op == "stop") {
                j["id"] = e.id;
            }
        }
        write(std::move(j));
    });
    engine::Settings::shared().setObserver([this](const engine::SettingEvent& e) {
        if (e.op == engine::SettingEvent::Op::Flush) {
            write({{"ev", "flush"}});
        } else if (e.isBool()) {
            // The event's value is a number even for a bool; the comparison makes it true or false
            // in JSON.
            write({{"ev", "setting"}, {"key", e.key}, {"type", "bool"}, {"value", e.value != 0}});
        } else {
            write({{"ev", "setting"}, {"key", e.key}, {"type", "int"}, {"value", e.value}});
        }
    });
    engine::Director::instance().setSceneObserver([this](engine::Scene* s, const std::string& t, float d) {
        write({{"ev", "scene"}, {"class", sceneClassName(s)}, {"transition", t}, {"duration", d}});
    });
}

// The guard matters: the observers are shared by the process, and a trace that was never hooked
// must not remove another one's when it is destroyed.
void Trace::unhook() {
    if (!hooked_) return;
    hooked_ = false;
    engine::setLogSink(nullptr);
    engine::AudioEngine::instance().setObserver(nullptr);
    engine::Settings::shared().setObserver(nullptr);
    engine::Director::instance().setSceneObserver(nullptr);
    if (g_active == this) g_active = nullptr;
}

void traceHostCall(const std::string& cls, const std::string& method, const std::string& sig,
                   const std::vector<std::string>& args) {
    // Does nothing when no trace is active, so hosts can call it freely.
    if (g_active) g_active->write({{"ev", "host"}, {"class", cls}, {"method", method}, {"sig", sig}, {"args", args}});
}

}  // namespace host
