#include "Phase5_TractorView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellLayout kShell{
    .viewNo = activities::kTractorRide,
    .reportsAnalytics = true,
    .backdrop = {"TractorView_bg_back_ipad.png"},
    .panelZ = 100,
    .backKeyHidesPromotion = true,
};

}  // namespace

bool Phase5_TractorView::init() { return initShell(kShell); }

void Phase5_TractorView::onKeyBack() { shellBackKey(kShell); }
