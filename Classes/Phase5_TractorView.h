// The tractor drive collecting stars.
// For now the countryside alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"
#include "XTLayer.h"

class Phase5_TractorView : public GameScreen<Phase5_TractorView, XTLayer> {
public:
    std::string className() const override { return "Phase5_TractorView"; }
    bool init() override;
    void onKeyBack() override;
};
