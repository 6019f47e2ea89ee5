/*
 * Builds a one-picture pond screen and registers it through a row filled from the class's own
 * constants, so the screen, its station on the map and the tests share one set of values.
 */
#include "pond_view.h"

#include "engine/scene/Sprite.h"

bool PondView::init() {
    // A failed base layer ends the setup here, before any activity call or child is made.
    if (!engine::Layer::init()) return false;
    openActivityScreen(kViewNo, true);
    auto* water = engine::Sprite::create("LEVEL_SCREEN_sheep_view_water.png");
    water->setPosition(screen::at(512, 384));
    water->setScale(4);
    addChild(water);
    // Takes the same view number as the opening call; the panel must end up a child of this screen
    // at z order 100, which the ninth-activity test checks.
    finishActivityScreen(kViewNo, kPanelZ);
    return true;
}

// Its row: a pond by the fountain, on the farm's right part; it opens at round 2.
PENNYFIELD_ACTIVITY(PondView, {.viewNo = PondView::kViewNo,
                               .station = {.image = "LEVEL_SCREEN_sand.png",
                                           .pos = PondView::kStationPos,
                                           .hitArea = PondView::kHitArea,
                                           .sparkleRise = 20,
                                           .transition = PondView::kTransition},
                               .panelName = "setting_pond",
                               .mapReturn = activities::MapReturn::RightPart,
                               .sets = {&LevelNo, PondView::kStartRound},
                               .reportsAnalytics = true});
