/*
 * Turns printf-style calls into finished strings and passes them all through one function, which
 * counts each line, writes it to the platform's log if the switches allow, and hands it to the
 * sink.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {
LogSink g_sink;
bool g_stderr = true;
bool g_detailStderr = true;
size_t g_count = 0;

// Where the lines go on this platform: Android's log (logcat, tag "pennyfield"), where a device's
// standard error is lost; standard error elsewhere.
void writeLine(const std::string& text) {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_INFO, "pennyfield", text.c_str());
#else
    std::fprintf(stderr, "[pennyfield] %s\n", text.c_str());
#endif
}

void emit(const std::string& text, bool toStderr) {
    // Counting comes before the switch is tested, so a line kept off the platform's log still
    // counts and still reaches the sink.
    ++g_count;
    if (toStderr) writeLine(text);
    if (g_sink) g_sink(text);
}

std::string format(const char* fmt, va_list ap) {
    va_list ap2;
    // The measuring pass uses up `ap`, so the writing pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    // One extra byte holds the terminator: "abc" measures 3 and gets 4. Empty text or a formatting
    // error leaves a single zero byte, hence an empty string.
    std::vector<char> buf(n > 0 ? size_t(n) + 1 : 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    return std::string(buf.data());
}
}  // namespace

void logLine(const std::string& text) { emit(text, g_stderr); }

void logFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = format(fmt, ap);
    va_end(ap);
    logLine(text);
}

void logDetail(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string text = format(fmt, ap);
    va_end(ap);
    emit(text, g_stderr && g_detailStderr);
}

void setDetailToStderr(bool on) { g_detailStderr = on; }

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void setLogToStderr(bool on) { g_stderr = on; }
size_t logCount() { return g_count; }

}  // namespace engine
