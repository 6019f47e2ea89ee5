#include "Harvest_Crop_View.h"

#include "SettingPanel.h"

namespace {

const screen::ShellLayout kShell{
    .viewNo = activities::kCropHarvest,
    .reportsAnalytics = true,
    .backdrop = {"HarvestView_sky_ipad.png", "HarvestView_bg_front_ipad.png"},
    .panelZ = 100,
    .backKeyHidesPromotion = true,
};

}  // namespace

bool Harvest_Crop_View::init() { return initShell(kShell); }

void Harvest_Crop_View::onKeyBack() { shellBackKey(kShell); }
