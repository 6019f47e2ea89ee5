#include "Phase6_HourseView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellLayout kShell{
    .viewNo = activities::kHorseWash,
    .reportsAnalytics = true,
    .backdrop = {"Phase2_view1_sky.png", "HourseView_bg_front_ipad.png"},
    .panelZ = 10000000,
    .backKeyHidesPromotion = true,
};

}  // namespace

bool Phase6_HourseView::init() { return initShell(kShell); }

void Phase6_HourseView::onKeyBack() { shellBackKey(kShell); }
