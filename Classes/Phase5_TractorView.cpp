#include "Phase5_TractorView.h"

#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/scene/Sprite.h"

namespace {

// The backdrop, back to front.
const char* const kBackdrop[] = {
    "TractorView_bg_back_ipad.png",
};

}  // namespace

bool Phase5_TractorView::init() {
    if (!GameScreen::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    View_No = 6;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(false);
    for (const char* image : kBackdrop) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(512, 384);
        addChild(s);
    }
    commonTail(setting_6, 100, true);
    return true;
}

void Phase5_TractorView::onKeyBack() { backKeyKindA(); }
