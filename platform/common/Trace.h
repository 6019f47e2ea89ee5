// The driver's trace: one JSON object a line, each with the game time "t" and an "ev" kind, for
// scene changes, sounds, music, volumes, host calls, stored settings and log lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

class Trace {
public:
    // Opens the file (truncating); false with one log line when it cannot.
    bool open(const std::string& path);
    // False once the file could not be opened or a line could not be written to it (a full disk);
    // `why` then says what went wrong.
    bool ok() const { return why_.empty(); }
    const std::string& failure() const { return why_; }
    ~Trace();
    // Hooks the engine's observers (log, audio, settings, scenes) to this trace; unhook() undoes it.
    void hook();
    void unhook();
    // Writes one event; "t" is added.
    void write(nlohmann::json ev);
    // Every event written so far (tests read them without a file).
    const std::vector<nlohmann::json>& events() const { return events_; }
    void keepInMemory(bool on) { keep_ = on; }
    void clearEvents() { events_.clear(); }

private:
    FILE* file_ = nullptr;
    std::string path_, why_;
    bool keep_ = false;
    bool hooked_ = false;
    std::vector<nlohmann::json> events_;
};

// The trace of this process, or null; the recording host writes its calls here.
Trace* activeTrace();
void setActiveTrace(Trace* trace);

// Records a call into the host (class, method, JNI signature, arguments) on the active trace.
void traceHostCall(const std::string& cls, const std::string& method, const std::string& sig,
                   const std::vector<std::string>& args);

}  // namespace host
