/*
 * Shared steps for opening, scaling and leaving a screen. Opening looks up the activity row,
 * publishes View_No and sets the input switches; the settings panel and home button are added by a
 * separate call. Both scale functions read the global ScalePixels, whose sign picks the anchored
 * edge, and both clear IsScaleWithAnimation. The two exits silence effects and fade to a new map
 * scene.
 */
#include "ScreenTemplate.h"

#include <cmath>

#include "Activities.h"
#include "GoogleAnalytics.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/action/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Transition.h"

namespace screen {

// Zero or more anchors the layer at its top, below zero at its bottom. With -97 a screen gets (3 +
// 97) / 100 = 1.0, while the map gets 0.97.
void applyScaleNow(engine::Layer* layer, bool mapVariant) {
    float p = ScalePixels;
    if (p >= 0) {
        layer->setAnchorPoint({0.5f, 1.0f});
        layer->setScaleY(p / 100.0f);
    } else {
        layer->setAnchorPoint({0.5f, 0.0f});
        // The screens add three points to a bottom-anchored scale; the map does not.
        layer->setScaleY(mapVariant ? std::fabs(p) / 100.0f : (3.0f - p) / 100.0f);
    }
    IsScaleWithAnimation = false;
}

void applyScaleAnimated(engine::Layer* layer) {
    // The flag is used up by one call, so a repeat does nothing until it is set again.
    if (!IsScaleWithAnimation) return;
    float p = ScalePixels;
    layer->setAnchorPoint(p >= 0 ? engine::Vec2(0.5f, 1.0f) : engine::Vec2(0.5f, 0.0f));
    layer->runAction(engine::ScaleTo::create(0.5f, 1.0f, std::fabs(p) / 100.0f));
    IsScaleWithAnimation = false;
}

void goHome(engine::Layer* layer) {
    auto& audio = engine::AudioEngine::instance();
    // Stopping comes first; the other way round would cut off the button's own click.
    audio.stopAllEffects();
    audio.playEffect("Other button.mp3");
    layer->setKeypadEnabled(false);
    layer->setTouchEnabled(false);
    engine::Director::instance().replaceScene(engine::TransitionFade::create(1.0f, activities::mapScene()));
}

void backToMap(engine::Layer* layer, bool kindA) {
    if (kindA) {
        demoClass::QELPromotion_HideMoreButton();
        demoClass::QELPromotion_ShowHomeScreenPopup(false);
    }
    layer->setKeypadEnabled(false);
    engine::AudioEngine::instance().stopAllEffects();
    engine::Director::instance().replaceScene(engine::TransitionFade::create(0.5f, activities::mapScene()));
}

void addPanelAndHomeButton(engine::Layer* layer, engine::WeakRef<SettingPanel>& panelHandle, int panelZ,
                           bool arrowShifted, engine::MenuItem::Callback home) {
    SettingPanel* panel = SettingPanel::create();
    // Creation can fail, leaving the handle null; the home button is still added.
    panelHandle = panel;
    if (panel) {
        layer->addChild(panel, panelZ);
        if (arrowShifted && panel->nextMenu)
            panel->nextMenu->setPositionX(panel->nextMenu->getPositionX() + 120);
        panel->Hide_Buttons();
    }
    // The shift adds to the current position, so a second call would move the layer another 44.
    if (isIphone5) layer->setPositionX(layer->getPositionX() + 44);
    auto* item = engine::MenuItemImage::create("Setting_menu.png", "Setting_menu.png", std::move(home));
    item->setScale(1);
    item->setTag(1001);
    auto* menu = engine::Menu::create({item});
    menu->setPosition(80 - I5_Width, 711);
    menu->setWorksDuringTransitions(true);  // home works from the first moment, the fade in included
    layer->addChild(menu);
}

void styleCelebrationTitle(engine::Label* title) {
    title->setTextColor({236, 84, 36, 255});
    title->enableOutline({92, 38, 14, 255}, 3);
}

std::string analyticsName(const std::string& className) { return "Pennyfield_" + className; }

// Returns null when the number has no row, so callers must check it; the screen still opens under
// the number passed in, without analytics or multi-touch.
const activities::Activity* openActivity(engine::Layer* layer, const std::string& className, int viewNo, bool touch) {
    const activities::Activity* row = activities::byViewNo(viewNo);
    if (!row) engine::logFormat("%s: the activity table has no row for View_No %d", className.c_str(), viewNo);
    if (row && row->reportsAnalytics) GoogleAnalytics::sendScreen(analyticsName(className));
    if (row && row->multiTouch) demoClass::setMultiTouchOn(true);
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    View_No = row ? row->viewNo : viewNo;
    layer->setKeypadEnabled(false);
    layer->setTouchEnabled(touch);
    return row;
}

}  // namespace screen
