#include "Harvest_Crop_View.h"

#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/scene/Sprite.h"

namespace {

// The backdrop, back to front.
const char* const kBackdrop[] = {
    "HarvestView_sky_ipad.png",
    "HarvestView_bg_front_ipad.png",
};

}  // namespace

bool Harvest_Crop_View::init() {
    if (!GameScreen::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    View_No = 4;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(false);
    for (const char* image : kBackdrop) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(512, 384);
        addChild(s);
    }
    commonTail(Setting2, 100, true);
    return true;
}

void Harvest_Crop_View::onKeyBack() { backKeyKindA(); }
