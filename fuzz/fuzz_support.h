// What every harness shares: no log output (the game logs every bad file once, by design), and a
// scratch folder of this process for harnesses that must go through a real file.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzzsupport {

inline void quietLogs() {
    engine::setLogSink([](const std::string&) {});
}

// A folder of its own under the temporary folder, made on first use.
inline const std::string& scratchFolder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pf-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string_view asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzsupport
