// A pointing hand that slides back and forth to show the child which gesture to make.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class HintAnimation : public engine::Layer {
public:
    // A new hint layer (release pool) with its hand hidden off screen.
    static HintAnimation* create();
    bool init() override;
    const char* typeName() const override { return "HintAnimation"; }

    // After `delay` s the hand appears at (fromX, fromY) and slides to (toX, toY) and back, each way
    // over moveTime s, `repeats` times; -1 repeats until HideHint(). A running hint restarts.
    void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeats, int moveTime);
    // Stops the hand, parks it off screen and makes it transparent.
    void HideHint();

    // Rotation the hand gets when a hint starts, degrees.
    void setHandAngle(int degrees) { handAngle = degrees; }
    int getHandAngle() const { return handAngle; }
    engine::Sprite* getHand() const { return hand; }
    engine::Vec2 getTouchPoint() const { return touchPoint; }

    // Touches only record where the finger is; they are not taken from other layers.
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

private:
    engine::Sprite* hand = nullptr;  // child of this layer
    int handAngle = 0;
    engine::Vec2 touchPoint;
};
