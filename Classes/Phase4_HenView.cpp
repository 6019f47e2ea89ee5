#include "Phase4_HenView.h"

#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/scene/Sprite.h"

namespace {

// The backdrop, back to front.
const char* const kBackdrop[] = {
    "HenView_bg_ipad.png",
};

}  // namespace

bool Phase4_HenView::init() {
    if (!GameScreen::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    View_No = 3;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(false);
    for (const char* image : kBackdrop) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(512, 384);
        addChild(s);
    }
    commonTail(setting_3, 10000, false);
    // The hen yard keeps its arrow clear of the level board.
    if (SettingPanel* panel = setting_3) panel->nextMenu->setPosition(865 + I5_Width, 711);
    return true;
}

void Phase4_HenView::onKeyBack() { backKeyKindA(); }
