// Sheep shearing: a woolly sheep in the meadow, an electric shaver the child rubs over it, and the
// wool (two render textures) vanishing where the shaver's brush passes. 104 of the 106 hidden dots
// shaved finish the sheep; three sheep in a row lead to the sheep completion screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ScreenTemplate.h"
#include "SheepLook.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

class SHEEP_VIEW : public GameScreen<SHEEP_VIEW> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 7;
    static constexpr int kDotSlots = 5000;    // room for dots; 0..500 are created
    static constexpr int kCreatedDots = 501;
    static constexpr int kWoolDots = 106;     // dots 1..106 lie on the wool
    static constexpr int kFinishDots = 104;   // this many shaved finish the sheep

    std::string className() const override { return "SHEEP_VIEW"; }
    bool init() override;
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    // Blinks both eyelids once (every 5 s).
    void sheep_Eye_close(float = 0);
    // The three lips pictures.
    void sheep_happy_animation();
    void sheep_wiered_animation();
    void sheep_normal_animation();
    // The finish burst with its sound; schedules goto_phase after 3 s.
    void particles();
    // Plays the voice line of appreciation_state when the gate is open, and closes it for 1.5 s.
    void sound_APPRECIATION();
    // Reopen the voice-line gate and the dot-particle gate.
    void enable_appreciation(float = 0);
    void sheep_particle_enable(float = 0);
    // The next sheep, or the completion screen after the third.
    void goto_phase(float = 0);

    // What tests and dumps read.
    int dotsVisited() const { return no_of_dots_visit; }
    bool isShaving() const { return is_shaving; }
    engine::Sprite* shaver() const { return shaver_; }
    engine::Sprite* face() const { return face_; }
    engine::Sprite* brush() const { return body_brush; }
    engine::Sprite* dot(int n) const { return (n >= 0 && n < kCreatedDots) ? dot_sprites[n] : nullptr; }
    bool dotVisited(int n) const { return n >= 0 && n < kDotSlots && dot_visited[n]; }
    engine::RenderTexture* bodyWoolTexture() const { return body_wool_texture; }
    engine::RenderTexture* headWoolTexture() const { return head_wool_texture; }
    engine::Vec2 bodyWoolOrigin() const { return body_wool_origin; }
    engine::Vec2 headWoolOrigin() const { return head_wool_origin; }
    engine::Sprite* lips() const { return lips_; }
    engine::Sprite* leftEyeball() const { return eye_ball_left; }
    engine::Vec2 leftEyeballHome() const { return eye_ball_left_home; }

private:
    void buildDecoration();
    void buildFace();
    void buildWool();
    void buildDots();
    void sheepFinished();
    void shaveDots();
    void drawIntoWool(engine::RenderTexture* wool, engine::Vec2 origin, engine::Node* node);

    engine::Sprite *sky_ = nullptr, *bg_ = nullptr, *house_ = nullptr, *girl_ = nullptr;
    engine::Sprite *body_ = nullptr, *body_wool_ = nullptr, *head_wool_ = nullptr, *face_ = nullptr;
    engine::Sprite *ear_left = nullptr, *ear_right = nullptr, *eyelid_left = nullptr, *eyelid_right = nullptr;
    engine::Sprite *eye_ball_left = nullptr, *eye_ball_right = nullptr, *eye_white_left = nullptr,
                   *eye_white_right = nullptr;
    engine::Sprite *nose_ = nullptr, *lips_ = nullptr;
    std::array<engine::Sprite*, 4> legs_{};
    engine::Sprite* shaver_ = nullptr;
    std::array<engine::Sprite*, 2> clouds_{};

    engine::Vec2 touch_point;
    engine::Vec2 previous_point;
    engine::Vec2 eye_ball_left_home, eye_ball_right_home;
    std::array<engine::Sprite*, kDotSlots> dot_sprites{};
    std::array<bool, kDotSlots> dot_visited{};
    int no_of_dots_visit = 0;
    int total_dots = kWoolDots;

    engine::RenderTexture* body_wool_texture = nullptr;
    engine::RenderTexture* head_wool_texture = nullptr;
    // Where each wool picture's first pixel lies on the layer.
    engine::Vec2 body_wool_origin, head_wool_origin;
    engine::Sprite* body_brush = nullptr;

    bool is_shaving = false;
    bool particle_allowed = true;
    bool appreciation_allowed = true;
    int appreciation_state = 0;
    unsigned appreciation_sound_id = 0;
    unsigned trimmer_sound_id = 0;
    bool finished_ = false;

    engine::ParticleSystem* dot_particle = nullptr;
    engine::ParticleSystem* finish_particle = nullptr;
};
