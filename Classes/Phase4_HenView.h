// Hen feeding on the conveyor belt.
// For now the hen yard alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"
#include "XTLayer.h"

class Phase4_HenView : public GameScreen<Phase4_HenView, XTLayer> {
public:
    std::string className() const override { return "Phase4_HenView"; }
    bool init() override;
    void onKeyBack() override;
};
