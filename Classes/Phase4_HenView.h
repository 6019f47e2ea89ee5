// Hen feeding: five hens in the yard, a conveyor belt below them carrying foods from right to left.
// The child taps the hen food (corn, grain, wheat) and leaves the rest; ten right taps fill the
// progress bar and win the level. Three levels, each faster, then the final celebration.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "XTLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class ParticleSetup;

class Phase4_HenView : public GameScreen<Phase4_HenView, XTLayer> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 3;
    static constexpr int kHens = 5;
    static constexpr int kWheels = 6;
    static constexpr int kStrips = 3;
    static constexpr int kFoodKinds = 6;
    static constexpr int kRightTapsToWin = 10;
    // A food's vertex depth tells its kind.
    static constexpr float kHenFood = 2.0f;  // hen food not fed yet
    static constexpr float kFedFood = 3.0f;  // hen food already fed
    // What the belt does at a level (1..3): design points the belt and foods move (and degrees the
    // wheels turn) per 0.1 s, and seconds between two new foods.
    static int beltSpeedOf(int level);
    static float foodIntervalOf(int level);

    std::string className() const override { return "Phase4_HenView"; }
    bool init() override;
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    // Leaving the yard (any way) stops its timers, so nothing of it sounds or moves on afterwards.
    void onExitTransitionDidStart() override;

    // The set-based touch hooks: every finger that lands is judged; moves and lifts only record.
    void xtTouchesBegan(const engine::TouchSet& touches) override;
    void xtTouchesMoved(const engine::TouchSet& touches) override;
    void xtTouchesEnded(const engine::TouchSet& touches) override;
    void xtDoubleTapGesture(engine::Vec2) override {}

    // Scheduled steps.
    void StartGame(float = 0);
    void SetObject(float = 0);
    void SetBackground(float = 0);
    void SetPopup(float = 0);
    void ViewComplete(float = 0);
    // The hens' idle timers, hen 1 to hen 5.
    void IdelAnimation(float = 0);
    void IdelAnimation1(float = 0);
    void IdelAnimation2(float = 0);
    void IdelAnimation3(float = 0);
    void IdelAnimation4(float = 0);

    // What tests, benchmarks and dumps read.
    int beltSpeedNow() const { return beltSpeed; }
    int rightTaps() const { return rightCount; }
    bool started() const { return gameStarted != 0; }
    int oldestFoodTag() const { return firstFoodTag; }
    int newFoodTag() const { return nextFoodTag; }
    // The food with this tag while it is on the belt, or null.
    engine::Sprite* food(int tag) const;
    engine::SkeletonAnimation* hen(int i) const { return (i >= 0 && i < kHens) ? hens_[i] : nullptr; }
    engine::ProgressTimer* bar() const { return progressBar; }
    engine::Sprite* board() const { return levelBoard; }
    engine::Label* levelText() const { return levelLabel; }
    engine::Layer* hint() const { return hintLayer; }
    engine::Sprite* bubble() const { return thinkingBubble; }
    const std::array<engine::Vec2, 5>& bubblePlaces() const { return bubblePoints; }
    // Where the bubble goes instead of `place` (layer points) so that it covers no button and
    // stays whole on the screen.
    engine::Vec2 clearOfButtons(engine::Vec2 place) const;
    engine::Sprite* strip(int i) const { return (i >= 0 && i < kStrips) ? strips_[i] : nullptr; }
    engine::Sprite* wheel(int i) const { return (i >= 0 && i < kWheels) ? wheels_[i] : nullptr; }
    engine::Sprite* popup() const { return startPopup; }

private:
    void CreateHen();
    void buildBelt();
    void buildProgress();
    void buildSignsAndBoard();
    void buildHint();
    void scheduleIdleTimers();
    void idleOf(int hen);
    void judgeFoods(engine::Vec2 p);
    void rightTap(engine::Sprite* food, engine::Vec2 p);
    void wrongTap(engine::Vec2 p);
    void playVoice(const char* line);
    void flashSign(engine::Sprite* sign, engine::Vec2 p);
    void holdBelt(bool hold);
    // The foods' focus group: before the screen's buttons, the oldest food first.
    static constexpr int kFoodGroup = -1'000'000;

    int beltSpeed = 20;
    int firstFoodTag = 1;
    int nextFoodTag = 1;
    int gameStarted = 0;
    int rightCount = 0;
    bool beltHeld = false;  // a switch user's highlight holds the belt
    unsigned voiceId = 0;
    std::array<engine::Vec2, 5> bubblePoints{};
    engine::Vec2 touchPoint;

    engine::Sprite *background = nullptr, *stair = nullptr, *grass = nullptr;
    std::array<engine::Sprite*, 2> sacks_{};
    std::array<engine::SkeletonAnimation*, kHens> hens_{};
    engine::Layer* beltLayer = nullptr;
    engine::Sprite* beltBacking = nullptr;
    std::array<engine::Sprite*, kWheels> wheels_{};
    std::array<engine::Sprite*, kStrips> strips_{};
    engine::Layer* progressLayer = nullptr;
    engine::Sprite* barBack = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite *rightSign = nullptr, *wrongSign = nullptr, *startPopup = nullptr;
    engine::Sprite* levelBoard = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Layer* hintLayer = nullptr;
    engine::Sprite* thinkingBubble = nullptr;
    ParticleSetup* particleLayer = nullptr;
};
