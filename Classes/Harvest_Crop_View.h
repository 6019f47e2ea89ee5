// The crop harvest: a wheat field in front of the farmyard and a scythe leaning at the right. The
// child picks up the scythe and sweeps it over the field; every stalk the blade passes is cut with a
// sound and a puff. Three fields (31, 42 and 35 stalks) follow each other behind a circular wipe;
// after the third the girl celebrates holding her wheat.
#pragma once

#include <array>
#include <span>

#include "ScreenTemplate.h"
#include "engine/scene/Sprite.h"

class ParticleSetup;

class Harvest_Crop_View : public GameScreen<Harvest_Crop_View> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 4;
    static constexpr int kFields = 3;
    static constexpr int kStalks1 = 31, kStalks2 = 42, kStalks3 = 35;
    static constexpr int kStalkTag = 10;
    static constexpr int kHintWaitingTag = 10, kHintShownTag = 20;
    // Where the blade's hit area sits from the finger that holds the scythe.
    static constexpr float kBladeDx = -30, kBladeDy = 120;
    // The design places of field n's stalks (n = 1..3), in stalk order.
    static std::span<const engine::Vec2> stalkPlaces(int field);
    // How far below its stalk a hit area of field n sits.
    static float hitAreaDrop(int field) { return field == 3 ? 30.0f : 20.0f; }
    // Where the scythe leans between sweeps.
    static engine::Vec2 scytheRest();

    std::string className() const override { return "Harvest_Crop_View"; }
    bool init() override;
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    // Leaving (home, back key, next arrow): nothing of the harvest may go on under the fade.
    void onExitTransitionDidStart() override;

    // The opening voice line (0.5 s after creation).
    void FirstSound(float dt = 0);
    // Perhaps a praise line, 1.5 s after a cut (one pending at a time).
    void Appreciation(float dt = 0);
    // Ends one cutting sound (0.6 s after it started).
    void Wheat_Sound_Resume(float dt = 0);
    // Lay out field 2 or field 3 behind the wipe.
    void Pattern_Call2(float dt = 0);
    void Pattern_Call3(float dt = 0);
    void Touch_Enable(float dt = 0);
    // To the celebration, 3.5 s after the last stalk.
    void Navigate_To_Level(float dt = 0);

    // The stalks and hit areas of field n (1..3); empty for any other n.
    std::span<engine::Sprite* const> stalks(int field) const;
    std::span<engine::Sprite* const> hitAreas(int field) const;
    // Visible stalks of field n.
    int standingStalks(int field) const;

    int fieldNo = 1;          // 1..3 in play, 0 while a field changes, 4 when all are done
    int scytheHeld = 0;       // the scythe follows the finger
    engine::Vec2 lastTouchPoint;
    bool cutSoundPlaying = false;
    unsigned cutSoundId = 0;
    std::array<engine::Sprite*, kStalks1> stalks1{};
    std::array<engine::Sprite*, kStalks2> stalks2{};
    std::array<engine::Sprite*, kStalks3> stalks3{};
    std::array<engine::Sprite*, kStalks1> hitAreas1{};
    std::array<engine::Sprite*, kStalks2> hitAreas2{};
    std::array<engine::Sprite*, kStalks3> hitAreas3{};
    engine::Sprite* scythe = nullptr;
    engine::Sprite* bladeHitArea = nullptr;
    engine::Sprite* handHint = nullptr;
    engine::Sprite* fieldImage = nullptr;
    engine::Sprite* cutGroundImage = nullptr;
    engine::Sprite* circleWipe = nullptr;  // the last wipe shown, null before the first field is done
    ParticleSetup* particles = nullptr;

private:
    void buildSky();
    void buildFields();
    void buildScythe();
    void wobble();
    SettingPanel* panel() const;
    void cut(int i);
    void fieldDone();
    void layOutField(int field);
    void wipe();
};
