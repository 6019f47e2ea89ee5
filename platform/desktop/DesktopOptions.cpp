/*
 * Gathers the settings a person may give the desktop game, from the command line and from config
 * files, into PeopleOptions. Each source sets only the fields it names, and an empty optional or
 * language means "not said", which is what lets a weaker source fill the gaps of a stronger one.
 * Config files go from the path list through a size-limited read and the line parser, then are
 * merged strongest first. A bad command-line option stops that parse with an error, while a bad
 * config file is reported and skipped. Arguments not recognised here are passed on in order for
 * the driver's parser.
 */
#include "platform/desktop/DesktopOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MultiLanguage.h"
#include "engine/io/FileUtils.h"

namespace desktop {

namespace {

// The carriage return is in the set so that files with CRLF line ends read like others:
// std::getline leaves it on the line. Text of nothing but blanks gives "".
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    // The cast matters for bytes above 127: a plain char may be negative, and std::tolower is
    // undefined for such values.
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Three results: on, off, or nullopt for a word that is neither, which the caller must keep apart
// from off.
std::optional<bool> boolean(const std::string& v) {
    std::string s = lower(v);
    if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
    if (s == "0" || s == "false" || s == "no" || s == "off") return false;
    return std::nullopt;
}

// Why `v` is no language code the game knows (two letters of its list, case ignored; "pt_BR" is
// not one), or "" when it is one.
std::string languageProblem(const std::string& v) {
    // The shape is checked before the list, so "pt_BR" gets the message about two letters and not
    // the one about an unknown code. Both texts are written to follow the option's or key's name.
    if (v.size() != 2 || !std::isalpha((unsigned char)v[0]) || !std::isalpha((unsigned char)v[1]))
        return "expects a two-letter code, got '" + v + "'";
    if (!multilang::isLanguageCode(v)) return "got an unknown language code '" + v + "'";
    return "";
}

// Shared by the command line and the config parser, so both describe the accepted values in the
// same words.
const char* const kAccessWhy = "expects touch, keyboard, switch1 or switch2";
const char* const kScanWhy = "expects seconds from 0.5 to 5 (such as 1.5)";

}  // namespace

// `!fullscreen` asks whether a value is present, not whether it is false: after --windowed the
// field holds false and a file's "fullscreen = on" cannot replace it. noSound, verbose, help and
// version are left out because no config key sets them.
void PeopleOptions::fillFrom(const PeopleOptions& o) {
    if (!fullscreen) fullscreen = o.fullscreen;
    if (!sound) sound = o.sound;
    if (!music) music = o.music;
    if (!kiosk) kiosk = o.kiosk;
    if (language.empty()) language = o.language;
    if (!access) access = o.access;
    if (!scanSeconds) scanSeconds = o.scanSeconds;
}

bool parseCommandLine(int argc, char** argv, PeopleOptions& out, std::vector<std::string>& rest, std::string& error) {
    // The program name is kept as the first entry, and an argc of 0 gives an empty list instead of
    // reading argv[0].
    rest.assign(argv, argv + (argc > 0 ? 1 : 0));
    // Later options overwrite earlier ones, so "--fullscreen --windowed" ends windowed. When an
    // option is wrong, `out` and `rest` keep what was taken before it.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Only sets a flag; the loop goes on, so a wrong option after --help still makes the parse
        // fail.
        if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--version") out.version = true;
        else if (a == "--fullscreen") out.fullscreen = true;
        else if (a == "--windowed") out.fullscreen = false;
        else if (a == "--nosound") out.noSound = true;
        else if (a == "--verbose") out.verbose = true;
        else if (a == "--lang") {
            if (i + 1 >= argc) {
                error = "option --lang needs a value";
                return false;
            }
            // The next argument is the value whatever it looks like: "--lang --verbose" complains
            // about the code "--verbose" and does not turn verbose on.
            std::string v = argv[++i];
            if (std::string why = languageProblem(v); !why.empty()) {
                error = "option --lang " + why;
                return false;
            }
            out.language = lower(v);
        } else if (a == "--access" || a == "--scan-seconds") {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            std::string v = argv[++i];
            if (a == "--access") {
                // The name is lowered for the lookup, while the message below quotes what the
                // person typed.
                out.access = engine::accessModeFromName(lower(v));
                if (!out.access) {
                    error = "option --access " + std::string(kAccessWhy) + ", got '" + v + "'";
                    return false;
                }
            } else {
                out.scanSeconds = engine::scanSecondsFromText(v);
                if (!out.scanSeconds) {
                    error = "option --scan-seconds " + std::string(kScanWhy) + ", got '" + v + "'";
                    return false;
                }
            }
        } else {
            // Values of the driver's options come through here too: "--size 800x600" becomes two
            // entries, still side by side.
            rest.push_back(a);  // the driver's, or unknown: its parser says which
        }
    }
    return true;
}

bool parseConfig(const std::string& text, const std::string& file, PeopleOptions& out, std::string& error) {
    // Everything is collected here first; `out` is touched only after the last line has passed, so
    // an early return leaves it as it was.
    PeopleOptions read;
    // A byte-order mark that some editors put at the start of a UTF-8 file is not part of line 1.
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    int n = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++n;
        std::string line = trim(raw);
        // A comment must have the line to itself. In "music = on # loud" the value is "on # loud",
        // which is refused as neither on nor off.
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        // Returns false so that callers can set the message and leave the parser in one `return
        // bad(...)`. It captures `n`, the line being read, counting blank lines and comments.
        auto bad = [&](const std::string& why) {
            error = file + ":" + std::to_string(n) + ": " + why;
            return false;
        };
        if (line.front() == '[') {
            // The header is optional and has no effect on the keys: they are read the same before
            // it, after it or without it.
            if (lower(line) != "[pennyfield]") return bad("unknown section " + line);
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) return bad("expected key = value, got '" + line + "'");
        // Only the first '=' divides the line; later ones belong to the value. Keys ignore case,
        // values keep theirs until their own check.
        std::string key = lower(trim(line.substr(0, eq))), value = trim(line.substr(eq + 1));
        if (key == "language") {
            if (std::string why = languageProblem(value); !why.empty()) return bad("language " + why);
            read.language = lower(value);
            continue;
        }
        if (key == "access") {
            read.access = engine::accessModeFromName(lower(value));
            if (!read.access) return bad("access " + std::string(kAccessWhy) + ", got '" + value + "'");
            continue;
        }
        if (key == "scan_seconds") {
            read.scanSeconds = engine::scanSecondsFromText(value);
            if (!read.scanSeconds) return bad("scan_seconds " + std::string(kScanWhy) + ", got '" + value + "'");
            continue;
        }
        // The four switches share one check and one message, so a new on/off key needs an entry
        // here and in the copy loop at the end. A key given twice keeps its last value.
        std::optional<bool>* slot = key == "fullscreen" ? &read.fullscreen
                                    : key == "sound"    ? &read.sound
                                    : key == "music"    ? &read.music
                                    : key == "kiosk"    ? &read.kiosk
                                                        : nullptr;
        if (!slot) return bad("unknown key '" + key + "'");
        *slot = boolean(value);
        // Tests whether a value was read, not what it is: "sound = off" stores false and passes,
        // "sound = maybe" stores nullopt and fails.
        if (!*slot) return bad(key + " expects on or off, got '" + value + "'");
    }
    // Only a whole, well-formed file counts: its settings replace what `out` had.
    for (auto [from, to] : {std::pair{&read.fullscreen, &out.fullscreen}, std::pair{&read.sound, &out.sound},
                            std::pair{&read.music, &out.music}, std::pair{&read.kiosk, &out.kiosk}})
        if (*from) *to = *from;
    // Settings the file does not name stay as the caller had them.
    if (!read.language.empty()) out.language = read.language;
    if (read.access) out.access = read.access;
    if (read.scanSeconds) out.scanSeconds = read.scanSeconds;
    return true;
}

std::vector<std::string> configPaths() {
    std::vector<std::string> paths;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, and the home folder is used. With
    // neither usable, the list has no user's file and starts with the system's.
    if (xdg && *xdg == '/') paths.push_back(std::string(xdg) + "/pennyfield/pennyfield.conf");
    else if (home && *home) paths.push_back(std::string(home) + "/.config/pennyfield/pennyfield.conf");
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    // Set but empty counts as not set. If the variable has text but no absolute folder, no system
    // path is added and /etc/xdg is not tried.
    std::string list = dirs && *dirs ? dirs : "/etc/xdg";
    // Splits at the colons, keeping the order of strength: "/a::b:/c" gives files under /a and /c,
    // as the empty and the relative entry are dropped.
    std::stringstream ss(list);
    for (std::string d; std::getline(ss, d, ':');)
        if (!d.empty() && d[0] == '/') paths.push_back(d + "/pennyfield/pennyfield.conf");
    return paths;
}

// Relies on `paths` being strongest first, because the merge never overwrites a setting already
// filled.
PeopleOptions loadConfigFiles(const std::vector<std::string>& paths, std::vector<std::string>& problems) {
    PeopleOptions all;
    // A few lines of settings: a larger file, a fifo or a device is not one.
    constexpr size_t kMaxConfigBytes = 64 * 1024;
    for (const std::string& path : paths) {
        engine::ReadFailure failure;
        std::optional<std::string> text = engine::readRegularFile(path, kMaxConfigBytes, failure);
        if (!text) {
            // Missing is normal; anything there that cannot be used (a dangling link too) is said,
            // so a grown-up knows why it is not used.
            std::error_code ec;
            // symlink_status looks at the link itself and not its target. A dangling link reads as
            // missing but still has a type here, so it goes on to the problem list; only a path
            // with nothing there is skipped silently.
            if (failure.kind == engine::ReadFailure::Kind::Missing &&
                std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
                continue;
            problems.push_back(path + ": " + failure.describe(kMaxConfigBytes) + "; the file is not used");
            continue;
        }
        // A fresh set for each file: parseConfig overwrites what it is given, so parsing straight
        // into `all` would let the weaker, later file win.
        PeopleOptions one;
        std::string error;
        if (!parseConfig(*text, path, one, error)) {
            problems.push_back(error + "; the file is not used");
            continue;
        }
        // If the user's file says "sound = off" and the system's says "sound = on" and "music =
        // off", the result is sound off from the first and music off from the second.
        all.fillFrom(one);
    }
    return all;
}

// The limits, defaults and key names here are plain text, repeated from the parsers and their
// messages, so a change there must be made here as well. The options under "Scripted play" are not
// handled by parseCommandLine; it leaves them in `rest`.
std::string usage() {
    return "usage: pennyfield [OPTIONS]\n"
           "A farm of short games for young children: a girl, her animals and eight activities.\n"
           "\n"
           "Playing:\n"
           "  --fullscreen        play on the whole screen (F11 switches while playing)\n"
           "  --windowed          play in a window\n"
           "  --nosound           no music and no sounds this time (the stored switches stay)\n"
           "  --lang CODE         speak this language this time (two letters: en, fr, de, es, zh, ...)\n"
           "  --access MODE       touch (the default), keyboard, switch1 (the highlight moves by itself,\n"
           "                      Space or Enter takes it) or switch2 (Tab or Right moves it, Space or\n"
           "                      Enter takes it); touch works in every mode\n"
           "  --scan-seconds S    how long the highlight rests on each choice with switch1 (0.5 to 5, 1.5)\n"
           "  --verbose           tell on stderr what the game asks of its host and other diagnostics\n"
           "  --help              this text\n"
           "  --version           the version\n"
           "\n"
           "Settings files (key = value lines):\n"
           "  the command line wins over the user's file, which wins over the system's\n"
           "  user's:   $XDG_CONFIG_HOME/pennyfield/pennyfield.conf (~/.config when it is not set)\n"
           "  system's: /etc/xdg/pennyfield/pennyfield.conf (each folder of $XDG_CONFIG_DIRS)\n"
           "  keys: fullscreen, sound (off: no sound at all), music, kiosk (on/off), language (two letters),\n"
           "        access (touch, keyboard, switch1, switch2), scan_seconds (0.5 to 5)\n"
           "  kiosk: F11 and closing the window do nothing; Ctrl+Alt+Shift+Q or SIGTERM ends the game\n"
           "\n"
           "Scripted play, tests and replays (see docs/driver.md):\n"
           "  --headless          no window: offscreen drawing, recorded sound and host, virtual time\n"
           "  --no-render         draw nothing (implies --headless)\n"
           "  --full-redraw       draw every frame whole, not only what changed\n"
           "  --size WxH          the drawing surface in pixels (default 1024x768)\n"
           "  --seed N            seed of the random choices\n"
           "  --writable DIR      where settings and pictures are kept\n"
           "  --assets DIR        where the pictures and sounds are\n"
           "  --script FILE       play this script\n"
           "  --trace FILE        write what the game did, one JSON object a line\n"
           "  --stats FILE        write frame statistics at the end\n"
           "  --audio-out FILE    mix the sound offline and write it as a WAV file\n";
}

}  // namespace desktop
