#include "DressupView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellSpec kShell{8, true, {"dressup_bg_ipad.png"}, &setting1, 100, false, false};

}  // namespace

bool DressupView::init() { return initShell(kShell); }

void DressupView::onKeyBack() { shellBackKey(kShell); }
