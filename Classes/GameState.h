// The game's process-wide variables with their fixed initial values. Nothing here is saved; a new
// process starts from these values (only the language choice survives, in the stored settings).
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/math/Math.h"

class SettingPanel;
class LanguageSelection;
class ParticleSetup;

// The design size every layout is computed from; (1024, 768) from launch on.
extern engine::Size My_ScreenSize;
extern bool isIphone;    // small phone screen
extern bool isIphone5;   // wide phone screen
extern int I5_Width;     // horizontal shift for wide phones in landscape: 44 or 0
extern int I5_Height;    // vertical shift for wide phones in portrait: 44 or 0
extern float ScalePixels;            // vertical scale of every screen's root view, percent; sign picks the edge
extern bool IsScaleWithAnimation;    // a new ScalePixels waits to be applied with an animation
extern int sound_flag;   // background music switch: 1 on, 0 off
extern int music;        // sound-effects switch: 1 on, 0 off
extern int LanguageID;   // current language id (0..54)
extern int isopen_multi_lang;        // the chooser is open over: 0 nothing, 1 the main menu, 2 the map
extern bool isMultiLanguagePopupOpen;
extern engine::WeakRef<LanguageSelection> lang;        // chooser opened from the main menu
extern engine::WeakRef<LanguageSelection> lang_level;  // chooser opened from the map
extern int View_No;      // last activity entered: 1 memory ... 8 dress-up
extern int LevelNo;      // round of the hen and tractor activities
extern int LevelNo_memory;
extern int MemoryGame_Done;
extern int sheep_level_no;
extern bool Complete_Screen_Active;
extern int FirstStart;
// Each screen's own in-game settings panel; weak, so a handle outliving its screen reads as none.
extern engine::WeakRef<SettingPanel> setting_sheep, setting_1, setting1, Setting2, setting, setting_3, setting_6,
    setting_2, setting_complated_sheep, setting_completescrn;
extern engine::WeakRef<ParticleSetup> particle_memory_1;

// Every variable above by name, for scene dumps (handles show whether they hold a live node).
nlohmann::json gameGlobalsJson();
// Puts every variable back to its initial value (a new process; tests use it).
void resetGameGlobals();

// The game's random source: uniform 32-bit values from the engine's seedable generator.
uint32_t arc4random();
