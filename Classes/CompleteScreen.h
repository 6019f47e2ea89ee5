// The celebration after an activity: the girl and her three friends pop up on a sunny farm, the
// "Awesome" title flies in and confetti bursts; after the harvest or the tomato garden only one
// girl stands there, holding the crop. The panel's pulsing arrow leads on to the next activity.
#pragma once

#include "ScreenTemplate.h"
#include "engine/scene/Label.h"
#include "engine/skeleton/SkeletonAnimation.h"

class ParticleSetup;

class CompleteScreen : public GameScreen<CompleteScreen> {
public:
    std::string className() const override { return "CompleteScreen"; }
    bool init() override;
    void onKeyBack() override { backKeyToMap(); }

    // The girls' idle changes, every 2, 3, 4 and 5 seconds.
    void Girl1_EyeBlink(float dt = 0);
    void Girl2_EyeBlink(float dt = 0);
    void Girl3_EyeBlink(float dt = 0);
    void Girl4_EyeBlink(float dt = 0);

    void onTouchesBegan(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesMoved(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesEnded(const engine::TouchSet& touches) override { record(touches); }

    engine::SkeletonAnimation* girls[4] = {};
    engine::Label* title = nullptr;
    ParticleSetup* particles = nullptr;
    engine::Vec2 touchPoint;

private:
    void record(const engine::TouchSet& touches);
    void buildSky();
    void buildGirls();
    void buildPanel();
    void idleChange(int girl);
    void changeTo(engine::SkeletonAnimation* girl, const char* animation);
};
