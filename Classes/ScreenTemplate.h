// The pattern every screen follows: a layer class with scene() and create(), a root view that
// follows the host's vertical scale, the keypad switched on after a delay, the home action, the
// back keys of kinds A and B, and the common tail of an activity's creation (panel, home button).
#pragma once

#include <string>
#include <vector>

#include "Activities.h"
#include "GameState.h"
#include "ScreenLayer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"

namespace screen {

// Layout factors: design x and y are multiplied by these (landscape W/1024 and H/768 of
// My_ScreenSize, portrait W/768 and H/1024), uniform scales by their mean. All 1 for the design size.
inline float factorX() { return My_ScreenSize.width / (My_ScreenSize.width < My_ScreenSize.height ? 768.0f : 1024.0f); }
inline float factorY() { return My_ScreenSize.height / (My_ScreenSize.width > My_ScreenSize.height ? 768.0f : 1024.0f); }
inline float factorMean() { return (factorX() + factorY()) / 2; }
// A design point in layout points.
inline engine::Vec2 at(float x, float y) { return {x * factorX(), y * factorY()}; }
inline engine::Vec2 at(engine::Vec2 p) { return at(p.x, p.y); }

// Applies ScalePixels to a screen layer at once (the map keeps |p| / 100 for negative values).
void applyScaleNow(engine::Layer* layer, bool mapVariant);
// Animates a screen layer to a newly arrived ScalePixels (0.5 s), once; does nothing otherwise.
void applyScaleAnimated(engine::Layer* layer);
// The home action: stop effects, click, keypad and touch off, fade 1.0 s to the farm map.
void goHome(engine::Layer* layer);
// The back key of an activity: kind A also hides the promotion button and the home-screen popup.
void backToMap(engine::Layer* layer, bool kindA);
// The end of an activity's or celebration screen's creation: the settings panel (z-order, next
// arrow moved 120 points right when asked, other buttons hidden), the wide-phone shift and the home
// button (tag 1001) calling `home`.
void addPanelAndHomeButton(engine::Layer* layer, engine::WeakRef<SettingPanel>& panelHandle, int panelZ,
                           bool arrowShifted, engine::MenuItem::Callback home);
// The celebration screens' "Awesome": warm orange in a dark rim, so it reads over sky, clouds and confetti.
void styleCelebrationTitle(engine::Label* title);
// "Pennyfield_" + class name, as the screens report themselves to analytics.
std::string analyticsName(const std::string& className);

// The opening of every activity's creation, as its row says: "Pennyfield_<class>" to analytics,
// multitouch, the promotion button and the home-screen popup hidden, View_No, keypad off, touch on
// or off. Null (logged) when the table has no row of that View_No.
const activities::Activity* openActivity(engine::Layer* layer, const std::string& className, int viewNo, bool touch);

}  // namespace screen

// The screen mixin: Derived is the screen class, Base the engine layer it builds on.
template <class Derived, class Base = engine::Layer>
class GameScreen : public ScreenLayer<Derived, Base> {
public:
    // Switches the back key on (scheduled 3.5 s after creation).
    void Set_Keypad_On(float = 0) { this->setKeypadEnabled(true); }
    // Applies ScalePixels at once.
    void ScaleMyView_Init() { screen::applyScaleNow(this, false); }
    // Every frame: applies a newly arrived ScalePixels with an animation.
    void ScaleMyView(float = 0) { screen::applyScaleAnimated(this); }
    // The home button's action: to the farm map.
    void method_level(engine::Ref* = nullptr) { screen::goHome(this); }

protected:
    // The end of a screen's creation: the scale timers, the keypad 3.5 s later, the scale applied
    // now, then the settings panel and the home button (see screen::addPanelAndHomeButton).
    void finishScreen(engine::WeakRef<SettingPanel>& handle, int panelZ, bool arrowShifted) {
        this->template schedule<Derived>(static_cast<void (Derived::*)(float)>(&GameScreen::ScaleMyView), 0);
        this->template scheduleOnce<Derived>(static_cast<void (Derived::*)(float)>(&GameScreen::Set_Keypad_On), 3.5f);
        ScaleMyView_Init();
        screen::addPanelAndHomeButton(this, handle, panelZ, arrowShifted, [this](engine::Ref* s) { method_level(s); });
    }
    // The start of an activity's creation (see screen::openActivity).
    const activities::Activity* openActivityScreen(int viewNo, bool touch) {
        return screen::openActivity(this, this->className(), viewNo, touch);
    }
    // The end of an activity's: its panel handle and arrow place come from its row of the table.
    void finishActivityScreen(int viewNo, int panelZ) {
        const activities::Activity* row = activities::byViewNo(viewNo);
        finishScreen(activities::panelHandle(viewNo), panelZ, row && row->nextArrowShifted);
    }
    // The back key of an activity, kind A: hides the promotion button and popup, then to the map.
    void backKeyToMapHidingPromotion() { screen::backToMap(this, true); }
    // The back key of an activity, kind B: to the map.
    void backKeyToMap() { screen::backToMap(this, false); }
};
