#include "TouchBeganMenu.h"

#include <cmath>

#include "GameState.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace {

// A finger that ends this far (vertically) from where it began was scrolling, not tapping.
constexpr float kTapSlop = 30.0f;
// The visible band of the scrolling panels, in design points before the vertical factor.
constexpr float kBandBottom = 130.0f;
constexpr float kBandTop = 640.0f;

float verticalFactor() {
    const engine::Size& size = My_ScreenSize;
    float h = size.width > size.height ? 768.0f : 1024.0f;
    return size.height / h;
}

}  // namespace

TouchBeganMenu::TouchBeganMenu() {
    // Claim first among equals, but leave the touch to the scroll view underneath as well.
    setHandlerPriority(0);
    setSwallowsTouches(false);
}

TouchBeganMenu* TouchBeganMenu::create() { return createWithArray({}); }

TouchBeganMenu* TouchBeganMenu::createWithItems(engine::MenuItem* item, const std::vector<engine::MenuItem*>& list) {
    std::vector<engine::MenuItem*> items;
    if (item) {
        items.push_back(item);
        for (engine::MenuItem* next : list) {
            if (!next) break;
            items.push_back(next);
        }
    }
    return createWithArray(items);
}

TouchBeganMenu* TouchBeganMenu::createWithArray(const std::vector<engine::MenuItem*>& items) {
    auto* menu = new TouchBeganMenu();
    menu->autorelease();
    int z = 0;
    for (engine::MenuItem* it : items)
        if (it) menu->addChild(it, z++);
    return menu;
}

TouchBeganMenu* TouchBeganMenu::addTo(engine::Node* parent, float x, float y, TouchBeganMenu* menu) {
    if (!menu) return nullptr;
    menu->setPosition(x, y);
    if (parent) parent->addChild(menu);
    return menu;
}

bool TouchBeganMenu::touchBegan(engine::Touch* t) {
    touchPoint = t->getLocation();
    beganY = touchPoint.y;
    if (trackedTouch_ || !isVisible() || !isEnabled()) return false;
    if (!isVisibleInTree()) return false;
    engine::MenuItem* item = itemForTouch(touchPoint);
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = t->getId();
    item->selected();
    return true;
}

void TouchBeganMenu::touchMoved(engine::Touch* t) {
    if (!trackedTouch_) engine::logFormat("TouchBeganMenu: touch moved while not tracking");
    else if (!tracks(t)) return;
    touchPoint = t->getLocation();
    movedY = touchPoint.y;
    engine::MenuItem* item = itemForTouch(touchPoint);
    if (item == tracked_) return;
    if (tracked_) tracked_->unselected();
    tracked_ = item;
    if (tracked_) tracked_->selected();
}

bool TouchBeganMenu::isTapInBand() const {
    // The finger must end close to where it began, whichever way it went last: a scroll that
    // ends 30 points or more above or below the start is a scroll.
    if (!(std::fabs(endedY - beganY) < kTapSlop)) return false;
    float s = verticalFactor();
    return kBandBottom * s <= endedY && endedY <= kBandTop * s;
}

void TouchBeganMenu::touchEnded(engine::Touch* t) {
    if (!trackedTouch_) engine::logFormat("TouchBeganMenu: touch ended while not tracking");
    else if (!tracks(t)) return;
    endPoint = t->getLocation();
    endedY = endPoint.y;
    engine::MenuItem* item = tracked_;
    tracked_ = nullptr;
    trackedTouch_.reset();
    if (!item) return;
    item->unselected();
    if (isTapInBand()) item->activate();
}

void TouchBeganMenu::touchCancelled(engine::Touch* t) {
    if (!trackedTouch_) engine::logFormat("TouchBeganMenu: touch cancelled while not tracking");
    else if (!tracks(t)) return;
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_.reset();
}
