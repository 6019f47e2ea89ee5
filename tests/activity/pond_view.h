// A ninth activity that only the test build has: a small pond screen registered the way every
// activity is (its row at the bottom of its .cpp), with no file of the game touched for it.
#pragma once

#include "ScreenTemplate.h"

class PondView : public GameScreen<PondView> {
public:
    static constexpr int kViewNo = 9;
    static constexpr int kPanelZ = 100;
    // Its row's values, which the tests check the map and the panel against.
    static constexpr engine::Vec2 kStationPos{1100, 200};
    static constexpr engine::Rect kHitArea{1000, 120, 200, 160};
    static constexpr float kTransition = 0.75f;
    static constexpr int kStartRound = 2;

    std::string className() const override { return "PondView"; }
    bool init() override;
    void onKeyBack() override { backKeyToMap(); }
};
