/*
 * Turns access modes into words and back through one table, and reads the scan time strictly,
 * giving none for a value out of range instead of clamping it.
 */
#include "engine/input/AccessMode.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
struct NamedMode {
    AccessMode mode;
    const char* name;
};
// Both lookups walk this table, so a mode without a row would have the name "" and no word leading
// to it.
constexpr NamedMode kModes[] = {{AccessMode::Touch, "touch"},
                                {AccessMode::Keyboard, "keyboard"},
                                {AccessMode::Switch1, "switch1"},
                                {AccessMode::Switch2, "switch2"}};
}  // namespace

std::optional<AccessMode> accessModeFromName(const std::string& name) {
    for (const NamedMode& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

const char* accessModeName(AccessMode mode) {
    for (const NamedMode& m : kModes)
        if (m.mode == mode) return m.name;
    return "";
}

std::optional<float> scanSecondsFromText(const std::string& text) {
    // Plain decimals only: digits with at most one point ("1.5", "2", "0.75").
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.') || text == ".")
        return std::nullopt;
    double v = std::strtod(text.c_str(), nullptr);
    // The slack admits "5.0000000001", which narrowing to float then brings back to exactly 5;
    // "5.1" and "0.4" are refused.
    if (!std::isfinite(v) || v < kScanSecondsMin - 1e-9 || v > kScanSecondsMax + 1e-9) return std::nullopt;
    return float(v);
}

}  // namespace engine
