// The crop harvest: wheat cut with a scythe.
// For now the field alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"

class Harvest_Crop_View : public GameScreen<Harvest_Crop_View> {
public:
    std::string className() const override { return "Harvest_Crop_View"; }
    bool init() override;
    void onKeyBack() override;
};
