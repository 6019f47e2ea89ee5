#include "DressupView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellLayout kShell{
    .viewNo = activities::kDressUp,
    .reportsAnalytics = true,
    .backdrop = {"dressup_bg_ipad.png"},
    .panelZ = 100,
    .backKeyHidesPromotion = false,
};

}  // namespace

bool DressupView::init() { return initShell(kShell); }

void DressupView::onKeyBack() { shellBackKey(kShell); }
