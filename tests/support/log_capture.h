// Collects the engine's log lines for the lifetime of the object, then puts the old sink back.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    engine::LogSink previous;
    LogCapture() { previous = engine::setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { engine::setLogSink(previous); }
};
