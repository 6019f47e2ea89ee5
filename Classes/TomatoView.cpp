#include "TomatoView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellLayout kShell{
    .viewNo = activities::kTomatoGarden,
    .reportsAnalytics = false,
    .backdrop = {"tomotoview_sky_ipad.png", "tomotoview_bg_grass_ipad.png"},
    .panelZ = 100,
    .backKeyHidesPromotion = true,
};

}  // namespace

bool TomatoView::init() { return initShell(kShell); }

void TomatoView::onKeyBack() { shellBackKey(kShell); }
