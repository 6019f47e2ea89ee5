#include "Phase4_HenView.h"

#include "SettingPanel.h"

namespace {

const screen::ShellSpec kShell{3, true, {"HenView_bg_ipad.png"}, &setting_3, 10000, false, true};

}  // namespace

bool Phase4_HenView::init() {
    if (!initShell(kShell)) return false;
    // The hen yard keeps its arrow clear of the level board.
    if (SettingPanel* panel = setting_3) panel->nextMenu->setPosition(865 + I5_Width, 711);
    return true;
}

void Phase4_HenView::onKeyBack() { shellBackKey(kShell); }
