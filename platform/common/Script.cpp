/*
 * Turns the text of a driver script into a list of checked commands, or into one error message and
 * no commands. Loading a file reads it whole and hands the text to the parser, which takes a line
 * at a time: it drops the comment, splits the rest into words and lets the first word choose the
 * branch that checks the others. The small readers at the top report a bad word by returning
 * false, and the branch then words the message. The first bad line ends the parse, so a script is
 * accepted whole or not at all.
 */
#include "platform/common/Script.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/io/FileUtils.h"

namespace host {

namespace {

// The longest stretch one command may play: a day of game time.
constexpr double kMaxSeconds = 24 * 60 * 60;
// 86400 seconds times 60 frames gives 5184000, the same day counted in frames.
constexpr long kMaxFrames = long(kMaxSeconds * 60);

// A finite number that also fits a float (points and times become floats).
bool number(const std::string& s, double& out) {
    // std::stod throws both when no number starts the text and when the value overflows a double;
    // the catch turns either into a plain false.
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // `used` must reach the end, so "1.5x" fails although stod reads 1.5 from it. stod also
        // accepts "inf" and "nan", hence isfinite, and "1e39" fits a double but not a float, where
        // the later cast would be undefined.
        return used == s.size() && std::isfinite(out) && std::fabs(out) <= double(std::numeric_limits<float>::max());
    } catch (...) {
        return false;
    }
}

bool seconds(const std::string& s, double& out) { return number(s, out) && out >= 0 && out <= kMaxSeconds; }

bool integer(const std::string& s, long& out) {
    try {
        size_t used = 0;
        // Base ten only, and stops at the first character that is no digit: "1.5" reads as 1 with
        // one character used, so it fails the length test.
        out = std::stol(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

std::vector<std::string> words(const std::string& line) {
    // Extraction skips any run of white space, including the carriage return of a CRLF line, so no
    // word is ever empty.
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// "ID X Y [ID X Y ...]" after the command word.
bool touchPoints(const std::vector<std::string>& w, std::vector<ScriptPoint>& out, std::string& why) {
    // The command word plus whole triples: "down 1 100 200" has 4 words and (4 - 1) % 3 is 0,
    // while a fifth word leaves a remainder of 1. The minimum of 4 refuses a bare "down", whose
    // remainder is 0 too.
    if (w.size() < 4 || (w.size() - 1) % 3 != 0) {
        why = "expects ID X Y [ID X Y ...]";
        return false;
    }
    for (size_t i = 1; i < w.size(); i += 3) {
        long id;
        double x, y;
        if (!integer(w[i], id) || !number(w[i + 1], x) || !number(w[i + 2], y)) {
            why = "bad touch '" + w[i] + " " + w[i + 1] + " " + w[i + 2] + "'";
            return false;
        }
        out.push_back({int(id), float(x), float(y)});
    }
    return true;
}

}  // namespace

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
        // words are split, so a '#' inside a file name also starts a comment.
        std::string line = raw.substr(0, raw.find('#'));
        auto w = words(line);
        // Blank and comment lines yield no command but were already counted, which keeps the
        // reported numbers equal to those in an editor.
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        std::string why;
        // Only records the message; the branch must break afterwards, or the bad command would
        // still reach the push_back below.
        auto fail = [&](const std::string& msg) {
            result.error = "line " + std::to_string(lineNo) + ": " + cmd + ": " + msg;
        };
        // `n` leaves out the command word, so args(1) wants two words. It has already set the
        // error when it returns false.
        auto args = [&](size_t n) {
            if (w.size() != n + 1) {
                fail("expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s"));
                return false;
            }
            return true;
        };
        if (cmd == "wait") {
            c.op = ScriptCommand::Op::Wait;
            if (!args(1)) break;
            if (!seconds(w[1], c.seconds)) { fail("bad seconds '" + w[1] + "' (0 to 86400)"); break; }
        } else if (cmd == "frames") {
            c.op = ScriptCommand::Op::Frames;
            if (!args(1)) break;
            if (!integer(w[1], c.frames) || c.frames < 0 || c.frames > kMaxFrames) {
                fail("bad frame count '" + w[1] + "' (0 to " + std::to_string(kMaxFrames) + ")");
                break;
            }
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            c.op = cmd == "down" ? ScriptCommand::Op::Down : cmd == "move" ? ScriptCommand::Op::Move : ScriptCommand::Op::Up;
            if (!touchPoints(w, c.points, why)) { fail(why); break; }
        } else if (cmd == "tap") {
            c.op = ScriptCommand::Op::Tap;
            double x, y;
            if (!args(2)) break;
            if (!number(w[1], x) || !number(w[2], y)) { fail("bad point"); break; }
            // A tap has no ID of its own in the script and uses touch 1, as a drag does.
            c.points.push_back({1, float(x), float(y)});
        } else if (cmd == "drag") {
            c.op = ScriptCommand::Op::Drag;
            double v[5];
            if (!args(5)) break;
            bool ok = true;
            // Once a number fails, && skips the rest and leaves their slots in `v` unset; testing
            // `ok` before anything else keeps them from being read.
            for (int i = 0; i < 4; ++i) ok = ok && number(w[i + 1], v[i]);
            if (!ok || !seconds(w[5], v[4])) { fail("expects X1 Y1 X2 Y2 SECONDS (0 to 86400)"); break; }
            // Start and end of one touch, so both carry the same ID.
            c.points = {{1, float(v[0]), float(v[1])}, {1, float(v[2]), float(v[3])}};
            c.seconds = v[4];
        } else if (cmd == "back" || cmd == "background" || cmd == "foreground" || cmd == "surface" || cmd == "quit") {
            c.op = cmd == "back"         ? ScriptCommand::Op::Back
                   : cmd == "background" ? ScriptCommand::Op::Background
                   : cmd == "foreground" ? ScriptCommand::Op::Foreground
                   : cmd == "surface"    ? ScriptCommand::Op::Surface
                                         : ScriptCommand::Op::Quit;
            if (!args(0)) break;
        } else if (cmd == "key") {
            c.op = ScriptCommand::Op::Key;
            if (w.size() < 2 || w.size() > 3) { fail("expects NAME [down|up]"); break; }
            auto k = engine::keyFromName(w[1]);
            if (!k) {
                fail("unknown key '" + w[1] + "' (space, enter, tab, shift+tab, left, right, up, down, escape, backspace)");
                break;
            }
            c.key = *k;
            // With no third word keyAction keeps its default, Press, which stands for both down
            // and up.
            if (w.size() == 3) {
                if (w[2] == "down") c.keyAction = KeyAction::Down;
                else if (w[2] == "up") c.keyAction = KeyAction::Up;
                else { fail("expects NAME [down|up], got '" + w[2] + "'"); break; }
            }
        } else if (cmd == "host") {
            c.op = ScriptCommand::Op::Host;
            if (w.size() < 2 || w.size() > 3) { fail("expects NAME [ARG]"); break; }
            c.name = w[1];
            if (w.size() == 3) c.arg = w[2];
        } else if (cmd == "seed") {
            c.op = ScriptCommand::Op::Seed;
            if (!args(1)) break;
            long n;
            // The sign is tested on the text because stol would take "+5" and turn "-0" into a
            // valid 0.
            if (w[1][0] == '-' || w[1][0] == '+' || !integer(w[1], n) || n < 0 || n > 0xffffffffL) {
                fail("bad seed '" + w[1] + "' (0 to 4294967295)");
                break;
            }
            c.seed = uint32_t(n);
        } else if (cmd == "screenshot" || cmd == "dump") {
            c.op = cmd == "screenshot" ? ScriptCommand::Op::Screenshot : ScriptCommand::Op::Dump;
            if (!args(1)) break;
            c.file = w[1];
        } else {
            result.error = "line " + std::to_string(lineNo) + ": unknown command '" + cmd + "'";
            break;
        }
        result.commands.push_back(std::move(c));
    }
    // Commands from the good lines before the error are thrown away, so a caller never gets half a
    // script.
    if (!result.isValid()) result.commands.clear();
    return result;
}

ParsedScript loadScript(const std::string& path) {
    std::error_code ec;
    // Asked first so that a folder gets its own message. The error_code form does not throw; a
    // path that cannot be examined counts as no folder and falls through to the read.
    if (std::filesystem::is_directory(path, ec)) {
        ParsedScript r;
        r.error = "cannot read script " + path + ": it is a folder";
        return r;
    }
    auto text = engine::readWholeFile(path);
    if (!text) {
        ParsedScript r;
        r.error = "cannot read script " + path + " (missing, unreadable or not a regular file)";
        return r;
    }
    return parseScript(*text);
}

}  // namespace host
