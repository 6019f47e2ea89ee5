// The dress-up activity: the girl in her room with the scrolling category and choice columns.
// For now the room alone, with the panel frame every activity has.
#pragma once

#include "ScreenTemplate.h"

class DressupView : public GameScreen<DressupView> {
public:
    std::string className() const override { return "DressupView"; }
    bool init() override;
    void onKeyBack() override;
};
