#include "TomatoView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellSpec kShell{5, false, {"tomotoview_sky_ipad.png", "tomotoview_bg_grass_ipad.png"}, &setting, 100, true, true};

}  // namespace

bool TomatoView::init() { return initShell(kShell); }

void TomatoView::onKeyBack() { shellBackKey(kShell); }
