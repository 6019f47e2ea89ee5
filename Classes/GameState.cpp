#include "GameState.h"

#include "engine/base/Random.h"

engine::Size My_ScreenSize{0, 0};
bool isIphone = false;
bool isIphone5 = false;
int I5_Width = 0;
int I5_Height = 0;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;
int sound_flag = 1;
int music = 1;
int LanguageID = 13;
int isopen_multi_lang = 0;
bool isMultiLanguagePopupOpen = false;
engine::WeakRef<LanguageSelection> lang;
engine::WeakRef<LanguageSelection> lang_level;
int View_No = 0;
int LevelNo = 4;
int LevelNo_memory = 4;
int MemoryGame_Done = 0;
int sheep_level_no = 1;
bool Complete_Screen_Active = false;
int FirstStart = 0;
engine::WeakRef<SettingPanel> setting_sheep, setting_1, setting1, Setting2, setting, setting_3, setting_6, setting_2,
    setting_complated_sheep, setting_completescrn;
engine::WeakRef<ParticleSetup> particle_memory_1;

void resetGameGlobals() {
    My_ScreenSize = {0, 0};
    isIphone = isIphone5 = false;
    I5_Width = I5_Height = 0;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    sound_flag = 1;
    music = 1;
    LanguageID = 13;
    isopen_multi_lang = 0;
    isMultiLanguagePopupOpen = false;
    lang = nullptr;
    lang_level = nullptr;
    View_No = 0;
    LevelNo = 4;
    LevelNo_memory = 4;
    MemoryGame_Done = 0;
    sheep_level_no = 1;
    Complete_Screen_Active = false;
    FirstStart = 0;
    for (auto* h : {&setting_sheep, &setting_1, &setting1, &Setting2, &setting, &setting_3, &setting_6, &setting_2,
                    &setting_complated_sheep, &setting_completescrn})
        *h = nullptr;
    particle_memory_1 = nullptr;
}

nlohmann::json gameGlobalsJson() {
    auto live = [](const auto& h) { return bool(h); };
    return {{"My_ScreenSize", {My_ScreenSize.width, My_ScreenSize.height}},
            {"isIphone", isIphone},
            {"isIphone5", isIphone5},
            {"I5_Width", I5_Width},
            {"I5_Height", I5_Height},
            {"ScalePixels", ScalePixels},
            {"IsScaleWithAnimation", IsScaleWithAnimation},
            {"sound_flag", sound_flag},
            {"music", music},
            {"LanguageID", LanguageID},
            {"isopen_multi_lang", isopen_multi_lang},
            {"isMultiLanguagePopupOpen", isMultiLanguagePopupOpen},
            {"lang", live(lang)},
            {"lang_level", live(lang_level)},
            {"View_No", View_No},
            {"LevelNo", LevelNo},
            {"LevelNo_memory", LevelNo_memory},
            {"MemoryGame_Done", MemoryGame_Done},
            {"sheep_level_no", sheep_level_no},
            {"Complete_Screen_Active", Complete_Screen_Active},
            {"FirstStart", FirstStart},
            {"setting_sheep", live(setting_sheep)},
            {"setting_1", live(setting_1)},
            {"setting1", live(setting1)},
            {"Setting2", live(Setting2)},
            {"setting", live(setting)},
            {"setting_3", live(setting_3)},
            {"setting_6", live(setting_6)},
            {"setting_2", live(setting_2)},
            {"setting_complated_sheep", live(setting_complated_sheep)},
            {"setting_completescrn", live(setting_completescrn)},
            {"particle_memory_1", live(particle_memory_1)}};
}

uint32_t arc4random() { return engine::randomU32(); }
