#include "Harvest_Crop_View.h"

#include "SettingPanel.h"

namespace {

const screen::ShellSpec kShell{4, true, {"HarvestView_sky_ipad.png", "HarvestView_bg_front_ipad.png"}, &Setting2, 100, true, true};

}  // namespace

bool Harvest_Crop_View::init() { return initShell(kShell); }

void Harvest_Crop_View::onKeyBack() { shellBackKey(kShell); }
