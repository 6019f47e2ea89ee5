/*
 * Turns keys into script names and back by walking one table; the match is exact, so "Space" gives
 * none.
 */
#include "engine/input/Key.h"

namespace engine {

namespace {
struct Named {
    Key key;
    const char* name;
};
// A key added to the enum needs a row here too, or its name is "" and no script word yields it.
constexpr Named kKeys[] = {{Key::Space, "space"},   {Key::Enter, "enter"},         {Key::Tab, "tab"},
                           {Key::ShiftTab, "shift+tab"}, {Key::Left, "left"},      {Key::Right, "right"},
                           {Key::Up, "up"},         {Key::Down, "down"},           {Key::Escape, "escape"},
                           {Key::Backspace, "backspace"}};
}  // namespace

std::optional<Key> keyFromName(const std::string& name) {
    for (const Named& k : kKeys)
        if (name == k.name) return k.key;
    return std::nullopt;
}

const char* keyName(Key key) {
    for (const Named& k : kKeys)
        if (k.key == key) return k.name;
    return "";
}

}  // namespace engine
