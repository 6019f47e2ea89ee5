#include "TomatoView.h"

#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/scene/Sprite.h"

namespace {

// The backdrop, back to front.
const char* const kBackdrop[] = {
    "tomotoview_sky_ipad.png",
    "tomotoview_bg_grass_ipad.png",
};

}  // namespace

bool TomatoView::init() {
    if (!GameScreen::init()) return false;
    View_No = 5;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(false);
    for (const char* image : kBackdrop) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(512, 384);
        addChild(s);
    }
    commonTail(setting, 100, true);
    return true;
}

void TomatoView::onKeyBack() { backKeyKindA(); }
