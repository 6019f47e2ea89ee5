// The activities of the farm, one row each: what the map, the in-game panel and the screen frame
// need to know to open one, so that no screen includes another screen to navigate. Each activity
// screen registers its own row at the bottom of its .cpp (PENNYFIELD_ACTIVITY); the table knows no
// screen. Adding an activity: its screen's .h/.cpp pair with its row, and its asset recipes.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Scene;
}
class SettingPanel;

namespace activities {

// Where the settings panel puts its next arrow while this activity's View_No is current (the last
// activity of the table has no next one: its arrow is out of sight whatever its row says).
enum class NextArrow {
    Standard,               // x 830
    Wide,                   // x 950
    WideUnlessCelebration,  // x 950, except on a celebration screen reached from this activity
};

// Where the farm map opens when it is reached after this activity.
enum class MapReturn {
    LeftEnd,    // x 0: the farm's left part
    RightPart,  // x -1000 (-830 on wide phones): the farm's right part
};

// The farm map's scenery in parts, back to front. A station is drawn right after the part its row
// names, under the parts that follow (the default: over all of them).
enum class MapScenery {
    Ground,        // the farm, its trees, the fountain, the wood and the walls
    MemoryGarden,  // the plant by the memory house
    PaddockGrass,  // the grass behind the horse's wood
    Paddock,       // the grass in front of it and the horse
    TomatoBed,     // the tomato plants, the basket and the tomato girl
    WheatField,    // the wheat and the harvest girl
    TractorField,  // the tractor's field with its tractor, and the ducks
    HenYard,       // the hen house's net, the hens, the rooster and the cow
    Bicycle,       // the bicycle and the dress-up girl
    Sheepfold,     // the three sheep
};

// The activity's place on the farm map.
struct MapStation {
    const char* image = nullptr;   // the picture drawn there (the sheep's is invisible)
    engine::Vec2 pos;              // in map points
    bool visible = true;
    engine::Rect hitArea;          // in map points: a tap inside opens the activity
    float sparkleRise = 0;         // the glitter sits this far above the station
    float transition = 0.5f;       // seconds of the round fade that opens the activity
    MapScenery drawnAfter = MapScenery::Sheepfold;
};

// A global counter that opening the activity sets (the round it starts at).
struct Counter {
    int* variable = nullptr;
    int value = 0;
};

struct Activity {
    int viewNo = 0;                     // the activity's View_No; also its place in the next arrow's order
    const char* className = nullptr;    // the screen's class, as it reports itself
    engine::Scene* (*scene)() = nullptr;  // a new scene holding a new screen
    MapStation station = {};
    NextArrow nextArrow = NextArrow::Standard;
    bool nextArrowShifted = false;      // the screen moves the next arrow 120 points further right
    const char* panelName = nullptr;    // the name of the screen's panel handle (dumps show it)
    MapReturn mapReturn = MapReturn::LeftEnd;
    Counter sets = {};                     // set whenever the activity is opened
    // How the screen opens (the template's opening sequence).
    bool reportsAnalytics = false;      // sends "Pennyfield_<class>" at creation
    bool multiTouch = false;            // asks the host for multitouch before the promotion calls
};

// A table that cannot be built: two rows with the same View_No or overlapping hit areas, or a row
// without a factory. The message names both rows.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Adds a row (at static initialisation, through PENNYFIELD_ACTIVITY); always true.
bool registerRow(const Activity& row);
// The rows sorted by View_No, checked; throws TableError for a table that cannot be built.
std::vector<Activity> buildTable(std::vector<Activity> rows);
// Builds the registered table once (so a bad one stops the start with its message); throws
// TableError.
void checkTable();

// Every activity in View_No order (the next arrow's order).
const std::vector<Activity>& all();
// The activity with this View_No, or null.
const Activity* byViewNo(int viewNo);
// The activity the next arrow opens after `viewNo`, or null after the last one.
const Activity* nextAfter(int viewNo);
// Whether `viewNo` is the last activity (its next arrow is out of sight).
bool isLast(int viewNo);
// Sets the activity's counter and makes its scene.
engine::Scene* open(const Activity& activity);
// The activity whose hit area holds this map point, or null.
const Activity* atMapPoint(engine::Vec2 p);
// The weak handle to the settings panel of the activity's screen (an empty one outside the table).
engine::WeakRef<SettingPanel>& panelHandle(int viewNo);
// Forgets every panel handle.
void forgetPanels();

// The two screens every other one leads back to, registered by themselves (PENNYFIELD_HUB_SCREEN),
// so that no screen includes them to navigate.
enum class Hub { Map, Menu };
bool registerHub(Hub hub, engine::Scene* (*scene)());
// A new farm map scene: where every activity screen goes home and back to.
engine::Scene* mapScene();
// A new main menu scene.
engine::Scene* menuScene();

}  // namespace activities

// At namespace scope at the bottom of an activity screen's .cpp: its row, with named fields, e.g.
//   PENNYFIELD_ACTIVITY(TomatoView, {.viewNo = 5, .station = {...}, .panelName = "setting"});
// The class name and the factory are filled in from the class.
#define PENNYFIELD_ACTIVITY(Screen, ...)                                                         \
    static const bool pennyfield_activity_##Screen = activities::registerRow([] {                \
        activities::Activity row = __VA_ARGS__;                                                  \
        row.className = #Screen;                                                                 \
        row.scene = &Screen::scene;                                                              \
        return row;                                                                              \
    }())
#define PENNYFIELD_HUB_SCREEN(Screen, hub) \
    static const bool pennyfield_hub_##Screen = activities::registerHub(activities::Hub::hub, &Screen::scene)
