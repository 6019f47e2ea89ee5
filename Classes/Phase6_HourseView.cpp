#include "Phase6_HourseView.h"

#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/scene/Sprite.h"

namespace {

// The backdrop, back to front.
const char* const kBackdrop[] = {
    "Phase2_view1_sky.png",
    "HourseView_bg_front_ipad.png",
};

}  // namespace

bool Phase6_HourseView::init() {
    if (!GameScreen::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    View_No = 2;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(false);
    for (const char* image : kBackdrop) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(512, 384);
        addChild(s);
    }
    commonTail(setting_2, 10000000, true);
    return true;
}

void Phase6_HourseView::onKeyBack() { backKeyKindA(); }
