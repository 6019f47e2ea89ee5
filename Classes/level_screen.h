// The farm map: the 2048-point farm that the child drags sideways, with the eight stations that
// open the activities, the back button to the main menu and the language button.
#pragma once

#include "ScreenTemplate.h"

class level_screen : public GameScreen<level_screen> {
public:
    std::string className() const override { return "level_screen"; }
    bool init() override;
};
