// Tomato growing: planting, watering and picking in the garden.
// For now the garden alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"

class TomatoView : public GameScreen<TomatoView> {
public:
    std::string className() const override { return "TomatoView"; }
    bool init() override;
    void onKeyBack() override;
};
