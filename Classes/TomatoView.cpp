/*
 * Runs the tomato garden as a chain of stages: planting the saplings, watering the patches, a
 * growing scene that plays by itself, and plucking. The member step tells which stage is on or
 * what the finger holds, and the touch handlers and focus targets act by it. init builds the nodes
 * of all stages at once, the later ones out of sight; then Set_Touch_On, intersect, Show_Tomato
 * and pluck each find their stage complete and start what follows. Actions and timers carry the
 * waits between stages, and heldTouch ties a carried thing to one finger.
 */
#include "TomatoView.h"

#include <algorithm>
#include <string_view>

#include "CompleteScreen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "engine/director/FocusManager.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"

namespace {

using engine::Vec2;
using screen::at;

// --- the garden around the beds ---
constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kTrees[7] = {{351, 518}, {666, 528}, {903, 613}, {1010, 517}, {136, 545}, {81, 553}, {26, 580}};
constexpr float kTreeSway = 2, kTreeSwayTime = 2;
constexpr Vec2 kCorn{103, 525};
constexpr int kClouds = 5;

// --- planting ---
constexpr Vec2 kBasketFront{144, 80}, kBasketBack{146, 170}, kBasketSoil{145, 150};
constexpr float kBasketSlide = 500;  // the basket starts this far left and slides in
constexpr Vec2 kBasketSaplings[TomatoView::kSaplings] = {{89, 246}, {117, 252}, {150, 250}, {185, 251}, {221, 245}};
// The basket waits 1 s and slides for 1 s, so it stands in place at 2.0 s, when the first sapling
// begins to grow. The fifth starts at 2.0 + 4 * 0.2 = 2.8 s and is full size at 3.0 s.
constexpr float kSaplingsGrowFrom = 2.0f, kSaplingsGrowStep = 0.2f;
constexpr Vec2 kHoles[TomatoView::kSaplings] = {{260, 294}, {522, 296}, {826, 299}, {404, 173}, {696, 175}};
constexpr Vec2 kPlanted[TomatoView::kSaplings] = {{290, 384}, {550, 386}, {856, 389}, {434, 263}, {726, 265}};
// Used without at(), since it only has to be far outside the screen.
constexpr Vec2 kSaplingParked{1000000, 100000};
constexpr float kPickLift = 90, kCarryLift = 120, kCarryLiftWide = 130;  // the sapling rides above the finger
constexpr float kFlight = 0.2f;  // into a hole or back to the basket
constexpr Vec2 kHand{410, 200};
constexpr float kHandRotation = -40, kHandSwing = 50, kHandSwingTime = 2, kHandShowsAt = 3;
// The first hint waits until 3.2 s because it scales the same saplings as the growing, which ends
// at 3.0 s; earlier, two actions would set one sapling's scale at once.
constexpr float kSeedHintFirst = 3.2f, kHintEvery = 1.5f;

// --- watering ---
constexpr Vec2 kSpotMarkers[TomatoView::kSaplings] = {{300, 301}, {560, 305}, {866, 308}, {440, 182}, {744, 185}};
constexpr Vec2 kSoils[TomatoView::kSaplings] = {{295, 298}, {555, 300}, {861, 303}, {438, 177}, {731, 179}};
constexpr Vec2 kYoungPlants[TomatoView::kSaplings] = {{293, 387}, {553, 389}, {859, 392}, {437, 266}, {729, 268}};
constexpr Vec2 kCanAway{-500, 384}, kCanRest{110, 384};
// An anchor of 1.5 lies above the picture, so the can's position is a point half its height over
// its top edge: a can 170 points high at y 384 spans 129 to 299.
constexpr Vec2 kCanAnchor{0.6f, 1.5f};
constexpr Vec2 kSpout{255, -31};  // in the can's own space: where its water lands
constexpr float kSpoutRotation = 45;
constexpr Vec2 kPumpAway{-444, -147};
constexpr Vec2 kPumpFromCan{56, -172};      // the water leaves the spout here, from the can's place
constexpr float kHeldCanLowest = 200;       // below this the can keeps its height
constexpr Vec2 kNoWater{-100000, -100000};  // where the water falls while the can rests: nowhere
// The water is a square of 80 points that starts 30 left of and below its point, so it reaches 50
// to the right and above. At (400, 300) it covers 370 to 450 across and 270 to 350 up.
constexpr float kWaterLeft = 30, kWaterSize = 80;
// A spot gains 3 for each frame under the water, as long as it stands at 249 or less. From 0 it
// reaches 252 after 84 frames, and the 85th makes it 255, the one value that means finished.
constexpr uint8_t kWetStep = 3, kWetLast = 249;
// An unfinished spot shows at most this much of its wet soil, so it still looks dry beside a
// finished one; the rest comes with the last drop and its burst.
constexpr float kWetShown = 0.55f;
// Seconds of watering without a drop on an unfinished spot before the hand points at one.
constexpr float kWaterHintAfter = 4;
constexpr Vec2 kHandFromFingertip{67, -35};  // the turned hand's place from its fingertip, mid-swing
// The tag lets Zoom_Layer stop the growing sounds alone and leave the layer's other actions
// running.
constexpr int kGrowSoundsTag = 7002;
constexpr const char* kPourSound = "water can water pour_1.mp3";
constexpr int kCanPulseTag = 7001;

// --- growing ---
constexpr Vec2 kBranches[TomatoView::kSaplings] = {{296, 255}, {563, 255}, {869, 255}, {441, 103}, {738, 103}};
constexpr float kBranchStartScale = 0.5f, kLeafStartScale = 0.6f;
struct Leaf {
    const char* image;
    Vec2 pos;  // in the branch's own space
    float rotation;
    bool flipX, flipY;
};
// The places are in the branch's space, so one table serves all branches and the leaves spread as
// their branch grows.
constexpr Leaf kLeaves[TomatoView::kLeavesPerBranch] = {
    {"tomatoview_leaf02.png", {87, 440}, 0, false, false},   {"tomatoview_leaf03.png", {35, 435}, 0, false, false},
    {"tomatoview_leaf04.png", {18, 411}, 0, false, false},   {"tomatoview_leaf01.png", {116, 426}, 0, false, false},
    {"tomatoview_leaf02.png", {-31, 345}, -75, false, false}, {"tomatoview_leaf03.png", {-38, 319}, -45, false, false},
    {"tomatoview_leaf05.png", {44, 313}, 0, false, false},   {"tomatoview_leaf06.png", {-28, 252}, 90, false, false},
    {"tomatoview_leaf04.png", {-31, 222}, -25, false, false}, {"tomatoview_leaf01.png", {159, 338}, -65, false, true},
    {"tomatoview_leaf02.png", {164, 304}, 80, false, false}, {"tomatoview_leaf05.png", {142, 299}, 0, false, false},
    {"tomatoview_leaf01.png", {157, 238}, -65, false, true}, {"tomatoview_leaf03.png", {165, 198}, 65, true, false},
    {"tomatoview_leaf05.png", {84, 203}, 180, false, true},
};
// The order matters: Show_Tomato brings them in from first to last, and only the first kPluckable
// stay to be plucked, while Zoom_Layer shrinks the rest away. kTomatoFlipped goes by the same
// index.
constexpr Vec2 kTomatoPlaces[TomatoView::kTomatoes] = {{384, 443}, {377, 300}, {478, 477}, {473, 344}, {680, 447},
                                                   {675, 316}, {776, 475}, {772, 350}, {238, 604}, {232, 463},
                                                   {332, 625}, {598, 613}, {901, 603}, {900, 482}};
constexpr bool kTomatoFlipped[TomatoView::kTomatoes] = {false, false, true,  true,  false, false, true,
                                                        true,  false, false, true,  true,  true,  true};
constexpr Vec2 kClock{170, 158};
constexpr float kClockSlide = 500;
const std::vector<std::string> kClockFrames = {"tomatoview_clock01.png", "tomatoview_clock02.png",
                                               "tomatoview_clock05.png"};
// Growth ends at 1.5 + 3 = 4.5 s, which is when the first tomato comes. The leaves' six wiggles of
// 0.5 s fill the same 3 s, so a change to one of these times calls for a look at the others.
constexpr float kGrowWait = 1.5f, kGrowTime = 3, kWiggle = 10, kWiggleTime = 0.5f;
// The fourteen tomatoes come 0.8 s apart, from 4.5 s to 4.5 + 13 * 0.8 = 14.9 s after the growing
// begins; Zoom_Layer follows 1.3 s later, at 16.2 s.
constexpr float kFirstTomato = 4.5f, kTomatoEvery = 0.8f;
constexpr int kManyTomatoes = 7;

// --- plucking ---
constexpr Vec2 kZoomAnchor{0.6f, 0.1f};
constexpr float kZoom = 1.4f, kZoomTime = 1, kAfterLastTomato = 1.3f;

// The loop has no end of its own: it runs until the node's actions are stopped.
engine::Action* forever(std::initializer_list<engine::FiniteTimeAction*> steps) {
    return engine::RepeatForever::create(engine::Sequence::create(steps));
}

// The pictures the child picks up or taps, and the markers that catch the water: when one is
// missing it draws nothing but keeps a hit area of its usual size, so the garden stays playable.
struct HitArea {
    const char* image;
    engine::Size size;
};
constexpr HitArea kHitAreas[] = {{"tomatoview_seed_01.png", {60, 170}},
                                 {"Indication2.png", {110, 110}},
                                 {"tomatoview_watering_can.png", {260, 170}},
                                 {"tomatoview_tomato01.png", {80, 78}}};

// Takes a design point and converts it with at(), so callers pass unscaled values. Only the place
// is converted; the picture keeps its own size.
engine::Sprite* sprite(engine::Node* parent, const char* image, Vec2 pos, int z = 0) {
    auto* s = engine::Sprite::create(image);
    // The names are compared as text through string_view, because == on two char pointers would
    // compare addresses. A missing picture that is not in the table gets no size here.
    if (!s->isValid())
        for (const HitArea& h : kHitAreas)
            if (std::string_view(h.image) == image) s->setContentSize(h.size);
    s->setPosition(at(pos));
    parent->addChild(s, z);
    return s;
}

// One of two lines, by the lowest bit of a fresh random value.
const char* eitherLine(const char* odd, const char* even) { return (pennyfield::randomValue() % 2) ? odd : even; }

}  // namespace

// Keyboard and switch play: a press takes a sapling and the next one plants it in the hole chosen;
// a press takes the can, which then waters each dry patch in turn until the next press; the ripe
// tomatoes are pressed like buttons.
void TomatoView::addFocusTargets() {
    // Accessors such as basketSapling, holeMarker and tomato take numbers from 1, while the arrays
    // and wetness are indexed from 0. The loops in this class follow whichever they use.
    for (int n = 1; n <= kSaplings; ++n)
        engine::focus().add(basketSapling(n), {.group = engine::kPlayGroup,
                                               .available = [this] { return step == kIdle; },
                                               .carry = true,
                                               .drops = [this] {
                                                   std::vector<engine::Node*> holes;
                                                   // The list is built when it is asked for, since the
                                                   // visible markers change with each sapling planted.
                                                   for (int h = 1; h <= kSaplings; ++h)
                                                       if (holeMarker(h)->isVisible()) holes.push_back(holeMarker(h));
                                                   return holes;
                                               }});
    engine::focus().add(can, {.group = engine::kPlayGroup,
                              .available = [this] { return step == kIdle; },
                              .carry = true,
                              .route = [this] {
                                  std::vector<Vec2> dry;
                                  if (step != kCanHeld) return dry;
                                  // Opacity 255 means a finished patch. showWetness gives an
                                  // unfinished one at most int(252 * 0.55) = 138, so the wet
                                  // picture itself tells which patches still want water.
                                  for (int n = 1; n <= kSaplings; ++n)
                                      if (wetSoil(n)->getOpacity() != 255) dry.push_back(engine::worldCentre(spotMarker(n)));
                                  // The spout's place is handed over beside the finger's, because
                                  // the water lands at the spout and not under the finger.
                                  return engine::routeOver(engine::focus().finger(),
                                                           can->convertToWorldSpace(spout->getPosition()), dry);
                              }});
    for (int n = 1; n <= kPluckable; ++n)
        engine::focus().add(tomato(n), {.group = engine::kPlayGroup, .available = [this] { return step == kPlucking; }});
}

// Opens the activity first, builds the nodes, then registers the focus targets, which need those
// nodes to exist. It ends with the settings panel, which the later stages reach through
// panelHandle to hide and show. Gives false when the base layer fails.
bool TomatoView::init() {
    if (!engine::Layer::init()) return false;
    openActivityScreen(kViewNo, true);

    mainLayer = engine::Layer::create();
    addChild(mainLayer);
    buildScenery();
    basketLayer = engine::Layer::create();
    mainLayer->addChild(basketLayer, 5);
    fieldLayer = engine::Layer::create();
    mainLayer->addChild(fieldLayer, 5);
    // Scale 0 keeps the field out of sight and also marks that watering has not begun:
    // Set_Touch_On tests for exactly 0, and startWatering sets 1.
    fieldLayer->setScale(0);
    plantLayer = engine::Layer::create();
    mainLayer->addChild(plantLayer, 5);
    plantLayer->setScale(0);
    buildBasket();
    buildField();
    buildCan();
    buildPlants();
    addFocusTargets();

    // May be null; the places that use it test for that, so the garden plays on without bursts.
    particles = ParticleSetup::create();
    if (particles) addChild(particles, 100000);

    // The opening lines.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                       SoundAction::create("TIME TO GROW SOME TOMATOES.mp3", 2.5f),
                                       SoundAction::create("LET'S PUT THE SAPLINGS PROPERLY .mp3", 3.0f)));
    schedule(&TomatoView::Seed_Indication_Action, kHintEvery, engine::kRepeatForever, kSeedHintFirst);

    finishActivityScreen(kViewNo, 100);
    return true;
}

// The z-orders build the depth: sky, sparkles and clouds at 0, grass and trees at 2, corn at 3,
// the glass_w picture at 4. The layers the child plays in stand above them at 5.
void TomatoView::buildScenery() {
    sprite(mainLayer, isIphone5 ? "tomotoview_sky_iphon.png" : "tomotoview_sky_ipad.png", kCentre);
    auto* sparkles = engine::ParticleSystem::create("SkyParticle.plist");
    sparkles->setPosition(at(kCentre));
    mainLayer->addChild(sparkles);
    sprite(mainLayer, isIphone5 ? "tomotoview_bg_grass_iphone.png" : "tomotoview_bg_grass_ipad.png", kCentre, 2);
    sprite(mainLayer, isIphone5 ? "tomotoview_glass_w_iphone.png" : "tomotoview_glass_w_ipad.png", kCentre, 4);
    for (int i = 0; i < 7; ++i) {
        auto* tree = sprite(mainLayer, "tomotoview_bg_tree01.png", kTrees[i], 2);
        // Anchored at the middle of its foot, so the position is where the trunk stands and the
        // sway turns about that point.
        tree->setAnchorPoint({0.5f, 0});
        // Neighbours lean against each other: trees 1, 3, 5, 7 one way, 2, 4, 6 the other.
        const float lean = (i % 2 == 0) ? kTreeSway : -kTreeSway;
        // RotateTo takes absolute angles, so the tree swings between 2 and -2 degrees and cannot
        // drift. The first swing starts upright and covers only half the way.
        tree->runAction(forever({engine::RotateTo::create(kTreeSwayTime, lean), engine::RotateTo::create(kTreeSwayTime, -lean)}));
    }
    sprite(mainLayer, "tomotoview_corn.png", kCorn, 3);
    for (int i = 0; i < kClouds; ++i) {
        // The remainder plus 1 picks picture 1, 2 or 3. The draws below give a wait of 1 to 10 s,
        // heights of 650 to 700 and a crossing time of 11 to 14 s.
        auto* cloud = sprite(mainLayer, ("HarvestView_cloud0" + std::to_string(pennyfield::randomValue() % 3 + 1) + ".png").c_str(), {0, 0});
        const float wait = float(pennyfield::randomValue() % 10 + 1);
        const float y1 = float(pennyfield::randomValue() % 51 + 650);
        const float y2 = float(pennyfield::randomValue() % 51 + 650);
        const float time = float(pennyfield::randomValue() % 4 + 11);
        // The values are drawn once, before the action is built, so a cloud repeats the same path
        // and pace on each round. Place sets it back to x -200 after it has gone out at 1500 and
        // waited.
        cloud->runAction(forever({engine::DelayTime::create(wait), engine::Place::create(at(-200, y1)),
                                  engine::MoveTo::create(time, at(1500, y2))}));
    }
}

// Carrying never moves a basket sapling. The places in the basket and at the holes have sprites of
// their own that are shown or hidden, and the single dragSapling travels between them.
void TomatoView::buildBasket() {
    const Vec2 places[3] = {kBasketFront, kBasketBack, kBasketSoil};
    const char* images[3] = {"tomatoview_basket_front1.png", "tomatoview_basket_back.png", "tomatoview_sand1.png"};
    const int zs[3] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        // Each part starts 500 design points to the left, the front at 144 - 500 = -356, and
        // MoveBy brings it back by the same 500. Both go through at(), so it ends on its place at
        // other screen sizes too.
        basketParts[i] = sprite(basketLayer, images[i], places[i] - Vec2(kBasketSlide, 0), zs[i]);
        basketParts[i]->runAction(engine::Sequence::create(engine::DelayTime::create(1),
                                                           engine::MoveBy::create(1, at(kBasketSlide, 0))));
    }
    for (int i = 0; i < kSaplings; ++i) {
        auto* s = sprite(basketLayer, "tomatoview_seed_01.png", kBasketSaplings[i], 6);
        s->setScale(0);
        s->runAction(engine::Sequence::create(engine::DelayTime::create(kSaplingsGrowFrom + kSaplingsGrowStep * i),
                                              engine::ScaleTo::create(0.2f, 1)));
        basketSaplings[i] = s;
    }
    for (int i = 0; i < kSaplings; ++i) {
        holes[i] = sprite(basketLayer, "tomatoview_dark_dirt_sand.png", kHoles[i], 4);
        auto* marker = sprite(basketLayer, "Indication2.png", kHoles[i], 5);
        marker->setVisible(false);
        bounce(marker, 0.3f);
        holeMarkers[i] = marker;
        plantedSaplings[i] = sprite(basketLayer, "tomatoview_seed_01.png", kPlanted[i], 4);
        plantedSaplings[i]->setVisible(false);
    }
    dragSapling = sprite(basketLayer, "tomatoview_seed_01.png", {0, 0}, 10);
    dragSapling->setPosition(kSaplingParked);

    // A child of the screen and not of basketLayer, so it does not fade out with the basket and
    // can serve again in waterHint.
    hand = sprite(this, "Common_Hand_Indication.png", kHand, 100);
    hand->setRotation(kHandRotation);
    hand->setVisible(false);
    hand->runAction(forever({engine::MoveBy::create(kHandSwingTime, at(-kHandSwing, 0)),
                             engine::MoveBy::create(kHandSwingTime, at(kHandSwing, 0))}));
    hand->runAction(engine::Sequence::create(engine::DelayTime::create(kHandShowsAt), engine::Show::create()));
}

void TomatoView::buildField() {
    for (int i = 0; i < kSaplings; ++i) {
        auto* marker = sprite(fieldLayer, "Indication2.png", kSpotMarkers[i], 6);
        marker->setVisible(false);
        bounce(marker, 0.3f);
        spotMarkers[i] = marker;
        // Both soils lie on the same place; showWetness fades one in as the other goes out.
        drySoils[i] = sprite(fieldLayer, "tomatoview_dirt_sand.png", kSoils[i], 4);
        wetSoils[i] = sprite(fieldLayer, "tomatoview_water_sand.png", kSoils[i], 4);
        youngPlants[i] = sprite(fieldLayer, "tomatoview_seed_02.png", kYoungPlants[i], 5);
    }
    // The FadeIn of startWatering begins from this opacity. Without it the field would show at
    // full strength the moment its layer's scale becomes 1.
    for (engine::Node* child : fieldLayer->getChildren()) child->setOpacity(0);
}

// The markers' pulse: the hole and spot markers keep it up forever, shown or not.
void TomatoView::bounce(engine::Node* marker, float low) {
    // The sizes are absolute: down to low, which is 0.3 for both callers, then up to 0.8, one
    // round taking 1.02 s.
    marker->runAction(forever({engine::ScaleTo::create(0.5f, low), engine::DelayTime::create(0.01f),
                               engine::ScaleTo::create(0.5f, 0.8f), engine::DelayTime::create(0.01f)}));
}

void TomatoView::buildCan() {
    can = sprite(mainLayer, "tomatoview_watering_can.png", kCanAway, 5);
    can->setAnchorPoint(kCanAnchor);
    spout = engine::Sprite::create("tomatoview_water_anim_1.png");
    spout->setPosition(kSpout);
    spout->setRotation(kSpoutRotation);
    spout->setVisible(false);
    // As a child of the can, the hidden spout moves with it, and its world position tells where
    // the water lands. pump is a child of mainLayer instead, so code that places the can has to
    // place pump as well.
    can->addChild(spout);
    pump = engine::ParticleSystem::create((isIphone5 || isIphone) ? "Pumping_iphone.plist" : "Pumping.plist");
    pump->setPosition(at(kPumpAway));
    mainLayer->addChild(pump, 10000);
}

void TomatoView::buildPlants() {
    for (int b = 0; b < kSaplings; ++b) {
        // The last two of the five plants stand lower, at y 103 against 255, so they are nearer to
        // the viewer and get the higher z.
        auto* branch = sprite(plantLayer, "tomatoview_branch.png", kBranches[b], b >= 3 ? 6 : 5);
        // Scaling works about the anchor, so the plant grows up from its foot instead of outwards
        // from its middle.
        branch->setAnchorPoint({0.5f, 0});
        branch->setScale(kBranchStartScale);
        for (int l = 0; l < kLeavesPerBranch; ++l) {
            const Leaf& shape = kLeaves[l];
            auto* leaf = engine::Sprite::create("tomatoview_leaf01.png");
            leaf->setTexture(shape.image);
            leaf->setPosition(shape.pos);
            leaf->setRotation(shape.rotation);
            leaf->setFlippedX(shape.flipX);
            leaf->setFlippedY(shape.flipY);
            leaf->setScale(kLeafStartScale);
            // The loop at the end of this method reaches only plantLayer's direct children. A leaf
            // is a child of its branch, so it needs its own opacity 0 here and its own FadeIn in
            // Start_Third_Step.
            leaf->setOpacity(0);
            branch->addChild(leaf, 5);
            leaves[b][l] = leaf;
        }
        branches[b] = branch;
    }
    for (int t = 0; t < kTomatoes; ++t) {
        auto* tomato = sprite(plantLayer, "tomatoview_tomato01.png", kTomatoPlaces[t], 7);
        tomato->setScale(0);
        tomato->setFlippedX(kTomatoFlipped[t]);
        tomatoes[t] = tomato;
    }
    clock_ = sprite(plantLayer, "tomatoview_clock01.png", kClock - Vec2(kClockSlide, 0), 5);
    dayLabel_ = engine::Label::createWithTTF("1", "Arial", 40);
    dayLabel_->setTextColor({255, 0, 0, 255});
    const engine::Size face = clock_->getContentSize();
    dayLabel_->setPosition(face.width * 0.5f, face.height * 0.25f);
    clock_->addChild(dayLabel_);
    for (engine::Node* child : plantLayer->getChildren()) child->setOpacity(0);
}

// --- sounds and bursts --------------------------------------------------------------------------

unsigned TomatoView::play(const char* file, bool loop) { return engine::AudioEngine::instance().playEffect(file, loop); }

// Goes through world space, because the node's position counts in its parent's space and the
// particles have a space of their own.
void TomatoView::burstAt(engine::Node* node) {
    if (!particles || !node->getParent()) return;
    const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    particles->ResetParticle(false, particles->convertToNodeSpace(world), 0);
}

// --- touches ------------------------------------------------------------------------------------

engine::Touch* TomatoView::followed(const engine::TouchSet& touches) const {
    if (touches.empty()) return nullptr;
    // Below 0 no finger carries anything, so the first touch counts. Once heldTouch holds an id,
    // only that finger can move or release the thing it took.
    if (heldTouch < 0) return touches.front();
    for (engine::Touch* t : touches)
        if (t->getId() == heldTouch) return t;
    return nullptr;  // another finger while one carries something: ignored
}

void TomatoView::onTouchesBegan(const engine::TouchSet& touches) {
    engine::Touch* t = followed(touches);
    if (!t) return;
    const Vec2 world = t->getLocation();
    lastTouchPoint = convertToNodeSpace(world);
    if (step == kIdle) {
        // Bounding boxes are given in the parent's space, so the touch is converted for the layer
        // whose children are tested: basketLayer here, mainLayer for the can.
        const Vec2 p = basketLayer->convertToNodeSpace(world);
        for (int n = 1; n <= kSaplings; ++n) {
            engine::Sprite* s = basketSapling(n);
            // A planted sapling's place in the basket stays hidden, so the visibility test keeps
            // it from being taken twice.
            if (s->isVisible() && s->getBoundingBox().containsPoint(p)) {
                heldTouch = t->getId();
                pickSapling(n, p);
                return;
            }
        }
        const Vec2 q = mainLayer->convertToNodeSpace(world);
        // Until startWatering brings it in, the can waits at x -500, out of a finger's reach, so
        // no test of the stage is needed.
        if (can->getBoundingBox().containsPoint(q)) {
            heldTouch = t->getId();
            grabCan(q);
        }
    } else if (step == kPlucking) {
        pluck(world);
    }
}

void TomatoView::onTouchesMoved(const engine::TouchSet& touches) {
    engine::Touch* t = followed(touches);
    if (!t) return;
    const Vec2 world = t->getLocation();
    lastTouchPoint = convertToNodeSpace(world);
    // Read before moveCan shifts the can, so the water follows one move event behind. After a
    // release it stays at kNoWater until the can is taken again and moved.
    if (step == kCanHeld) waterPoint = can->convertToWorldSpace(spout->getPosition());
    // Values from 1 to kSaplings are the number of the sapling in hand, so kIdle and the other
    // named steps must lie outside that range.
    if (step >= 1 && step <= kSaplings) {
        const Vec2 p = basketLayer->convertToNodeSpace(world);
        dragSapling->setPosition(p.x, p.y + (isIphone5 ? kCarryLiftWide : kCarryLift));
        for (int n = 1; n <= kSaplings; ++n) {
            // The finger itself has to reach the marker, not the sapling lifted above it. Planting
            // happens on arrival, without waiting for the finger to let go.
            if (holeMarker(n)->isVisible() && holeMarker(n)->getBoundingBox().containsPoint(p)) {
                plantSapling(n);
                return;
            }
        }
    } else if (step == kCanHeld) {
        moveCan(mainLayer->convertToNodeSpace(world));
    }
}

void TomatoView::onTouchesEnded(const engine::TouchSet& touches) {
    engine::Touch* t = followed(touches);
    if (!t) return;
    lastTouchPoint = convertToNodeSpace(t->getLocation());
    heldTouch = -1;
    if (step >= 1 && step <= kSaplings)
        dropSapling();
    else if (step == kCanHeld)
        releaseCan();
}

// --- planting -----------------------------------------------------------------------------------

void TomatoView::pickSapling(int n, Vec2 p) {
    play("Tap button.mp3");
    unschedule(&TomatoView::Seed_Indication_Action);
    // The hand has done its job once a sapling is in the child's hand; it does not come back.
    hand->stopAllActions();
    // Stopping the actions also drops the Show that buildBasket set for 3 s. Hiding alone would
    // let the hand appear after all when a sapling is taken earlier.
    hand->setVisible(false);
    // The number is kept so that dropSapling knows which place in the basket to fly back to.
    step = n;
    basketSapling(n)->setVisible(false);
    dragSapling->setPosition(p.x, p.y + kPickLift);
    dragSapling->setVisible(true);
    // A hole that already shows its sapling gets no marker, and onTouchesMoved plants only at
    // visible markers, so a hole is filled once.
    for (int h = 1; h <= kSaplings; ++h) holeMarker(h)->setVisible(!plantedSapling(h)->isVisible());
    // The panel comes back in Set_Touch_On when the flight is over. Its handle can be empty, hence
    // the test.
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(false);
}

void TomatoView::plantSapling(int n) {
    step = kIdle;
    heldTouch = -1;
    // Touch stays off during the 0.2 s flight, so that no other sapling is taken while dragSapling
    // is still on its way; Set_Touch_On ends the lock.
    setTouchEnabled(false);
    for (engine::Sprite* m : holeMarkers) m->setVisible(false);
    dragSapling->runAction(engine::Sequence::create(engine::MoveTo::create(kFlight, plantedSapling(n)->getPosition()),
                                                    engine::Hide::create()));
    // Show has to come before the callback, because Set_Touch_On counts the visible planted
    // saplings. The other way round, the last one would be missed and watering would not begin.
    plantedSapling(n)->runAction(engine::Sequence::create(engine::DelayTime::create(kFlight), engine::Show::create(),
                                                          engine::CallFunc::create([this] { Set_Touch_On(); })));
    if (particles) {
        const Vec2 world = basketLayer->convertToWorldSpace(holeMarker(n)->getPosition());
        particles->ResetParticle(false, particles->convertToNodeSpace(world), kFlight);
    }
    // Holes 1, 3 and 5 bring a spoken line; 2 and 4 have only the burst.
    if (n % 2 == 1) play(eitherLine("WOW THAT'S PERFECT .mp3", "YOU GOING WONDERFUL .mp3"));
}

void TomatoView::dropSapling() {
    setTouchEnabled(false);
    for (engine::Sprite* m : holeMarkers) m->setVisible(false);
    // Looked up while step still holds the sapling's number; it becomes kIdle further down.
    engine::Sprite* home = basketSapling(step);
    home->runAction(engine::Sequence::create(engine::DelayTime::create(kFlight), engine::Show::create()));
    dragSapling->runAction(engine::Sequence::create(engine::MoveTo::create(kFlight, home->getPosition()), engine::Hide::create(),
                                                    engine::CallFunc::create([this] { Set_Touch_On(); })));
    step = kIdle;
    schedule(&TomatoView::Seed_Indication_Action, kHintEvery);
}

void TomatoView::Seed_Indication_Action(float) {
    const uint32_t a = pennyfield::randomValue() % kSaplings;
    // Drawn again until the two differ, which needs at least two saplings, or the loop would not
    // end.
    uint32_t b = pennyfield::randomValue() % kSaplings;
    while (b == a) b = pennyfield::randomValue() % kSaplings;
    for (uint32_t n : {a, b}) {
        basketSaplings[n]->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.9f), engine::DelayTime::create(0.01f),
                                                              engine::ScaleTo::create(0.3f, 1), engine::DelayTime::create(0.01f)));
    }
}

// Runs at the end of a planting and of a return to the basket alike, so it looks at all holes
// afresh: while one is empty the hints go on, otherwise the watering starts.
void TomatoView::Set_Touch_On() {
    setTouchEnabled(true);
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(true);
    bool allPlanted = true;
    for (engine::Sprite* s : plantedSaplings) allPlanted = allPlanted && s->isVisible();
    if (!allPlanted) {
        schedule(&TomatoView::Seed_Indication_Action, kHintEvery);
        return;
    }
    if (fieldLayer->getScale() == 0) startWatering();  // once: the field shows from then on
}

// --- watering -----------------------------------------------------------------------------------

void TomatoView::startWatering() {
    unschedule(&TomatoView::Seed_Indication_Action);
    for (engine::Node* child : basketLayer->getChildren()) child->runAction(engine::FadeOut::create(1));
    fieldLayer->setScale(1);
    for (engine::Node* child : fieldLayer->getChildren()) child->runAction(engine::FadeIn::create(1));
    // The loop above has also started a FadeIn on the wet soils. It is stopped here, since they
    // must begin invisible and gain opacity only through showWetness.
    for (engine::Sprite* wet : wetSoils) {
        wet->stopAllActions();
        wet->setOpacity(0);
    }
    can->runAction(engine::Sequence::create(engine::DelayTime::create(1),
                                            engine::EaseBackOut::create(engine::MoveTo::create(0.5f, at(kCanRest))),
                                            engine::CallFunc::create([this] { Clock_Sound_Start(); })));
    // pump makes the same journey as the can, with the same delay and duration, so both are in
    // place after 1 + 0.5 = 1.5 s.
    pump->runAction(engine::Sequence::create(engine::DelayTime::create(1),
                                             engine::EaseBackOut::create(engine::MoveTo::create(0.5f, at(kCanRest + kPumpFromCan)))));
    runAction(engine::Sequence::create(engine::DelayTime::create(1.2f),
                                       SoundAction::create("TIME TO WATER THE SAPLINGS .mp3", 2.2f)));
    // Interval 0 means every frame, from now until wateringDone and also while the can rests. So
    // waterHint counts the time before the can is first taken too.
    schedule(&TomatoView::intersect, 0);
}

void TomatoView::canPulse() {
    // Takes away a pulse that is already running, so that two never scale the can at once.
    can->stopActionByTag(kCanPulseTag);
    engine::Action* pulse = forever({engine::ScaleTo::create(0.3f, 0.9f), engine::DelayTime::create(0.01f),
                                     engine::ScaleTo::create(0.3f, 1), engine::DelayTime::create(0.01f)});
    pulse->setTag(kCanPulseTag);
    can->runAction(pulse);
}

// The can has come to rest: it pulses to be picked up; it pours once it is in the child's hand.
void TomatoView::Clock_Sound_Start() {
    canPulse();
    pump->stopSystem();
}

void TomatoView::Clock_Sound_Stop() {
    // An id of 0 means that no pour is playing; clearing it below makes a second call do nothing.
    if (pourSoundId) engine::AudioEngine::instance().stopEffect(pourSoundId);
    pourSoundId = 0;
}

void TomatoView::grabCan(Vec2 p) {
    // Ends the pulse, and also the arrival if the can is caught on its way in, which would
    // otherwise go on pulling it away from the finger.
    can->stopAllActions();
    // The can stays where it is: the point the finger took it by stays under the finger.
    grabOffset = can->getPosition() - p;
    pump->setPosition(can->getPosition() + kPumpFromCan);
    pump->resetSystem();
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(false);
    step = kCanHeld;
    play("Tap button.mp3");
    // The old loop has to end before its id is overwritten, or nothing here could stop it later.
    Clock_Sound_Stop();
    pourSoundId = play(kPourSound, true);
    for (int n = 1; n <= kSaplings; ++n) spotMarker(n)->setVisible(wetness[size_t(n - 1)] < 255);
}

void TomatoView::moveCan(Vec2 p) {
    // A can at (110, 384) taken at (150, 250) gives grabOffset (-40, 134). With the finger at
    // (560, 320) it hangs at (520, 454); with the finger at (560, 150), not above 200, only x is
    // set and y stays at 454.
    if (p.y > kHeldCanLowest) can->setPositionY(p.y + grabOffset.y);
    can->setPositionX(p.x + grabOffset.x);
    pump->setPosition(can->getPosition() + kPumpFromCan);
}

void TomatoView::releaseCan() {
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(true);
    step = kIdle;
    if (!watering) {
        can->stopAllActions();
        canPulse();
    }
    can->setPosition(at(kCanRest));
    pump->setPosition(at(kCanRest + kPumpFromCan));
    // The resting can pours nothing: no sound, no water, no water falling on a spot.
    Clock_Sound_Stop();
    pump->stopSystem();
    // intersect goes on running while the can rests, so the last water point, if left over a spot,
    // would keep filling it.
    waterPoint = kNoWater;
    for (int n = 1; n <= kSaplings; ++n) spotMarker(n)->setVisible(false);
}

// The first spot whose marker the water touches gains a step and has its soils redrawn; then
// waterHint gets the idle time, and wateringDone follows once all wetness values are 255.
void TomatoView::intersect(float dt) {
    const engine::Rect water(waterPoint.x - kWaterLeft, waterPoint.y - kWaterLeft, kWaterSize, kWaterSize);
    bool progress = false;
    for (int n = 1; n <= kSaplings; ++n) {
        // The marker's box is used whether the marker is shown or not, so a spot goes on catching
        // water after its marker is hidden below.
        if (!spotMarker(n)->getWorldBoundingBox().intersectsRect(water)) {
            watering = 0;
            // Held, the can shows where water is still wanted.
            spotMarker(n)->setVisible(step == kCanHeld && wetness[size_t(n - 1)] < 255);
            continue;
        }
        watering = 1;
        spotMarker(n)->setVisible(false);
        int& wet = wetness[size_t(n - 1)];
        // The last step, from 252 to 255, has a branch of its own, so the burst and the praise
        // come once for each spot. A spot already at 255 takes neither branch.
        if (wet <= kWetLast) {
            wet += kWetStep;
            progress = true;
        } else if (wet != 255) {
            wet = 255;
            progress = true;
            burstAt(spotMarker(n));
            watering = 0;
            canPulse();
            play(n % 2 == 1 ? "AWESOME .mp3" : "WONDERFUL .mp3");
        }
        showWetness(n);
        break;  // the first spot under the water is the only one this frame
    }
    // -1 stands for a frame with progress and sends the hand away; otherwise the frame's time is
    // added. Water on a finished spot brings no progress and counts as idle.
    waterHint(progress ? -1 : dt);
    for (int w : wetness)
        if (w != 255) return;
    wateringDone();
}

void TomatoView::showWetness(int n) {
    const int wet = wetness[size_t(n - 1)];
    // At wet 126 the wet soil shows int(126 * 0.55) = 69 and the dry one 186. At 252 they stand at
    // 138 and 117, and the last drop takes them to 255 and 0.
    const auto shown = uint8_t(wet == 255 ? 255 : int(float(wet) * kWetShown));
    wetSoil(n)->setOpacity(shown);
    drySoil(n)->setOpacity(uint8_t(255 - shown));
}

// After kWaterHintAfter seconds without a drop on an unfinished spot, the hand points at the spot
// still wanted (the one begun first, else the first dry one); a drop sends it away again.
void TomatoView::waterHint(float idle) {
    if (idle < 0) {
        waterIdle = 0;
        if (handOnSpot) {
            hand->stopAllActions();
            hand->setVisible(false);
            handOnSpot = 0;
        }
        return;
    }
    waterIdle += idle;
    if (waterIdle < kWaterHintAfter) return;
    int wanted = 0;
    for (int n = kSaplings; n >= 1; --n) {
        const int wet = wetness[size_t(n - 1)];
        // The loop counts down and a begun spot replaces an earlier pick, so the lowest-numbered
        // begun one wins: with wetness 0, 30, 0, 60, 0 the pick goes 5, 4, 2. With none begun, the
        // first dry spot met on the way down stays.
        if (wet < 255 && (wanted == 0 || wet > 0)) wanted = n;
    }
    // After the 4 s this point is reached on each idle frame. An unchanged pick has to return
    // here, or the swing would start anew every frame.
    if (wanted == 0 || wanted == handOnSpot) return;
    handOnSpot = wanted;
    engine::Node* marker = spotMarker(wanted);
    // The marker is a child of fieldLayer and the hand a child of the screen, so the place goes
    // through world space.
    const Vec2 tip = convertToNodeSpace(marker->getParent()->convertToWorldSpace(marker->getPosition()));
    hand->stopAllActions();
    hand->setPosition(tip + kHandFromFingertip);
    hand->setVisible(true);
    hand->runAction(forever({engine::MoveBy::create(kHandSwingTime, at(-kHandSwing, 0)),
                             engine::MoveBy::create(kHandSwingTime, at(kHandSwing, 0))}));
}

void TomatoView::wateringDone() {
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(true);
    Clock_Sound_Stop();
    // The finger may still be down on the can. No touch handler acts on this step, and heldTouch
    // is freed, so its remaining moves and its release change nothing.
    step = kWateringDone;
    heldTouch = -1;
    can->stopAllActions();
    // The can leaves sideways at its present height; only x comes from kCanAway.
    can->runAction(engine::MoveTo::create(0.5f, {at(kCanAway).x, can->getPositionY()}));
    pump->stopSystem();
    waterHint(-1);
    unschedule(&TomatoView::intersect);
    scheduleOnce(&TomatoView::Start_Third_Step, 0.5f);
}

// --- growing ------------------------------------------------------------------------------------

void TomatoView::Start_Third_Step(float) {
    for (engine::Node* child : fieldLayer->getChildren()) child->runAction(engine::FadeOut::create(1));
    plantLayer->setScale(1);
    for (engine::Node* child : plantLayer->getChildren()) child->runAction(engine::FadeIn::create(1));
    for (auto& row : leaves)
        for (engine::Sprite* leaf : row) leaf->runAction(engine::FadeIn::create(1));

    // The clock is in place after 1 + 0.5 = 1.5 s, shortly before the day count starts at 1.7 s.
    // MoveBy undoes the shift of kClockSlide given in buildPlants.
    clock_->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::MoveBy::create(0.5f, at(kClockSlide, 0)),
                                               engine::Animate::create(kClockFrames, 0.2f, false, engine::kRepeatForever)));
    schedule(&TomatoView::ChangeDate, 0.6f, engine::kRepeatForever, 1.7f);

    engine::Action* growSounds = engine::Sequence::create(
        engine::DelayTime::create(kGrowWait), engine::Repeat::create(SoundAction::create("Page turn.mp3", 1.2f), 12),
        engine::DelayTime::create(kGrowWait), SoundAction::create("HEY THAY GROWING SO WELL .mp3", 2.5f),
        engine::DelayTime::create(kGrowWait), SoundAction::create("plant grow.mp3", 0.65f));
    growSounds->setTag(kGrowSoundsTag);
    runAction(growSounds);

    for (engine::Sprite* branch : branches)
        branch->runAction(engine::Sequence::create(engine::DelayTime::create(kGrowWait), engine::ScaleTo::create(kGrowTime, 1)));
    for (auto& row : leaves) {
        for (engine::Sprite* leaf : row) {
            leaf->runAction(engine::Sequence::create(engine::DelayTime::create(kGrowWait), engine::ScaleTo::create(kGrowTime, 1)));
            std::vector<engine::FiniteTimeAction*> wiggle{engine::DelayTime::create(kGrowWait)};
            // RotateBy is relative, and three turns of -10 alternate with three of +10. A leaf set
            // at -75 swings between -85 and -75 and ends where it began.
            for (int k = 0; k < 6; ++k) wiggle.push_back(engine::RotateBy::create(kWiggleTime, k % 2 ? kWiggle : -kWiggle));
            leaf->runAction(engine::Sequence::create(wiggle));
        }
    }
    schedule(&TomatoView::Show_Tomato, kTomatoEvery, engine::kRepeatForever, kFirstTomato);
}

void TomatoView::ChangeDate(float) {
    // The days run from 1 to 31: at 31 the count is over 30, goes back to 0 and becomes 1 below.
    if (dayCount > 30) dayCount = 0;
    ++dayCount;
    dayLabel_->setString(std::to_string(dayCount));
}

void TomatoView::Show_Tomato(float) {
    if (tomatoesShown >= kTomatoes) return;
    // Counted up before use, because tomato takes numbers from 1.
    ++tomatoesShown;
    tomato(tomatoesShown)->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 1)));
    play("fruit grow.mp3");
    if (tomatoesShown == kManyTomatoes) play("AW SO MANY TOMATOES .mp3");
    if (tomatoesShown == kTomatoes) {
        play("TIME TO PLUCK THE TOMATOES .mp3");
        // Ends the endless picture loop. The clock then stands still for 1.3 s and hides as
        // Zoom_Layer is due.
        clock_->stopAllActions();
        clock_->runAction(engine::Sequence::create(engine::DelayTime::create(kAfterLastTomato), engine::Hide::create()));
        scheduleOnce(&TomatoView::Zoom_Layer, kAfterLastTomato);
        unschedule(&TomatoView::Show_Tomato);
    }
}

// --- plucking -----------------------------------------------------------------------------------

void TomatoView::Zoom_Layer(float) {
    // The growing is over: its page turns and lines end here (the one playing stops with them).
    stopActionByTag(kGrowSoundsTag);
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(true);
    // Scaling works about the anchor, so it is set before the zoom; at 0.6 and 0.1 the view closes
    // in on a point right of the middle and low down.
    mainLayer->setAnchorPoint(kZoomAnchor);
    mainLayer->runAction(engine::ScaleTo::create(kZoomTime, kZoom));
    for (int n = kPluckable + 1; n <= kTomatoes; ++n)
        tomato(n)->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.2f, 0)));
    schedule(&TomatoView::Tomato_Indication_Action, kHintEvery, engine::kRepeatForever, 1.2f);
    // During the growing a touch did nothing, as kWateringDone matches no branch of the handlers.
    // From here onTouchesBegan passes touches to pluck.
    step = kPlucking;
}

void TomatoView::Tomato_Indication_Action(float) {
    // The remainder runs from 0 to kPluckable - 1, so 1 is added to get a tomato's number.
    engine::Sprite* t = tomato(int(pennyfield::randomValue() % kPluckable) + 1);
    t->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0.95f), engine::DelayTime::create(0.01f),
                                          engine::ScaleTo::create(0.3f, 1)));
}

void TomatoView::pluck(Vec2 world) {
    // The conversion takes the 1.4 zoom of mainLayer into account, so the point can be compared
    // with the tomatoes' boxes.
    const Vec2 p = plantLayer->convertToNodeSpace(world);
    for (int n = 1; n <= kPluckable; ++n) {
        engine::Sprite* t = tomato(n);
        // Being hidden is what marks a tomato as plucked, both here and in the count below, so a
        // second tap on its place finds nothing.
        if (!t->isVisible() || !t->getBoundingBox().containsPoint(p)) continue;
        t->setVisible(false);
        if (particles) particles->ResetParticle(false, particles->convertToNodeSpace(world), 0);
        if (n % 2 == 1) {
            // Has to come before the two sounds that follow, which it would otherwise cut off. It
            // also ends an earlier line that is still being spoken.
            engine::AudioEngine::instance().stopAllEffects();
            play(eitherLine("WONDERFUL .mp3", "HEY THAT'S AWESOME .mp3"));
        }
        play("fruit tap.mp3");
        bool allPlucked = true;
        for (int k = 1; k <= kPluckable; ++k) allPlucked = allPlucked && !tomato(k)->isVisible();
        if (allPlucked) {
            if (particles) particles->ResetParticle(true, at(kCentre), 0.2f);
            // The line starts after 2 s and has 4 s to play, so the completion screen opens 6 s
            // after the last tomato. Touch is off in the meantime.
            runAction(engine::Sequence::create(engine::DelayTime::create(2),
                                               SoundAction::create("YOU COLLECTED SO MANY FRESH TOMATOES .mp3", 4),
                                               engine::CallFunc::create([this] { Navigate_To_Level(); })));
            setTouchEnabled(false);
        }
        return;
    }
}

void TomatoView::Navigate_To_Level() { engine::Director::instance().replaceScene(CompleteScreen::scene()); }

// --- leaving ------------------------------------------------------------------------------------

void TomatoView::onKeyBack() { backKeyToMapHidingPromotion(); }

void TomatoView::onExitTransitionDidStart() {
    GameScreen<TomatoView>::onExitTransitionDidStart();
    // The pour loops in the audio engine and was not started by an action, so stopping this
    // layer's actions and timers would not silence it.
    Clock_Sound_Stop();
    setTouchEnabled(false);
    // Flights, the can's arrival, the hints, the clock and the tomatoes would otherwise go on
    // firing (and playing) during the fade to the next screen.
    cleanup();
}

// Its row: the tomato bed, right of the hen house.
PENNYFIELD_ACTIVITY(TomatoView, {.viewNo = TomatoView::kViewNo,
                                 .station = {.image = "LEVEL_SCREEN_sand.png",
                                             .pos = {749, 147},
                                             .hitArea = {636, -3, 323, 300},
                                             .drawnAfter = activities::MapScenery::Paddock},
                                 .nextArrowShifted = true,
                                 .panelName = "setting"});
