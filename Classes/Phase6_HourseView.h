// Washing the horse: a muddy horse stands in the yard and the child cleans it in four stages, each
// with its own tool that slides in from the left and pulses until it is picked up: soap it with the
// sponge, rinse it with the shower, dry it with the blower and comb it with the brush. 49 invisible
// spots on the body count the first three stages (46 finish one); the brush works until the loose
// hair it combs out has faded. Then the horse prances and the celebration follows.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "XTLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class HintAnimation;
class ParticleSetup;
class SkeletonSprite;
class SkyLayer;

class Phase6_HourseView : public GameScreen<Phase6_HourseView, XTLayer> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 2;
    static constexpr int kSpots = 49;
    static constexpr int kSpotsPerStage = 46;  // treated spots that finish a stage
    // The tools, as toolInHand names them.
    enum Tool { kNoTool = 0, kSponge = 1, kShower = 2, kBlower = 3, kBrush = 4 };
    // The stages, as cleaningStage names them.
    enum Stage { kSoapStage = 0, kRinseStage = 1, kDryStage = 2, kCombStage = 3 };
    // What a spot has had done to it.
    enum SpotState { kUntouched = 0, kSoaped = 1, kRinsed = 2, kDried = 3 };

    // A spot's place inside the body picture (n from 0).
    static engine::Vec2 spotPosition(int n);
    // Where the tools rest while they wait to be picked up, and where they wait off screen.
    static engine::Vec2 toolRest();
    static engine::Vec2 toolParking();

    std::string className() const override { return "Phase6_HourseView"; }
    bool init() override;
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    void onExitTransitionDidStart() override;

    void xtTouchesBegan(const engine::TouchSet& touches) override;
    void xtTouchesMoved(const engine::TouchSet& touches) override;
    void xtTouchesEnded(const engine::TouchSet& touches) override;
    void xtDoubleTapGesture(engine::Vec2) override {}
    // A touch the system takes away lets go of the tool as a release does, so no shower or blower
    // is left running in an empty hand.
    void onTouchesCancelled(const engine::TouchSet& touches) override;

    // A waiting tool pulses; picking it up stops that.
    void StartScalling(engine::Node* tool);
    void StopScallling(engine::Node* tool);
    // Touch on again after a stage's pause.
    void ViewEnabled(float dt = 0);
    // Ends the soap or comb sound, so that the next stroke may start it again.
    void setSound(float dt = 0);
    // Every 3.5 s: the horse's next idle animation.
    void HorseIdle(float dt = 0);
    // 4.5 s after the horse is clean: the celebration.
    void ViewDone(float dt = 0);

    // What tests, dumps and benchmarks read.
    int toolInHandNow() const { return toolInHand; }
    int stage() const { return cleaningStage; }
    int spotsTreated() const { return spotCount; }
    int spotStateOf(int n) const { return (n >= 0 && n < kSpots) ? spotState[n] : -1; }
    // A spot's place on the screen now (in this layer's space).
    engine::Vec2 spotOnScreen(int n) const;
    engine::Sprite* tool(Tool t) const;
    engine::Sprite* foam(int n) const { return (n >= 0 && n < kSpots) ? foams[n] : nullptr; }
    engine::Sprite* droplet(int n) const { return (n >= 0 && n < kSpots) ? droplets[n] : nullptr; }
    engine::Sprite* dirt() const { return dirt_; }
    engine::Sprite* hair() const { return hair_; }
    engine::Sprite* wetCoat() const { return wetCoat_; }
    engine::Sprite* waterReach() const { return waterReach_; }
    engine::Sprite* airReach() const { return airReach_; }
    engine::Sprite* blowerAir() const { return blowerAir_; }
    engine::ParticleSystem* spray() const { return spray_; }
    engine::SkeletonAnimation* horse() const { return horse_; }
    SkeletonSprite* body() const { return bodySprite; }
    engine::Node* bodyHolder() const { return body_; }
    HintAnimation* hint() const { return hint_; }
    bool toolSoundOn() const { return toolSoundPlaying; }

private:
    void buildBirds();
    void buildHorse();
    void buildSpots();
    void buildTools();
    engine::Vec2 toPoint(const engine::TouchSet& touches) const;

    bool pickUp(engine::Vec2 p);
    void soap(engine::Vec2 p);
    void rinse(engine::Vec2 p);
    void dry(engine::Vec2 p);
    void comb(engine::Vec2 p);
    void release();
    bool stageDone(int stage, int treats) const;
    void stageComplete();
    void horseClean();
    void stopToolSound();
    // Puts a used tool at its rest point and sends it away a second later.
    void sendAway(engine::Sprite* tool);
    // Slides the next tool in from the left, pulsing.
    void bringIn(engine::Sprite* tool);
    bool spotUnder(int n, const engine::Rect& box) const;
    void setPanelVisible(bool on);

    SkyLayer* sky_ = nullptr;
    engine::Sprite* birds[3] = {};
    ParticleSetup* particles_ = nullptr;
    HintAnimation* hint_ = nullptr;
    engine::Sprite* yard_ = nullptr;
    engine::SkeletonAnimation* horse_ = nullptr;
    SkeletonSprite* bodySprite = nullptr;  // invisible; rides on the body bone
    engine::Node* body_ = nullptr;         // the body sprite (or its stand-in): coat and spots ride on it
    engine::Sprite* wetCoat_ = nullptr;
    engine::Sprite* hair_ = nullptr;
    engine::Sprite* dirt_ = nullptr;
    std::array<engine::Sprite*, kSpots> foams{};
    std::array<engine::Sprite*, kSpots> droplets{};
    engine::Sprite* sponge_ = nullptr;
    engine::Sprite* pipe_ = nullptr;
    engine::ParticleSystem* spray_ = nullptr;
    engine::Sprite* blower_ = nullptr;
    engine::Sprite* blowerAir_ = nullptr;
    engine::Sprite* waterReach_ = nullptr;  // invisible: its box is where the shower rinses
    engine::Sprite* airReach_ = nullptr;    // invisible: its box is where the blower dries
    engine::Sprite* brush_ = nullptr;

    int toolInHand = kNoTool;
    int cleaningStage = kSoapStage;
    int spotCount = 0;
    std::array<int, kSpots> spotState{};
    bool toolSoundPlaying = false;
    unsigned toolSoundId = 0;
    bool spongeVoicePlayed = false, showerVoicePlayed = false, blowerVoicePlayed = false;
    engine::Vec2 touchPoint;
};
