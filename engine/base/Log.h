// One-line diagnostic logging. Lines go to the platform's log (Android's log with the tag
// "pennyfield" in an Android build, stderr elsewhere) and to an optional sink (the driver's trace).
// Log lines carry no behaviour; a missing or malformed file logs exactly one line naming it.
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line (no trailing newline needed).
void logFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& text);

using LogSink = std::function<void(const std::string&)>;
// Replaces the sink that receives every line (empty: none). Returns the previous sink.
LogSink setLogSink(LogSink sink);
// Turns the copy to the platform's log on or off (tests keep it on; benchmarks turn it off).
void setLogToStderr(bool on);
// A line of routine chatter (the host bridge's debug lines): to the sink like any line, to stderr
// only while setDetailToStderr is on (the default; the desktop program turns it on with --verbose).
void logDetail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setDetailToStderr(bool on);
// Number of lines logged since the process started (tests use differences of it).
size_t logCount();

}  // namespace engine
