// Every screen a child meets, to be opened one after another: the main menu, the farm map, each
// activity, the celebration and the sheep's celebration.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Activities.h"
#include "CompleteScreen.h"
#include "GameState.h"
#include "HelloWorld.h"
#include "complated_screen_sheep.h"

namespace gametest {

struct ScreenStop {
    std::string name;
    std::function<engine::Scene*()> scene;
};

// The celebration comes once for each activity number in `celebrations` (View_No set before it is
// opened, named "CompleteScreen N"), or once as it stands when none is given.
inline std::vector<ScreenStop> everyScreen(const std::vector<int>& celebrations = {}) {
    std::vector<ScreenStop> stops = {{"HelloWorld", [] { return HelloWorld::scene(); }},
                                     {"level_screen", [] { return activities::mapScene(); }}};
    for (const activities::Activity& a : activities::all())
        stops.push_back({a.className, [&a] { return activities::open(a); }});
    if (celebrations.empty()) stops.push_back({"CompleteScreen", [] { return CompleteScreen::scene(); }});
    for (int viewNo : celebrations)
        stops.push_back({"CompleteScreen " + std::to_string(viewNo), [viewNo] {
                             View_No = viewNo;
                             return CompleteScreen::scene();
                         }});
    stops.push_back({"complated_screen_sheep", [] { return complated_screen_sheep::scene(); }});
    return stops;
}

}  // namespace gametest
