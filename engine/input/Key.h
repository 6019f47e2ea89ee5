// The keys a keyboard or a switch interface sends the game: moving the focus, pressing what it is
// on, and the back key.
#pragma once

#include <optional>
#include <string>

namespace engine {

enum class Key { Space, Enter, Tab, ShiftTab, Left, Right, Up, Down, Escape, Backspace };

// The key of a script's name ("space", "enter", "tab", "shift+tab", "left", "right", "up",
// "down", "escape", "backspace"), none for any other.
std::optional<Key> keyFromName(const std::string& name);
const char* keyName(Key key);

// Escape and Backspace are the back key.
inline bool isBackKey(Key k) { return k == Key::Escape || k == Key::Backspace; }
// Space and Enter press what the focus is on.
inline bool isPressKey(Key k) { return k == Key::Space || k == Key::Enter; }

}  // namespace engine
