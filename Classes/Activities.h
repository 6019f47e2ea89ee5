// The activities of the farm, one row each: what the map, the in-game panel and the screen frame
// need to know to open one, so that no screen includes another screen to navigate.
// Adding an activity: one row in Activities.cpp, its screen's .h/.cpp pair and its asset recipes.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Scene;
}
class SettingPanel;

namespace activities {

// The View_No of each activity, which is also the order the next arrow walks through.
enum ViewNo : int {
    kMemoryGame = 1,
    kHorseWash = 2,
    kHenFeeding = 3,
    kCropHarvest = 4,
    kTomatoGarden = 5,
    kTractorRide = 6,
    kSheepShearing = 7,
    kDressUp = 8,
};

// Where the settings panel puts its next arrow while this activity's View_No is current.
enum class NextArrow {
    Standard,               // x 830
    Wide,                   // x 950
    WideUnlessCelebration,  // x 950, except on a celebration screen reached from this activity
    OutOfSight,             // the last activity has no next one
};

// The activity's place on the farm map.
struct MapStation {
    const char* image;    // the hit picture (the sheep's is invisible)
    engine::Vec2 pos;     // in map points
    bool visible;
    float sparkleRise;    // the glitter sits this far above the station
    float transition;     // seconds of the round fade that opens the activity
};

struct Activity {
    int viewNo;
    const char* className;              // the screen's class, as it reports itself
    engine::Scene* (*scene)();          // a new scene holding a new screen
    MapStation station;
    NextArrow nextArrow;
    bool nextArrowShifted;              // the screen moves the next arrow 120 points further right
    const char* panelName;              // the name of the screen's panel handle (dumps show it)
    int* entryCounter;                  // a counter set whenever the activity is opened, or null
    int entryValue;
};

// Every activity, in the order the map tests its stations.
const std::vector<Activity>& all();
// The activity with this View_No, or null.
const Activity* byViewNo(int viewNo);
// The activity the next arrow opens after `viewNo`, or null after the last one.
const Activity* nextAfter(int viewNo);
// Sets the activity's entry counter and makes its scene.
engine::Scene* open(const Activity& activity);
// The weak handle to the settings panel of the activity's screen (none outside 1..8).
engine::WeakRef<SettingPanel>& panelHandle(int viewNo);
// Where every activity screen goes home and back to: a new farm map scene.
engine::Scene* mapScene();

}  // namespace activities
