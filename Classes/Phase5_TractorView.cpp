#include "Phase5_TractorView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellSpec kShell{6, true, {"TractorView_bg_back_ipad.png"}, &setting_6, 100, true, true};

}  // namespace

bool Phase5_TractorView::init() { return initShell(kShell); }

void Phase5_TractorView::onKeyBack() { shellBackKey(kShell); }
