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
}  // namespace

void logLine(const std::string& text) {
    ++g_count;
    if (g_stderr) writeLine(text);
    if (g_sink) g_sink(text);
}

void logFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::vector<char> buf(n > 0 ? size_t(n) + 1 : 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
    va_end(ap2);
    logLine(std::string(buf.data()));
}

LogSink setLogSink(LogSink sink) {
    LogSink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void setLogToStderr(bool on) { g_stderr = on; }
size_t logCount() { return g_count; }

}  // namespace engine
