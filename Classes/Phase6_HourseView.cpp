#include "Phase6_HourseView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellSpec kShell{2, true, {"Phase2_view1_sky.png", "HourseView_bg_front_ipad.png"}, &setting_2, 10000000, true, true};

}  // namespace

bool Phase6_HourseView::init() { return initShell(kShell); }

void Phase6_HourseView::onKeyBack() { shellBackKey(kShell); }
