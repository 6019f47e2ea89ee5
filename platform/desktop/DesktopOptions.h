// What a person (or a school) sets for the desktop game: the command line's options for people,
// and the config files "/etc/xdg/pennyfield/pennyfield.conf" (system-wide) and
// "$XDG_CONFIG_HOME/pennyfield/pennyfield.conf" (the user's). The command line wins over the
// user's file, which wins over the system's. The driver's options are left for host::parseOptions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/AccessMode.h"

namespace desktop {

struct PeopleOptions {
    std::optional<bool> fullscreen;
    std::optional<bool> sound;     // off: no sound at all this run (the sound device stays shut)
    std::optional<bool> music;     // background music on or off
    std::optional<bool> kiosk;     // no quitting, grown-ups' buttons locked
    std::string language;          // two-letter code for this run ("" none)
    std::optional<engine::AccessMode> access;  // touch, keyboard, one or two switches
    std::optional<float> scanSeconds;          // one-switch scanning pace
    bool noSound = false;          // --nosound: nothing is heard this run, nothing stored
    bool verbose = false;          // --verbose: host calls and diagnostics on stderr
    bool help = false, version = false;

    // Fills in what `other` sets and this does not (this is the stronger source).
    void fillFrom(const PeopleOptions& other);
};

// Takes the options for people out of argv; what is left (argv[0] first) goes to the driver's
// parser. False with a message naming the option when one is wrong.
bool parseCommandLine(int argc, char** argv, PeopleOptions& out, std::vector<std::string>& rest, std::string& error);

// Reads one config file's text ("key = value" lines, '#' or ';' comments, an optional
// "[pennyfield]" section). False with "FILE:LINE: why" on the first bad line; `out` is then left
// as it was, so a malformed file changes nothing.
bool parseConfig(const std::string& text, const std::string& file, PeopleOptions& out, std::string& error);

// The config file paths in order of strength, strongest first (user's, then each system one).
std::vector<std::string> configPaths();
// Reads every config file that exists, strongest first; each problem is one line in `problems`.
PeopleOptions loadConfigFiles(const std::vector<std::string>& paths, std::vector<std::string>& problems);

// The text of --help.
std::string usage();

}  // namespace desktop
