// The game's process-wide variables with their fixed initial values. Nothing here is saved; a new
// process starts from these values (only the language choice survives, in the stored settings).
// Each variable is written once, in the table below, from which its declaration, its definition,
// the reset and the dump are all made. The activities' own panel handles live in their rows of the
// activity table (Activities.h).
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/math/Math.h"

class SettingPanel;
class LanguageSelection;
class ParticleSetup;

// X(type, name, initial value, what it is)
#define PENNYFIELD_GAME_GLOBALS(X)                                                                            \
    X(engine::Size, My_ScreenSize, (engine::Size{0, 0}), "the design size every layout uses; 1024x768 from launch") \
    X(bool, isIphone, false, "small phone screen")                                                          \
    X(bool, isIphone5, false, "wide phone screen")                                                          \
    X(int, I5_Width, 0, "horizontal shift for wide phones in landscape: 44 or 0")                           \
    X(int, I5_Height, 0, "vertical shift for wide phones in portrait: 44 or 0")                             \
    X(float, ScalePixels, 100.0f, "vertical scale of every screen's root view, percent; sign picks the edge") \
    X(bool, IsScaleWithAnimation, false, "a new ScalePixels waits to be applied with an animation")        \
    X(int, sound_flag, 1, "background music switch: 1 on, 0 off")                                           \
    X(int, music, 1, "sound-effects switch: 1 on, 0 off")                                                   \
    X(int, LanguageID, 13, "current language id (0..54)")                                                   \
    X(int, isopen_multi_lang, 0, "the chooser is open over: 0 nothing, 1 the main menu, 2 the map")         \
    X(bool, isMultiLanguagePopupOpen, false, "the language popup is up")                                    \
    X(engine::WeakRef<LanguageSelection>, lang, nullptr, "chooser opened from the main menu")               \
    X(engine::WeakRef<LanguageSelection>, lang_level, nullptr, "chooser opened from the map")               \
    X(int, View_No, 0, "last activity entered: 1 memory ... 8 dress-up")                                    \
    X(int, LevelNo, 4, "round of the hen and tractor activities")                                           \
    X(int, LevelNo_memory, 4, "round of the memory cards")                                                  \
    X(int, MemoryGame_Done, 0, "the memory cards were finished")                                            \
    X(int, sheep_level_no, 1, "which sheep is being shorn")                                                 \
    X(bool, Complete_Screen_Active, false, "a celebration screen is shown")                                 \
    X(int, FirstStart, 0, "the title voice has been played")                                                \
    X(bool, settingsLocked, false, "the grown-ups' buttons (gear panel, language) are locked for this run")  \
    X(engine::WeakRef<SettingPanel>, setting_complated_sheep, nullptr, "panel of the sheep completion screen") \
    X(engine::WeakRef<SettingPanel>, setting_completescrn, nullptr, "panel of the celebration screen")      \
    X(engine::WeakRef<ParticleSetup>, particle_memory_1, nullptr, "the memory cards' celebration particles")

// Where the main menu's panel keeps its two switches in the stored settings: the effects switch
// (`music`) and the music switch (`sound_flag`), 1 on and 0 off.
inline constexpr const char* kEffectsSwitchKey = "sound_UI";
inline constexpr const char* kMusicSwitchKey = "music_UI";

#define PENNYFIELD_DECLARE_GLOBAL(type, name, init, what) extern type name;
PENNYFIELD_GAME_GLOBALS(PENNYFIELD_DECLARE_GLOBAL)
#undef PENNYFIELD_DECLARE_GLOBAL

// Every variable above by name, and every activity's panel handle, for scene dumps (handles show
// whether they hold a live node).
nlohmann::json gameGlobalsJson();
// Puts every variable back to its initial value and forgets the panel handles (a new process;
// tests use it).
void resetGameGlobals();

namespace pennyfield {
// The game's random source: uniform 32-bit values from the engine's seedable generator.
uint32_t randomValue();
}  // namespace pennyfield
