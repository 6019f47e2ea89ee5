// Tomato growing in four stages: five saplings dragged from the basket into their holes, the
// watering can dragged over the five spots until the soil is wet, the plants growing while the
// clock counts the days, and the eight tomatoes in view plucked after the zoom. The last one leads
// to the celebration with the girl holding a tomato.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

class ParticleSetup;

class TomatoView : public GameScreen<TomatoView> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 5;
    static constexpr int kSaplings = 5;
    static constexpr int kLeavesPerBranch = 15;
    static constexpr int kTomatoes = 14;
    static constexpr int kPluckable = 8;  // tomatoes 1..8 stay in view after the zoom

    // What `step` holds.
    enum Step : int {
        kIdle = 0,        // no sapling carried, or the can at rest
        kCanHeld = 6,
        kWateringDone = 7,
        kPlucking = 10,
    };

    std::string className() const override { return "TomatoView"; }
    bool init() override;
    void onKeyBack() override;
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;
    // Leaving (home, back, next arrow or the celebration): the garden stops where it is, so nothing
    // of it plays or fires on the next screen during the fade.
    void onExitTransitionDidStart() override;

    // Bounces two different basket saplings (every 1.5 s while planting).
    void Seed_Indication_Action(float = 0);
    // Touch on again after a sapling has landed; the watering begins once all five are planted.
    void Set_Touch_On();
    // The can has arrived: it pulses, and pours nothing until a finger takes it.
    void Clock_Sound_Start();
    void Clock_Sound_Stop();
    // Every frame while watering: fills the first spot under the water a little; brings the hand
    // to a spot still dry after a few seconds without a drop.
    void intersect(float = 0);
    // The field turns into five growing plants, the clock comes in, the tomatoes start to grow.
    void Start_Third_Step(float = 0);
    // The clock's next day (every 0.6 s).
    void ChangeDate(float = 0);
    // The next tomato grows (every 0.8 s); after the fourteenth the view zooms in.
    void Show_Tomato(float = 0);
    void Zoom_Layer(float = 0);
    // Bounces one of the eight tomatoes in view (every 1.5 s while plucking).
    void Tomato_Indication_Action(float = 0);
    // To the celebration, without a transition.
    void Navigate_To_Level();

    // What tests, dumps and benchmarks read. Indices count from 1 as the child sees them.
    int currentStep() const { return step; }
    bool isWatering() const { return watering != 0; }
    engine::Vec2 waterSpot() const { return waterPoint; }
    unsigned pourSound() const { return pourSoundId; }
    int day() const { return dayCount; }
    int grownTomatoes() const { return tomatoesShown; }
    engine::Node* garden() const { return mainLayer; }
    engine::Node* basket() const { return basketLayer; }
    engine::Node* field() const { return fieldLayer; }
    engine::Node* plants() const { return plantLayer; }
    engine::Sprite* basketSapling(int n) const { return pick(basketSaplings, n); }
    engine::Sprite* hole(int n) const { return pick(holes, n); }
    engine::Sprite* holeMarker(int n) const { return pick(holeMarkers, n); }
    engine::Sprite* plantedSapling(int n) const { return pick(plantedSaplings, n); }
    engine::Sprite* draggedSapling() const { return dragSapling; }
    engine::Sprite* handHint() const { return hand; }
    engine::Sprite* spotMarker(int n) const { return pick(spotMarkers, n); }
    engine::Sprite* drySoil(int n) const { return pick(drySoils, n); }
    engine::Sprite* wetSoil(int n) const { return pick(wetSoils, n); }
    // How wet spot n is, 0 to 255 (255: watered; its wet soil shows only part of it until then).
    int wetnessOf(int n) const { return (n >= 1 && n <= kSaplings) ? wetness[size_t(n - 1)] : 0; }
    engine::Sprite* wateringCan() const { return can; }
    engine::Sprite* canSpout() const { return spout; }
    engine::ParticleSystem* pumpParticles() const { return pump; }
    engine::Sprite* branch(int n) const { return pick(branches, n); }
    engine::Sprite* leaf(int branchNo, int n) const {
        return (branchNo >= 1 && branchNo <= kSaplings) ? pick(leaves[branchNo - 1], n) : nullptr;
    }
    engine::Sprite* tomato(int n) const { return pick(tomatoes, n); }
    engine::Sprite* clock() const { return clock_; }
    engine::Label* dayLabel() const { return dayLabel_; }

private:
    template <size_t N>
    static engine::Sprite* pick(const std::array<engine::Sprite*, N>& a, int n) {
        return (n >= 1 && n <= int(N)) ? a[n - 1] : nullptr;
    }
    void buildScenery();
    void buildBasket();
    void buildField();
    void buildCan();
    void buildPlants();
    void addFocusTargets();
    void startWatering();
    void wateringDone();
    void canPulse();
    void bounce(engine::Node* node, float low);
    // Voice lines and effects share one call so a missing file costs one log line, nothing more.
    unsigned play(const char* file, bool loop = false);
    // A small burst where `node` stands, in the burst layer's space.
    void burstAt(engine::Node* node);
    void pickSapling(int n, engine::Vec2 p);
    void plantSapling(int n);
    void dropSapling();
    void grabCan(engine::Vec2 p);
    void moveCan(engine::Vec2 p);
    void releaseCan();
    void showWetness(int n);
    // The watering's hint hand: `idle` seconds passed without a drop on an unfinished spot, or -1
    // for a drop (the hand goes away).
    void waterHint(float idle);
    void pluck(engine::Vec2 world);
    // The touch of a set this screen follows: while something is held, the finger holding it.
    engine::Touch* followed(const engine::TouchSet& touches) const;

    int step = kIdle;
    uint8_t watering = 0;
    engine::Vec2 waterPoint;
    unsigned pourSoundId = 0;
    int dayCount = 0;
    int tomatoesShown = 0;
    engine::Vec2 lastTouchPoint;
    int heldTouch = -1;  // id of the finger carrying a sapling or the can, -1 when none
    engine::Vec2 grabOffset;                  // the held can's place from the finger holding it
    std::array<int, kSaplings> wetness{};     // per spot, 0 to 255
    float waterIdle = 0;                      // seconds of watering without a drop on a dry spot
    int handOnSpot = 0;                       // the spot the hand points at, 0 when it is away

    engine::Layer *mainLayer = nullptr, *basketLayer = nullptr, *fieldLayer = nullptr, *plantLayer = nullptr;
    std::array<engine::Sprite*, 3> basketParts{};  // front, back, soil
    std::array<engine::Sprite*, kSaplings> basketSaplings{}, holes{}, holeMarkers{}, plantedSaplings{};
    engine::Sprite* dragSapling = nullptr;
    engine::Sprite* hand = nullptr;
    std::array<engine::Sprite*, kSaplings> spotMarkers{}, drySoils{}, wetSoils{}, youngPlants{};
    engine::Sprite *can = nullptr, *spout = nullptr;
    engine::ParticleSystem* pump = nullptr;
    std::array<engine::Sprite*, kSaplings> branches{};
    std::array<std::array<engine::Sprite*, kLeavesPerBranch>, kSaplings> leaves{};
    std::array<engine::Sprite*, kTomatoes> tomatoes{};
    engine::Sprite* clock_ = nullptr;
    engine::Label* dayLabel_ = nullptr;
    ParticleSetup* particles = nullptr;
};
