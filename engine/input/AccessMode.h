// How a child plays: by touch only, or also with the keyboard, one switch (the focus moves by
// itself, a press takes it) or two switches (one moves the focus, the other takes it). Touch works
// in every mode.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class AccessMode { Touch, Keyboard, Switch1, Switch2 };

// "touch", "keyboard", "switch1", "switch2"; none for any other word.
std::optional<AccessMode> accessModeFromName(const std::string& name);
const char* accessModeName(AccessMode mode);

// How long the focus rests on each choice while scanning with one switch, in seconds.
constexpr float kScanSecondsMin = 0.5f;
constexpr float kScanSecondsMax = 5.0f;
constexpr float kScanSecondsDefault = 1.5f;
// A number of seconds in [kScanSecondsMin, kScanSecondsMax] (plain decimal), none otherwise.
std::optional<float> scanSecondsFromText(const std::string& text);

}  // namespace engine
