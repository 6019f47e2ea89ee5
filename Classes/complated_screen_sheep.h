// The celebration after the third shorn sheep: the meadow again with three sheep blinking and
// rocking their heads, the localised "Awesome" rising, and the pulsing arrow to the next activity.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class complated_screen_sheep : public GameScreen<complated_screen_sheep> {
public:
    std::string className() const override { return "complated_screen_sheep"; }
    bool init() override;
    void onKeyBack() override { backKeyToMap(); }
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    // The blinks of the three sheep (each every 5 s).
    void sheep_Eye_close(float = 0);
    void sheep_Eye_close_2(float = 0);
    void sheep_Eye_close_3(float = 0);

    engine::Label* label() const { return label_; }

private:
    // One sheep: its group layer, face and eyelids.
    struct SheepGroup {
        engine::Layer* group = nullptr;
        engine::Sprite* face = nullptr;
        engine::Sprite* eyelid_left = nullptr;
        engine::Sprite* eyelid_right = nullptr;
        engine::Sprite* lips = nullptr;
    };
    void buildSheep(SheepGroup& g, float scaleX, float scaleY, engine::Vec2 pos);
    void blink(SheepGroup& g);

    engine::Sprite *sky_ = nullptr, *bg_ = nullptr, *house_ = nullptr, *girl_ = nullptr;
    engine::Sprite *tree1_ = nullptr, *tree2_ = nullptr;
    std::array<engine::Sprite*, 9> clouds_{};
    std::array<SheepGroup, 3> sheep_{};
    std::array<engine::Sprite*, 30> ground_{};
    engine::Label* label_ = nullptr;
    engine::Vec2 touch_point;
};
