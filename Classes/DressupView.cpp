#include "DressupView.h"

#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/scene/Sprite.h"

namespace {

// The backdrop, back to front.
const char* const kBackdrop[] = {
    "dressup_bg_ipad.png",
};

}  // namespace

bool DressupView::init() {
    if (!GameScreen::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    View_No = 8;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(false);
    for (const char* image : kBackdrop) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(512, 384);
        addChild(s);
    }
    commonTail(setting1, 100, false);
    return true;
}

void DressupView::onKeyBack() { backKeyKindB(); }
