// The in-game settings panel every activity and celebration screen carries: what the child sees
// of it is the next-activity arrow; the dress-up screen also brings in its home and share buttons.
#pragma once

#include "ScreenTemplate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

class SettingPanel : public engine::Layer {
public:
    static SettingPanel* create();
    std::string className() const override { return "SettingPanel"; }
    bool init() override;

    // Hides every button but the next arrow (every screen calls it right after adding the panel).
    void Hide_Buttons();

    engine::Menu* nextMenu = nullptr;  // holds the next-activity arrow
};
