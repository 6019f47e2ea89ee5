// The farm map: the 2048-point farm that the child drags sideways, with the eight stations that
// open the activities, the animated characters living beside them, the back button to the main
// menu and the language button.
#pragma once

#include <functional>
#include <vector>

#include "ScreenTemplate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class level_screen : public GameScreen<level_screen> {
public:
    static constexpr float kMapWidth = 2048;
    static constexpr float kMinX = -1024;      // the map's x stays in [kMinX, 0]
    static constexpr int kTapSlop = 10;        // a touch that moves more than this is a drag
    static constexpr int kChooserZ = 50000000;
    static constexpr int kSparkleZ = 100;
    static constexpr int kHorseZ = 1;  // over the hen station, under the sparkles

    std::string className() const override { return "level_screen"; }
    bool init() override;
    void onKeyBack() override;
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    // The map's own scale rule: |ScalePixels| / 100 for a negative value too.
    void ScaleMyView_Init() { screen::applyScaleNow(this, true); }
    // Also shows the promotion button and switches the home-screen popup off.
    void Set_Keypad_On(float dt = 0);

    // Star burst and sound at a map point; ends the ambient loops.
    void selection(float x, float y);
    void BackTomain(float dt = 0);
    void CallMulti(float dt = 0);
    void ViewEnabled(float dt = 0);
    void Full_ad_delay(float dt = 0);
    void showMore(float dt = 0);

    // Character cycles: an idle callback and an action callback each, rescheduling one another.
    void horse_Idle(float dt = 0);
    void Horse_all_anim(float dt = 0);
    void tomato_girl_Idle_anim(float dt = 0);
    void toamto_girl_all_anim(float dt = 0);
    void Harvest_girl_Idle_anim(float dt = 0);
    void Harvest_girl_all_anim(float dt = 0);
    void dressup_girl_Idle_anim(float dt = 0);
    void dressup_girl_all_anim(float dt = 0);
    void hen_Idle(float dt = 0);
    void hen_2_Idle(float dt = 0);
    void hen_3_Idle(float dt = 0);
    void hen_all_anim(float dt = 0);
    void cook_de_cook_Idle(float dt = 0);
    void cook_de_cook_All_anim(float dt = 0);
    void Cow_Idel_anim(float dt = 0);
    void Cow_all_anim(float dt = 0);
    void Sheep_Idle_anim(float dt = 0);
    void Sheep_all_anim(float dt = 0);

    // One station of the map, one per row of the activity table (in its order): the picture and the
    // glitter; its row holds the hit area and what it opens.
    struct Station {
        int viewNo = 0;
        engine::Sprite* sprite = nullptr;
        engine::ParticleSystem* sparkles = nullptr;
    };
    // The station of the activity with this View_No, or null.
    const Station* station(int viewNo) const;

    engine::ColorLayer* mapLayer = nullptr;
    std::vector<Station> stations;
    engine::Sprite* backSprite = nullptr;
    engine::Sprite* languageSprite = nullptr;
    engine::Sprite* fountain = nullptr;
    engine::ParticleSystem* skyParticle = nullptr;
    engine::ParticleSystem* selectionParticle = nullptr;
    bool isTouch = false;
    bool dragArmed = false;
    int touchStartX = 0;
    engine::Vec2 dragOffset;
    engine::Vec2 touchPoint;

    engine::SkeletonAnimation* horse = nullptr;
    engine::SkeletonAnimation* tomatoGirl = nullptr;
    engine::SkeletonAnimation* harvestGirl = nullptr;
    engine::SkeletonAnimation* tractor = nullptr;
    engine::SkeletonAnimation* ducks[3] = {};
    engine::SkeletonAnimation* hens[3] = {};
    engine::SkeletonAnimation* rooster = nullptr;
    engine::SkeletonAnimation* cow = nullptr;
    engine::SkeletonAnimation* dressupGirl = nullptr;
    engine::SkeletonAnimation* sheep[3] = {};

private:
    void placeAtStart();
    void buildMap();
    void buildScenery(activities::MapScenery part);
    void addStationsAfter(activities::MapScenery part);
    void openStation(const activities::Activity& activity);
    // Slides the farm so a station off screen comes to the middle (keyboard and switch play).
    void scrollTo(engine::Node* station);
    static constexpr int kScrollTag = 7301;
    engine::Vec2 screenPoint(const engine::TouchSet& touches) const;
    // Whether the language chooser covers the map now (a chooser closed by its button stays parked
    // off screen, still a child, so only the flag says it is open).
    static bool chooserOpen() { return isopen_multi_lang == 2; }
    engine::SkeletonAnimation* addSkeleton(const char* name, float sx, float sy, engine::Vec2 pos,
                                           const char* anim, bool loop);
    void girlAction(engine::SkeletonAnimation* girl, int choices, const char* const* anims, const float* delays,
                    void (level_screen::*idle)(float));
    void henIdle(int k);
};
