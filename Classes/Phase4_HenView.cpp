#include "Phase4_HenView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellLayout kShell{
    .viewNo = activities::kHenFeeding,
    .reportsAnalytics = true,
    .backdrop = {"HenView_bg_ipad.png"},
    .panelZ = 10000,
    .backKeyHidesPromotion = true,
};

}  // namespace

bool Phase4_HenView::init() {
    if (!initShell(kShell)) return false;
    // The hen yard keeps its arrow clear of the level board.
    if (SettingPanel* panel = activities::panelHandle(activities::kHenFeeding)) panel->nextMenu->setPosition(865 + I5_Width, 711);
    return true;
}

void Phase4_HenView::onKeyBack() { shellBackKey(kShell); }
