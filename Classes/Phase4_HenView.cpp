#include "Phase4_HenView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "CompleteScreen.h"
#include "MultiLanguage.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/director/FocusManager.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/TransitionRadial.h"

namespace {

using engine::Vec2;
using screen::at;
using screen::factorMean;
using screen::factorX;
using screen::factorY;

// Far above the other z values used in this screen, which end at 21 for the thinking bubble.
constexpr int kPanelZ = 10000;
constexpr float kBeltStep = 0.1f;  // the belt moves in steps of this many seconds

// The yard.
constexpr Vec2 kStair{933, 508};
constexpr Vec2 kSacks[2] = {{789, 559}, {156, 558}};
constexpr Vec2 kGrass{475, 574};
// Index 0 is the rightmost hen: x is 911 - 200 * i, which puts index 4 at 111. The rows of kIdles
// follow the same order.
constexpr Vec2 kHenPlaces[Phase4_HenView::kHens] = {{911, 469}, {711, 469}, {511, 469}, {311, 469}, {111, 469}};
constexpr float kHenScale = 0.3f;
constexpr float kHenTimeScale = 0.5f;
constexpr const char* kHenRest = "Ideal_EB";

// The belt.
constexpr Vec2 kBeltBacking{512, 344};
constexpr float kBeltBackingWiden = 1.2f;
constexpr Vec2 kWheelPlaces[Phase4_HenView::kWheels] = {{100, 102}, {270, 102}, {430, 102},
                                                          {610, 102}, {780, 102}, {930, 102}};
// Design units, multiplied by the screen factors where they are used. The strips' left edges start
// at -200, 1720 and 3640. A strip is moved once its left edge is below -2500, when its right edge,
// at -580, has long left the view.
constexpr float kFirstStripX = -200, kStripY = 345, kStripLength = 1920, kStripRecycleX = -2500;
// A food starts right of the view at a height between 200 and 500. The fed height of 2000 lies far
// above the screen, where no finger can reach the food again.
constexpr float kFoodStartX = 1300, kFoodLowestY = 200, kFoodRise = 300, kFoodGoneX = -600, kFedY = 2000;

// The progress bar, signs, popup, board and bubble.
constexpr Vec2 kBarBack{412, 720};
constexpr float kBarY = 719, kBarXWide = 435, kBarX = 439;
constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kBoard{512, 584};
constexpr Vec2 kBoardPlaying{212, 720};
constexpr float kBoardPlayingScale = 0.3f;
constexpr float kBoardElasticPeriod = 4.0f;
constexpr Vec2 kBubbleStart{48, 710};
constexpr float kBubbleXs[5] = {48, 248, 448, 648, 848};
constexpr float kBubbleY = 710;
constexpr Vec2 kNextArrow{865, 711};
const engine::Color3B kBarFed{5, 255, 5};
const engine::Color3B kBarPlain{255, 255, 255};
constexpr int kBarProgressAction = 41, kBarTintAction = 42;  // action tags, so a new tap restarts them

// The hint: a piece of belt with a finger on the grain bowl between two things hens leave alone.
struct HintPart {
    const char* image;
    Vec2 pos;
};
constexpr HintPart kHintFoods[] = {{"HenView_food6.png", {512, 345}}, {"HenView_food6.png", {512, 345}},
                                   {"HenView_food2.png", {212, 445}}, {"HenView_food3.png", {812, 245}}};
constexpr Vec2 kHintHand{512, 345};

// What each hen plays when its idle timer draws v = 1..7, with the cluck that goes with it.
struct Idle {
    const char* animation;
    const char* sound = nullptr;
};
// Each row has one entry with a cluck, so a hen sounds about once in seven draws. An animation
// listed twice in a row comes up twice as often.
constexpr Idle kIdles[Phase4_HenView::kHens][7] = {
    {{"Happy", "rooster 1.mp3"}, {"Sad"}, {"Laugh"}, {"Happy_EB"}, {"Ideal_EB"}, {"Head_Down_EB"}, {"Head_Down"}},
    {{"Happy_EB", "rooster 2.mp3"}, {"Ideal"}, {"Sad_EB"}, {"Laugh"}, {"Ideal"}, {"Head_Down_EB"}, {"Head_Down"}},
    {{"Ideal_EB"}, {"Happy", "rooster 3.mp3"}, {"Happy_EB"}, {"Happy"}, {"Laugh"}, {"Head_Down_EB"}, {"Head_Down"}},
    {{"Laugh"}, {"Happy_EB", "rooster 4.mp3"}, {"Ideal_EB"}, {"Sad"}, {"Happy_EB"}, {"Head_Down_EB"}, {"Head_Down"}},
    {{"Sad_EB"}, {"Laugh"}, {"Happy"}, {"Sad_EB"}, {"Happy", "rooster 5.mp3"}, {"Head_Down_EB"}, {"Head_Down"}},
};

// The praise and the gentle no's: v = 1..3 picks a line, 4..6 stay silent.
constexpr const char* kRightLines[3] = {"LOVELY .mp3", "THAT'S PERFECT .mp3", "VERY GOOD .mp3"};
constexpr const char* kWrongLines[3] = {"NO THAT'S INCORRECT .mp3", "A AA TRY AGAIN.mp3", "YOU ARE WRONG Y DEAR .mp3"};
// Returns null about half the time, so the caller has to accept having no line. A draw of 14 gives
// v = 3 and the third line; a draw of 16 gives v = 5 and null.
const char* lineFor(const char* const (&lines)[3]) {
    const uint32_t v = pennyfield::randomValue() % 6 + 1;
    return v <= 3 ? lines[v - 1] : nullptr;
}

// A picture's own size, or the size the food pictures are drawn at when it could not be loaded,
// so that a missing food still takes its taps and the level can be finished.
constexpr engine::Size kFoodTapArea{110, 110};

// Passes the position through at() but leaves the scale alone; callers set that themselves on the
// returned sprite.
engine::Sprite* addSprite(engine::Node* parent, const char* image, Vec2 pos, int z = 0) {
    auto* s = engine::Sprite::create(image);
    s->setPosition(at(pos));
    parent->addChild(s, z);
    return s;
}

// Every 0.1 s, forever.
engine::Action* everyBeltStep(engine::FiniteTimeAction* step) { return engine::RepeatForever::create(step); }

// Divides a 32-bit draw by 2 to the power 32, so 2147483648 gives 0.5. Narrowing to float can
// round the very highest draws up to 1, so count 1 as a possible result.
float unitRandom() { return float(double(pennyfield::randomValue()) / 4294967296.0); }

}  // namespace

// Every level other than 1 and 2 gets the fastest speed. A step takes 0.1 s, so the belt covers
// 200, 300 or 400 points a second, and a food needs 6.5 s at level 1 but only 3.25 s at level 3 to
// go from x 1300 to 0.
int Phase4_HenView::beltSpeedOf(int level) { return level == 1 ? 20 : level == 2 ? 30 : 40; }
// Together with the speed this sets the gap between foods: 200 * 2.0 = 400 points at level 1, 300
// * 1.7 = 510 at level 2 and 400 * 1.4 = 560 at level 3.
float Phase4_HenView::foodIntervalOf(int level) { return level == 1 ? 2.0f : level == 2 ? 1.7f : 1.4f; }

bool Phase4_HenView::init() {
    if (!XTLayer::init()) return false;
    openActivityScreen(kViewNo, true);
    // The map and the panel open the yard at level 1; a round counter left anywhere else by another
    // path starts it there too, so the three levels always end in the celebration.
    if (LevelNo < 1 || LevelNo > 3) LevelNo = 1;

    beltSpeed = beltSpeedOf(LevelNo);
    firstFoodTag = nextFoodTag = 1;
    for (size_t i = 0; i < bubblePoints.size(); ++i) bubblePoints[i] = {kBubbleXs[i], kBubbleY};
    particleLayer = ParticleSetup::create();

    const float sx = factorX(), sy = factorY();
    background = addSprite(this, isIphone5 ? "HenView_bg_iphone.png" : "HenView_bg_ipad.png", kCentre);
    if (!isIphone5) background->setScale(sx, sy);
    CreateHen();
    buildBelt();
    buildProgress();
    buildSignsAndBoard();
    buildHint();
    thinkingBubble = addSprite(this, "HenView_thinking_bubble.png", kBubbleStart, 21);
    thinkingBubble->setOpacity(0);
    thinkingBubble->setScale(factorMean());
    if (particleLayer) addChild(particleLayer, 20);

    scheduleIdleTimers();

    // Scale timers, the panel with its buttons hidden, the wide-phone shift and the home button.
    finishActivityScreen(kViewNo, kPanelZ);
    // The arrow keeps clear of the progress bar.
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get())
        if (panel->nextMenu) panel->nextMenu->setPosition(kNextArrow.x + I5_Width, kNextArrow.y);
    engine::AudioEngine::instance().playEffect("LET'S FEED THE HEN .mp3");
    return true;
}

// --- building the yard -------------------------------------------------------------------------

void Phase4_HenView::CreateHen() {
    const float sx = factorX(), sy = factorY();
    stair = addSprite(this, "HenView_stair.png", kStair);
    stair->setScale(sx, sy);
    for (size_t i = 0; i < sacks_.size(); ++i) {
        sacks_[i] = addSprite(this, "HenView_sack.png", kSacks[i]);
        sacks_[i]->setScale(sx, sy);
    }
    grass = addSprite(this, "HenView_grass.png", kGrass);
    grass->setScale(sx, sy);
    for (int i = 0; i < kHens; ++i) {
        auto* hen = engine::SkeletonAnimation::createWithFile("Hen_Exp.json", "Hen_Exp.atlas", 1.0f);
        hen->setScale(factorMean() * kHenScale);
        hen->setPosition(at(kHenPlaces[i]));
        hen->setToSetupPose();
        hen->setTimeScale(kHenTimeScale);
        // The rest pose loops on track 0, the same track that idleOf adds to, so it fills the time
        // until the first idle animation.
        hen->setAnimation(0, kHenRest, true);
        addChild(hen);
        hens_[i] = hen;
    }
}

void Phase4_HenView::buildBelt() {
    const float sx = factorX(), sy = factorY(), s = factorMean();
    beltLayer = engine::Layer::create();
    addChild(beltLayer);
    beltBacking = addSprite(beltLayer, "HenView_roler_belt_bg.png", kBeltBacking);
    beltBacking->setScale(sx * kBeltBackingWiden, sy);
    for (int i = 0; i < kWheels; ++i) {
        wheels_[i] = addSprite(beltLayer, "HenView_wheel.png", kWheelPlaces[i]);
        wheels_[i]->setScale(s);
    }
    float x = kFirstStripX * sx;
    for (int i = 0; i < kStrips; ++i) {
        auto* strip = engine::Sprite::create("HenView_roler_belt.png");
        // With the anchor on the left edge, a strip's x is where it begins. The spacing here and
        // the recycling in SetBackground both count on that.
        strip->setAnchorPoint({0, 0.5f});
        strip->setPosition(x, kStripY * sy);
        strip->setScale(sx, sy);
        // The strips hang on this screen and not on beltLayer. The foods do too, so both move in
        // the same coordinates.
        addChild(strip);
        strips_[i] = strip;
        x += kStripLength * sx;
    }
}

void Phase4_HenView::buildProgress() {
    const float s = factorMean();
    progressLayer = engine::Layer::create();
    addChild(progressLayer);
    barBack = addSprite(progressLayer, "HenView_progess_back.png", kBarBack);
    barBack->setScale(s);
    progressBar = engine::ProgressTimer::create(engine::Sprite::create("HenView_progess_front.png"));
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at the left and a change rate in x only make the bar fill from left to right.
    progressBar->setMidpoint({0, 0});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setPercentage(0);
    progressBar->setPosition(at(isIphone5 ? kBarXWide : kBarX, kBarY));
    progressBar->setScale(s);
    progressLayer->addChild(progressBar);
}

void Phase4_HenView::buildSignsAndBoard() {
    const float sx = factorX(), sy = factorY();
    // Walks over the addresses of the two fields, so one body fills both pointers and picks the
    // picture by comparing addresses.
    for (auto** sign : {&rightSign, &wrongSign}) {
        *sign = addSprite(this, sign == &rightSign ? "HenView_right.png" : "HenView_wrong.png", kCentre, 1);
        (*sign)->setOpacity(0);
        (*sign)->setScale(sx, sy);
    }
    startPopup = addSprite(this, "Complete_PopupBg.png", kCentre, 10);
    startPopup->setScale(sx * 1.2f, sy);

    levelBoard = addSprite(this, "HenView_level_board.png", kBoard, 20);
    levelBoard->setScale(factorMean());
    // snprintf cuts a translated word that is too long for the buffer instead of writing past its
    // end.
    char text[160];
    std::snprintf(text, sizeof text, "%s %d", QelMultiLanguageString("level"), LevelNo);
    levelLabel = engine::Label::createWithTTF(text, "MagicSchoolTwo", 80);
    levelLabel->setTextColor({0, 0, 0, 255});
    // The label is a child of the board, so it is centred in the board's own unscaled size and
    // then shrinks and travels with the board in StartGame.
    const engine::Size board = levelBoard->getContentSize();
    levelLabel->setPosition(board.width / 2, board.height / 2);
    levelBoard->addChild(levelLabel);
}

void Phase4_HenView::buildHint() {
    const float s = factorMean();
    hintLayer = engine::Layer::create();
    addChild(hintLayer, 11);
    // Keyboard and switch play: the first press anywhere starts the belt, as a first touch does.
    engine::focus().add(hintLayer, {.group = engine::kPlayGroup,
                                    .available = [this] { return gameStarted == 0 && isTouchEnabled(); }});
    auto* belt = addSprite(hintLayer, "HenView_roler_belt.png", kHintHand, 10);
    belt->setScale(factorX(), factorY());
    for (const HintPart& part : kHintFoods) addSprite(hintLayer, part.image, part.pos, 10)->setScale(s);
    auto* hand = addSprite(hintLayer, "Common_Hand_Indication.png", kHintHand, 10);
    hand->setAnchorPoint({0, 1});
    hand->setScale(s);
    // The finger taps the grain bowl again and again until the child does.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.4f), engine::MoveBy::create(0.25f, Vec2(12 * factorX(), 18 * factorY())),
        engine::MoveBy::create(0.25f, Vec2(-12 * factorX(), -18 * factorY())))));
}

// --- the hens' idle life ------------------------------------------------------------------------

void Phase4_HenView::scheduleIdleTimers() {
    using Timer = void (Phase4_HenView::*)(float);
    // The order here only decides which timer gets which random draws; the hen's index is fixed
    // inside each method.
    const Timer timers[kHens] = {&Phase4_HenView::IdelAnimation, &Phase4_HenView::IdelAnimation4,
                                 &Phase4_HenView::IdelAnimation1, &Phase4_HenView::IdelAnimation2,
                                 &Phase4_HenView::IdelAnimation3};
    for (Timer t : timers) {
        const uint32_t a = pennyfield::randomValue(), b = pennyfield::randomValue();
        // Each hen gets its own interval of 3.0 to 4.5 s and its own delay of up to 0.5 s, so the
        // five do not move in step. A draw in the middle of the range gives 3.75 s.
        const float interval = float(3.0 + 1.5 * double(a) / 4294967295.0);
        const float delay = float(0.5 * double(b) / 4294967295.0);
        schedule(t, interval, engine::kRepeatForever, delay);
    }
}

// The index is not checked here; the five timer methods pass 0 to 4.
void Phase4_HenView::idleOf(int hen) {
    const Idle& idle = kIdles[hen][pennyfield::randomValue() % 7];
    // Added behind what is already on the track instead of replacing it, so a hen does not break
    // off in the middle of a movement.
    hens_[hen]->addAnimation(0, idle.animation, false, 0);
    if (idle.sound) engine::AudioEngine::instance().playEffect(idle.sound);
}

// A scheduled method receives only a float, so each hen needs a method of its own to supply its
// index.
void Phase4_HenView::IdelAnimation(float) { idleOf(0); }
void Phase4_HenView::IdelAnimation1(float) { idleOf(1); }
void Phase4_HenView::IdelAnimation2(float) { idleOf(2); }
void Phase4_HenView::IdelAnimation3(float) { idleOf(3); }
void Phase4_HenView::IdelAnimation4(float) { idleOf(4); }

// --- the belt running -----------------------------------------------------------------------------

// A child with one switch or two needs time to take a food: when the highlight comes to one the
// belt, its foods and the timer that brings the next food stand still for the scanning time (with
// one switch, as long as the highlight rests there), then run on.
void Phase4_HenView::holdBelt(bool hold) {
    const engine::AccessMode mode = engine::focus().getMode();
    hold = hold && (mode == engine::AccessMode::Switch1 || mode == engine::AccessMode::Switch2);
    if (hold == beltHeld || !isRunning()) return;
    beltHeld = hold;
    auto each = [hold](engine::Node* n) {
        if (!n) return;
        if (hold) n->pause();
        else n->resume();
    };
    each(this);
    for (engine::Sprite* w : wheels_) each(w);
    for (engine::Sprite* s : strips_) each(s);
    for (int t = firstFoodTag; t < nextFoodTag; ++t) each(food(t));
    // The belt layer is not held: it keeps the time.
    if (hold) beltLayer->scheduleOnce([this](float) { holdBelt(false); }, engine::focus().getScanSeconds(), "hold");
    else beltLayer->unschedule("hold");
}

void Phase4_HenView::StartGame(float) {
    engine::AudioEngine::instance().playEffect("Roller belt.mp3");
    startPopup->runAction(engine::FadeOut::create(0.5f));
    // The move and the scaling run side by side as two actions, so the board shrinks while it
    // slides to the top.
    levelBoard->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(0.5f, at(kBoardPlaying)), kBoardElasticPeriod));
    levelBoard->runAction(
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, factorMean() * kBoardPlayingScale), kBoardElasticPeriod));
    // At level 1 a wheel turns 20 degrees per 0.1 s, which is a full turn in 1.8 s.
    for (engine::Sprite* w : wheels_) w->runAction(everyBeltStep(engine::RotateBy::create(kBeltStep, float(-beltSpeed))));
    for (engine::Sprite* s : strips_)
        s->runAction(everyBeltStep(engine::MoveBy::create(kBeltStep, Vec2(-beltSpeed * factorX(), 0))));
    // An interval of 0 means every frame, so strips are moved round and foods cleared as soon as
    // they pass their limits.
    schedule(&Phase4_HenView::SetBackground, 0);
    schedule(&Phase4_HenView::SetObject, foodIntervalOf(LevelNo));
    schedule(&Phase4_HenView::SetPopup, 5.0f);
}

void Phase4_HenView::SetObject(float) {
    const int k = int(pennyfield::randomValue() % kFoodKinds);
    auto* food = engine::Sprite::create("HenView_food" + std::to_string(k + 1) + ".png");
    if (food->getContentSize().width <= 0 || food->getContentSize().height <= 0) food->setContentSize(kFoodTapArea);
    food->setScale(factorMean());
    food->setPosition(kFoodStartX * factorX(), (kFoodLowestY + kFoodRise * unitRandom()) * factorY());
    addChild(food, 0, nextFoodTag);
    // Keyboard and switch play: the foods oldest first (the next to leave first); with a switch the
    // belt stands still while the highlight is on a food.
    engine::focus().add(food, {.group = kFoodGroup + nextFoodTag,
                               .available = [this] { return gameStarted != 0 && isTouchEnabled(); },
                               .keepsMoving = true,
                               .onFocus = [this](bool on) { holdBelt(on); }});
    ++nextFoodTag;
    food->runAction(everyBeltStep(engine::MoveBy::create(kBeltStep, Vec2(-beltSpeed * factorX(), 0))));
    if (k >= 3) food->setVertexZ(kHenFood);
}

void Phase4_HenView::SetBackground(float) {
    const float sx = factorX();
    for (int i = 0; i < kStrips; ++i) {
        engine::Sprite* s = strips_[i];
        // The neighbour to the left in the ring; for strip 0 that is the last one. When strip 0
        // passes -2500 the others stand at about -580 and 1340, so it goes to 1340 + 1920 = 3260.
        // Measuring from the neighbour keeps the seam closed however far the strip has overshot.
        engine::Sprite* before = strips_[(i + kStrips - 1) % kStrips];
        if (s->getPositionX() < kStripRecycleX * sx)
            s->setPosition(before->getPositionX() + kStripLength * sx, kStripY * factorY());
    }
    // Looking at the lowest tag is enough: foods share one start x and one speed, so they leave in
    // order of age. Fed foods ride along and are removed here as well. firstFoodTag has to advance
    // with each removal, or the check would stay on a tag that no longer has a food.
    if (engine::Sprite* oldest = food(firstFoodTag); oldest && oldest->getPositionX() < kFoodGoneX) {
        removeChild(oldest, true);
        ++firstFoodTag;
    }
}

void Phase4_HenView::SetPopup(float) {
    thinkingBubble->setPosition(clearOfButtons(bubblePoints[pennyfield::randomValue() % bubblePoints.size()]));
    thinkingBubble->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(3.0f),
                                                       engine::FadeOut::create(0.5f)));
}

// The bubble's places along the top row lie over the home button, the progress bar and the next
// arrow: it goes to the free place of that row nearest to the one drawn (lower down when the row
// has none), whole on the screen, so it never hides what the child watches or touches.
Vec2 Phase4_HenView::clearOfButtons(Vec2 place) const {
    const engine::Size screen = engine::Director::instance().getWinSize();
    const engine::Size size = thinkingBubble->getWorldBoundingBox().size;
    std::vector<engine::Rect> keepClear;
    if (barBack) keepClear.push_back(barBack->getWorldBoundingBox());
    std::function<void(engine::Node*)> buttons = [&](engine::Node* n) {
        if (!n->isVisible()) return;
        if (auto* item = dynamic_cast<engine::MenuItem*>(n); item && item->isEnabled())
            keepClear.push_back(item->getWorldBoundingBox());
        for (engine::Node* c : n->getChildren()) buttons(c);
    };
    buttons(const_cast<Phase4_HenView*>(this));
    auto clear = [&](Vec2 c) {
        const engine::Rect box(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
        if (box.getMinX() < 0 || box.getMaxX() > screen.width || box.getMinY() < 0 || box.getMaxY() > screen.height)
            return false;
        return std::none_of(keepClear.begin(), keepClear.end(), [&](const engine::Rect& r) { return r.intersectsRect(box); });
    };
    const Vec2 wanted = convertToWorldSpace(place);
    for (float y = std::min(wanted.y, screen.height - size.height / 2); y > screen.height / 2; y -= 8) {
        float best = -1, bestDistance = 1e9f;
        for (float x = size.width / 2; x <= screen.width - size.width / 2; x += 4)
            if (std::abs(x - wanted.x) < bestDistance && clear({x, y})) best = x, bestDistance = std::abs(x - wanted.x);
        if (best >= 0) return convertToNodeSpace(Vec2(best, y));
    }
    return place;
}

engine::Sprite* Phase4_HenView::food(int tag) const {
    // Refuses numbers outside the live range before the child lookup, so a tag already cleared or
    // not yet given out yields null.
    if (tag < firstFoodTag || tag >= nextFoodTag) return nullptr;
    return dynamic_cast<engine::Sprite*>(getChildByTag(tag));
}

// --- touches -------------------------------------------------------------------------------------

void Phase4_HenView::xtTouchesBegan(const engine::TouchSet& touches) {
    auto all = xtAllTouchextromSet(touches);
    if (all.empty()) return;
    if (gameStarted == 0) {
        // Set at once and not in StartGame, so a second tap within the 0.1 s wait does not start
        // the game again.
        gameStarted = 1;
        scheduleOnce(&Phase4_HenView::StartGame, 0.1f);
        hintLayer->setVisible(false);
        engine::AudioEngine::instance().playEffect("Tap button.mp3");
    }
    // Fingers that land together each feed what lies under them.
    for (engine::Touch* t : all) {
        touchPoint = touchToPoint(t);
        // The tap that starts the game is judged too, but no food exists yet, so it can be neither
        // right nor wrong.
        judgeFoods(touchPoint);
    }
}

void Phase4_HenView::xtTouchesMoved(const engine::TouchSet& touches) {
    auto all = xtAllTouchextromSet(touches);
    if (!all.empty()) touchPoint = touchToPoint(all[0]);
}

void Phase4_HenView::xtTouchesEnded(const engine::TouchSet& touches) {
    auto all = xtAllTouchextromSet(touches);
    if (!all.empty()) touchPoint = touchToPoint(all[0]);
}

// Every food under the finger is judged, oldest first.
void Phase4_HenView::judgeFoods(Vec2 p) {
    // Foods may overlap, and one finger can then count for several of them, right and wrong alike.
    for (int tag = firstFoodTag; tag < nextFoodTag; ++tag) {
        // The tenth right tap ends the level: what else lies under the same finger is not judged.
        if (rightCount >= kRightTapsToWin) return;
        engine::Sprite* f = food(tag);
        if (!f || !f->getBoundingBox().containsPoint(p)) continue;
        // The kinds are small whole numbers, which a float holds exactly, so comparing with == is
        // fine. A food already fed would fall into the wrong branch, but rightTap has lifted it
        // out of reach.
        if (f->getVertexZ() == kHenFood)
            rightTap(f, p);
        else
            wrongTap(p);
    }
}

void Phase4_HenView::rightTap(engine::Sprite* f, Vec2 p) {
    auto& audio = engine::AudioEngine::instance();
    // Has to come before the food is moved up, so that the burst appears where the food was
    // tapped.
    if (particleLayer) particleLayer->ResetParticle(false, f->getPosition(), 0);
    playVoice(lineFor(kRightLines));
    audio.playEffect("wheat seeds tap.mp3");
    flashSign(rightSign, p);

    ++rightCount;
    // Only one fill may run at a time. The new one starts from what the bar shows: if a fill to 20
    // has got to 15 when the third tap comes, the bar goes on from 15 to 30.
    progressBar->stopActionByTag(kBarProgressAction);
    engine::Action* fill = engine::ProgressFromTo::create(0.1f, progressBar->getPercentage(), float(rightCount * 10));
    fill->setTag(kBarProgressAction);
    progressBar->runAction(fill);

    // Fed: it flies up out of the yard and rides on with the belt until it is cleared away.
    f->setVertexZ(kFedFood);
    f->setPositionY(kFedY * factorY());

    // Reached once per level, because judgeFoods stops judging at this count; ViewComplete is
    // therefore scheduled once.
    if (rightCount == kRightTapsToWin) {
        // The small burst armed above is still waiting, so this call turns it into the big one,
        // which plays at the earlier time. The position, by now far above the screen, does not
        // matter for the big burst.
        if (particleLayer) particleLayer->ResetParticle(true, f->getPosition(), 0.1f);
        setTouchEnabled(false);
        scheduleOnce(&Phase4_HenView::ViewComplete, 3.0f);
    }
    // The glow takes 2 s, one to green and one back to white. A tap during that time starts it
    // afresh from the current colour.
    progressBar->stopActionByTag(kBarTintAction);
    engine::Action* glow = engine::Spawn::create(
        engine::TintTo::create(1.0f, kBarFed),
        engine::Sequence::create(engine::DelayTime::create(1.0f), engine::TintTo::create(1.0f, kBarPlain)));
    glow->setTag(kBarTintAction);
    progressBar->runAction(glow);
}

// A wrong tap costs nothing: the count stays, and the food rides on and can be tapped again.
void Phase4_HenView::wrongTap(Vec2 p) {
    playVoice(lineFor(kWrongLines));
    engine::AudioEngine::instance().playEffect("wrong tap.mp3");
    flashSign(wrongSign, p);
}

// A voice line cuts off the one before it; no line leaves that one playing.
void Phase4_HenView::playVoice(const char* line) {
    if (!line) return;
    auto& audio = engine::AudioEngine::instance();
    // 0 means that no line has been played on this screen yet.
    if (voiceId) audio.stopEffect(voiceId);
    voiceId = audio.playEffect(line);
}

void Phase4_HenView::flashSign(engine::Sprite* sign, Vec2 p) {
    // There is one sign of each kind, so a quick second tap takes it over. The old fade has to
    // stop first, or it would go on dimming the sign that has just been made visible.
    sign->stopAllActions();
    sign->setPosition(p);
    sign->setOpacity(255);
    sign->runAction(engine::FadeOut::create(0.5f));
}

// --- the way on ---------------------------------------------------------------------------------

void Phase4_HenView::ViewComplete(float) {
    // Raised before the next scene is made, so the new screen's init finds the new level and sets
    // its speed and board text from it.
    LevelNo += 1;
    auto& director = engine::Director::instance();
    if (LevelNo == 4) {
        LevelNo = 1;
        director.replaceScene(CompleteScreen::scene());
    } else {
        director.replaceScene(engine::TransitionRadial::create(1.5f, Phase4_HenView::scene()));
    }
}

void Phase4_HenView::onExitTransitionDidStart() {
    // The fade to the map (home or back key) or to the next level shows the yard a little longer:
    // it keeps its look but no more level change, cluck, bubble or burst.
    if (particleLayer) particleLayer->unscheduleAllCallbacks();
    GameScreen::onExitTransitionDidStart();
}

// Its row: the hen house; the yard always opens at its first level.
PENNYFIELD_ACTIVITY(Phase4_HenView, {.viewNo = Phase4_HenView::kViewNo,
                                     .station = {.image = "LEVEL_SCREEN_hen_house.png",
                                                 .pos = {526, 329},
                                                 .hitArea = {416, 229, 220, 200},
                                                 .drawnAfter = activities::MapScenery::TractorField},
                                     .panelName = "setting_3",
                                     .sets = {&LevelNo, 1},
                                     .reportsAnalytics = true});
