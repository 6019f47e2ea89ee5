// Driver scripts: every line is parsed; what parses stays within the limits the driver promises.
#include <cmath>

#include "fuzz_support.h"
#include "platform/common/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::ParsedScript script = host::parseScript(std::string(fuzzsupport::asText(data, size)));
    for (const auto& c : script.commands) {
        if (!(c.seconds >= 0 && c.seconds <= 86400) || c.frames < 0 || c.frames > 86400L * 60) __builtin_trap();
        for (const auto& p : c.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
    }
    return 0;
}
