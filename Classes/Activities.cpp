/*
 * Keeps the activities as constant table rows and turns a View_No into a row, a new scene or a
 * panel handle. Lookups scan the table by number, so the order of its rows is free to serve the
 * map. Opening a row writes its entry counter first and builds the scene second. The panel handles
 * live beside the table in a separate mutable array, indexed by View_No.
 */
#include "Activities.h"

#include <array>

#include "DressupView.h"
#include "GameState.h"
#include "Harvest_Crop_View.h"
#include "MEMORY_GAME.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "Phase6_HourseView.h"
#include "SHEEP_VIEW.h"
#include "SettingPanel.h"
#include "TomatoView.h"
#include "level_screen.h"

namespace activities {

namespace {

template <class Screen>
engine::Scene* sceneOf() {
    return Screen::scene();
}

// Row order is not View_No order: kDressUp (8) stands before kSheepShearing (7), so a row's index
// must not be used as its number.
const std::vector<Activity> kActivities = {
    {kMemoryGame, "MEMORY_GAME", &sceneOf<MEMORY_GAME>,
     {"LEVEL_SCREEN_MV_house.png", {141, 468}, true, 0, 0.5f}, NextArrow::WideUnlessCelebration, false, "setting_1",
     &LevelNo_memory, 4},
    {kHorseWash, "Phase6_HourseView", &sceneOf<Phase6_HourseView>,
     {"LEVEL_SCREEN_hv_wood.png", {244, 158}, true, 0, 1.5f}, NextArrow::Standard, true, "setting_2", nullptr, 0},
    {kHenFeeding, "Phase4_HenView", &sceneOf<Phase4_HenView>,
     {"LEVEL_SCREEN_hen_house.png", {526, 329}, true, 0, 0.5f}, NextArrow::Standard, false, "setting_3", &LevelNo, 1},
    {kCropHarvest, "Harvest_Crop_View", &sceneOf<Harvest_Crop_View>,
     {"LEVEL_SCREEN_harvest_sand.png", {744, 476}, true, 0, 0.5f}, NextArrow::Standard, true, "Setting2", nullptr, 0},
    {kTomatoGarden, "TomatoView", &sceneOf<TomatoView>,
     {"LEVEL_SCREEN_sand.png", {749, 147}, true, 0, 0.5f}, NextArrow::Standard, true, "setting", nullptr, 0},
    {kTractorRide, "Phase5_TractorView", &sceneOf<Phase5_TractorView>,
     {"LEVEL_SCREEN_Tractor_sand.png", {1310, 518}, true, 0, 0.5f}, NextArrow::Standard, true, "setting_6", &LevelNo, 1},
    {kDressUp, "DressupView", &sceneOf<DressupView>,
     {"LEVEL_SCREEN_Dressup_house.png", {1625, 332}, true, 0, 0.5f}, NextArrow::OutOfSight, false, "setting1", nullptr, 0},
    {kSheepShearing, "SHEEP_VIEW", &sceneOf<SHEEP_VIEW>,
     {"LEVEL_SCREEN_Dressup_house.png", {1839, 61}, false, 100, 0.5f}, NextArrow::Wide, false, "setting_sheep", nullptr, 0},
};

// Nine slots cover the numbers 1 to 8. An activity numbered 9 needs a larger array, otherwise
// panelHandle gives it the shared empty handle.
std::array<engine::WeakRef<SettingPanel>, 9> panels;  // by View_No; [0] holds nothing

}  // namespace

const std::vector<Activity>& all() { return kActivities; }

const Activity* byViewNo(int viewNo) {
    for (const Activity& a : kActivities)
        if (a.viewNo == viewNo) return &a;
    return nullptr;
}

// Relies on consecutive numbers: 7 leads to 8, while 8 asks for 9, finds no row and gives null.
// Numbers below 1 also give null, so 0 does not lead to the first activity.
const Activity* nextAfter(int viewNo) { return viewNo >= kMemoryGame ? byViewNo(viewNo + 1) : nullptr; }

engine::Scene* open(const Activity& activity) {
    // The counter is written before the scene is built, so code that runs while the screen is
    // being created already finds the entry value.
    if (activity.entryCounter) *activity.entryCounter = activity.entryValue;
    return activity.scene();
}

engine::WeakRef<SettingPanel>& panelHandle(int viewNo) {
    if (viewNo < 1 || viewNo >= int(panels.size())) {
        static engine::WeakRef<SettingPanel> none;
        // Emptied on each call, so a panel that one caller stored through an out-of-range number
        // is not handed to the next.
        none = nullptr;
        return none;
    }
    return panels[viewNo];
}

engine::Scene* mapScene() { return level_screen::scene(); }

}  // namespace activities
