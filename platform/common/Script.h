// The driver's script: one command a line ("tap 512 384", "wait 1.5", "screenshot out.png"),
// '#' starts a comment. Points are design points (origin bottom left), times game seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Key.h"

namespace host {

struct ScriptPoint {
    int id;
    float x, y;
};

// "key NAME" presses and lets go; "key NAME down" / "key NAME up" only one of the two.
enum class KeyAction { Press, Down, Up };

struct ScriptCommand {
    enum class Op { Wait, Frames, Down, Move, Up, Tap, Drag, Back, Key, Background, Foreground, Surface, Host, Screenshot, Dump, Seed, Quit };
    Op op;
    int line = 0;
    double seconds = 0;              // wait, drag
    long frames = 0;                 // frames
    std::vector<ScriptPoint> points; // down, move, up, tap (one), drag (two)
    std::string name, arg;           // host NAME [ARG]
    std::string file;                // screenshot, dump
    uint32_t seed = 0;               // seed
    engine::Key key = engine::Key::Space;  // key
    KeyAction keyAction = KeyAction::Press;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when a line is bad
    bool isValid() const { return error.empty(); }
};

ParsedScript parseScript(const std::string& text);
ParsedScript loadScript(const std::string& path);

}  // namespace host
