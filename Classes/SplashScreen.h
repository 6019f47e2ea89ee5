// The first scene: the splash picture for one second, then the main menu without a transition.
#pragma once

#include "ScreenTemplate.h"
#include "engine/scene/Sprite.h"

class SplashScreen : public GameScreen<SplashScreen> {
public:
    std::string className() const override { return "SplashScreen"; }
    bool init() override;
    // Scheduled once after 1.0 s: the main menu replaces the splash.
    void RunMyScene(float dt = 0);

private:
    engine::Sprite* splash = nullptr;
};
