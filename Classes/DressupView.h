// The dress-up activity: the girl in her room with the scrolling category and choice columns.
// For now the room alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"

class DressupView : public GameScreen<DressupView> {
public:
    std::string className() const override { return "DressupView"; }
    bool init() override;
    void onKeyBack() override;

    // The dressing panels and the Done button, which the settings panel hides for a screenshot
    // (null until they are built).
    engine::Node* choicePanel = nullptr;
    engine::Node* categoryPanel = nullptr;
    engine::Node* panelBack = nullptr;
    engine::Node* panelTop = nullptr;
    engine::Node* doneMenu = nullptr;
};
