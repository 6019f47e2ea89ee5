/*
 * Expands the header's variable table three times, to define the globals, reset them and dump them
 * as JSON, so a new row reaches all three without edits here. The activities' panel handles are
 * kept elsewhere, so reset and dump handle them separately.
 */
#include "GameState.h"

#include "Activities.h"
#include "engine/base/Random.h"

#define PENNYFIELD_DEFINE_GLOBAL(type, name, init, what) type name = init;
PENNYFIELD_GAME_GLOBALS(PENNYFIELD_DEFINE_GLOBAL)
#undef PENNYFIELD_DEFINE_GLOBAL

namespace {

template <class T>
nlohmann::json dumpValue(const T& v) {
    return v;
}
nlohmann::json dumpValue(const engine::Size& s) { return {s.width, s.height}; }
// More specialised than the general template, so overload resolution picks it for handles and the
// dump gets true or false, not a pointer.
template <class T>
nlohmann::json dumpValue(const engine::WeakRef<T>& h) {
    return bool(h);
}

}  // namespace

void resetGameGlobals() {
#define PENNYFIELD_RESET_GLOBAL(type, name, init, what) name = init;
    PENNYFIELD_GAME_GLOBALS(PENNYFIELD_RESET_GLOBAL)
#undef PENNYFIELD_RESET_GLOBAL
    activities::forgetPanels();
}

nlohmann::json gameGlobalsJson() {
    nlohmann::json j = nlohmann::json::object();
#define PENNYFIELD_DUMP_GLOBAL(type, name, init, what) j[#name] = dumpValue(name);
    PENNYFIELD_GAME_GLOBALS(PENNYFIELD_DUMP_GLOBAL)
#undef PENNYFIELD_DUMP_GLOBAL
    for (const auto& a : activities::all()) j[a.panelName] = dumpValue(activities::panelHandle(a.viewNo));
    return j;
}

uint32_t pennyfield::randomValue() { return engine::randomU32(); }
