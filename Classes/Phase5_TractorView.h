// The tractor drive: the girl's farmer drives along a country road that scrolls from right to
// left; stars, obstacles and hearts come along it. The child drags a finger up and down to steer
// between the lanes. Each star fills a tenth of the bar, each obstacle costs one of three lives, a
// heart gives one back. Ten stars win the level; losing every life replays it. Three levels, each
// faster, then the celebration.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "XTLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class BirdLayer;
class ParticleSetup;
class SkyLayer;

class Phase5_TractorView : public GameScreen<Phase5_TractorView, XTLayer> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 6;
    // What the vertex depth of an object on the road says it is.
    static constexpr float kObstacle = 1.0f, kStar = 2.0f, kHitOrTaken = 3.0f, kHeart = 4.0f, kHeartTaken = 5.0f;
    static constexpr int kStarsToWin = 10;
    static constexpr int kStrips = 3;
    static constexpr int kTreesPerStrip = 6;

    std::string className() const override { return "Phase5_TractorView"; }
    bool init() override;
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    // Leaving the screen (for the map, the next level or the celebration) stops its timers and the
    // engine sound at once, so nothing of this drive goes on during the transition.
    void onExitTransitionDidStart() override;

    // The finger that steers: the first one down; other fingers are ignored until it is lifted.
    void xtTouchesBegan(const engine::TouchSet& touches) override;
    void xtTouchesMoved(const engine::TouchSet& touches) override;
    void xtTouchesEnded(const engine::TouchSet& touches) override;
    void onTouchesCancelled(const engine::TouchSet& touches) override { xtTouchesEnded(touches); }

    // Scheduled steps of the drive.
    void StartGame(float = 0);
    void GenerateObject(float = 0);
    void Update(float = 0);
    void tractorSound(float = 0);
    void ViewComplete(float = 0);
    // Shakes the whole screen a little (an obstacle was hit).
    void Vibrate();

    // What tests and dumps read.
    int level() const { return level_; }
    int roadSpeedPoints() const { return roadSpeed; }
    int livesLeft() const { return lives; }
    int starsCollected() const { return starCount; }
    bool hasStarted() const { return gameStarted != 0; }
    int oldestObjectTag() const { return firstObjectTag; }
    int nextTag() const { return nextObjectTag; }
    engine::Vec2 restPoint() const { return tractorRestPoint; }
    engine::SkeletonAnimation* tractorCharacter() const { return tractor; }
    engine::Sprite* tractorHitBox() const { return hitBox; }
    engine::Sprite* lifeHeart(int n) const { return n >= 1 && n <= 3 ? lifeHearts[n - 1] : nullptr; }
    engine::ProgressTimer* starBar() const { return progressBar; }
    engine::Sprite* board() const { return levelBoard; }
    engine::Label* boardLabel() const { return levelLabel; }
    engine::Sprite* popup() const { return startPopup; }
    engine::Layer* hints() const { return hintLayer; }
    engine::Sprite* backgroundStrip(int i) const { return i >= 0 && i < kStrips ? bgStrips[i] : nullptr; }
    engine::Sprite* landStrip(int i) const { return i >= 0 && i < kStrips ? landStrips[i] : nullptr; }
    engine::Sprite* tree(int i) const { return i >= 0 && i < kStrips * kTreesPerStrip ? trees[i] : nullptr; }
    SkyLayer* sky() const { return skyLayer; }
    BirdLayer* birds() const { return birdLayer; }
    engine::ParticleSystem* exhaust() const { return exhaustParticles; }

private:
    void buildRoad();
    void buildTractor();
    void buildBoards();
    void collectStar(engine::Node* star);
    void takeHeart(engine::Node* heart);
    void hitObstacle(engine::Node* obstacle);
    // Ends the drive: touch off, no more scanning, the next step in 3 s.
    void finishDrive();
    engine::Action* roadMove() const;

    int level_ = 1;  // LevelNo when the level was made
    int roadSpeed = 20;
    int firstObjectTag = 1;
    int nextObjectTag = 1;
    int gameStarted = 0;
    int starCount = 0;
    int lives = 3;
    unsigned voiceId = 0;
    unsigned engineSoundId = 0;
    engine::Vec2 touchPoint;
    engine::Vec2 steerBeganPoint;
    int steerTouchId = -1;  // -1: no finger steers
    engine::Vec2 tractorRestPoint;
    engine::Vec2 screenRestPosition;  // where the shake returns the screen to

    SkyLayer* skyLayer = nullptr;
    BirdLayer* birdLayer = nullptr;
    engine::Layer* roadLayer = nullptr;
    ParticleSetup* particles = nullptr;
    std::array<engine::Sprite*, kStrips> bgStrips{};
    std::array<engine::Sprite*, kStrips> landStrips{};
    std::array<engine::Sprite*, kStrips * kTreesPerStrip> trees{};
    engine::SkeletonAnimation* tractor = nullptr;
    engine::ParticleSystem* exhaustParticles = nullptr;
    engine::Sprite* accidentFlash = nullptr;
    engine::Sprite* hitBox = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* levelBoard = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Sprite* startPopup = nullptr;
    engine::Layer* hintLayer = nullptr;
    std::array<engine::Sprite*, 3> lifeHearts{};
};
