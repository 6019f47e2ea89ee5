/*
 * Drives a hand sprite that slides between two points as a gesture hint. The sprite is created
 * once at init, waits transparent and far off screen, and is reused by each hint. Starting a hint
 * drops the running actions before queuing new ones, and hiding it returns the sprite to a
 * transparent, parked state.
 */
#include "HintAnimation.h"

#include "GameState.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInterval.h"

namespace {

constexpr const char* kHandImage = "Common_Hand_Indication.png";
// Where the hand waits while no hint runs, and where HideHint parks it.
const engine::Vec2 kHandWaiting(1000000, 1000000);
const engine::Vec2 kHandParked(10000, 100000);

// Averages the two axis scales against a 1024x768 design, or 768x1024 when the screen is not wider
// than tall. A 2048x1152 screen gives 2 and 1.5, so 1.75; one factor for both axes keeps the hand
// undistorted.
float meanScreenScale() {
    const engine::Size& size = My_ScreenSize;
    bool landscape = size.width > size.height;
    float sx = size.width / (landscape ? 1024.0f : 768.0f);
    float sy = size.height / (landscape ? 768.0f : 1024.0f);
    return (sx + sy) / 2;
}

}  // namespace

HintAnimation* HintAnimation::create() {
    // Until autorelease() the layer belongs to this function, which is why a failed init deletes
    // it directly.
    auto* layer = new HintAnimation();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HintAnimation::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    hand = engine::Sprite::create(kHandImage);
    hand->setScale(meanScreenScale());
    hand->setOpacity(0);
    hand->setPosition(kHandWaiting);
    addChild(hand);
    return true;
}

void HintAnimation::TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeats,
                                        int moveTime) {
    // Must come first, or moves left from an earlier hint would keep pulling the hand away from
    // the new path.
    hand->stopAllActions();
    hand->setRotation(float(handAngle));
    hand->setVisible(true);
    hand->setPosition(fromX, fromY);

    auto* there = engine::MoveTo::create(float(moveTime), engine::Vec2(toX, toY));
    // Ending at the start point lets the next repeat begin without a jump.
    auto* back = engine::MoveTo::create(float(moveTime), engine::Vec2(fromX, fromY));
    auto* leg = engine::Sequence::create(there, back);
    // -1 (and any other negative count) means: until HideHint.
    engine::FiniteTimeAction* moves = repeats < 0 ? static_cast<engine::FiniteTimeAction*>(engine::RepeatForever::create(leg))
                                                  : engine::Repeat::create(leg, repeats);
    // Zero-length fade: after HideHint or init the hand stays transparent through the delay, then
    // shows at once.
    hand->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0), moves));
}

void HintAnimation::HideHint() {
    hand->stopAllActions();
    hand->setPosition(kHandParked);
    hand->setOpacity(0);
}

void HintAnimation::onTouchesBegan(const engine::TouchSet& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches[0]->getLocation());
}

void HintAnimation::onTouchesMoved(const engine::TouchSet& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches[0]->getLocation());
}

void HintAnimation::onTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches[0]->getLocation());
}
