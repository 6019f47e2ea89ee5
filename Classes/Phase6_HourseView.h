// Washing the horse.
// For now the yard alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"
#include "XTLayer.h"

class Phase6_HourseView : public GameScreen<Phase6_HourseView, XTLayer> {
public:
    std::string className() const override { return "Phase6_HourseView"; }
    bool init() override;
    void onKeyBack() override;
};
