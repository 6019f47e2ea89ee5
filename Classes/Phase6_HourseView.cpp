#include "Phase6_HourseView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CompleteScreen.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SkeletonSprite.h"
#include "SkyLayer.h"
#include "engine/director/FocusManager.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {

using engine::Vec2;
using screen::at;
using screen::factorMean;
using screen::factorX;
using screen::factorY;

// The spots inside the body picture, in the order they are tested.
constexpr Vec2 kSpotTable[Phase6_HourseView::kSpots] = {
    {50, 130},  {100, 100}, {150, 100}, {200, 100}, {250, 100}, {300, 100}, {350, 100}, {400, 100}, {450, 100},
    {500, 100}, {50, 150},  {500, 130}, {100, 150}, {150, 150}, {200, 150}, {250, 150}, {300, 150}, {350, 150},
    {400, 150}, {450, 150}, {50, 200},  {500, 200}, {100, 200}, {150, 200}, {200, 200}, {250, 200}, {300, 200},
    {350, 200}, {400, 200}, {450, 200}, {50, 250},  {500, 250}, {100, 250}, {150, 250}, {200, 250}, {250, 250},
    {300, 250}, {350, 250}, {400, 250}, {450, 250}, {50, 300},  {500, 300}, {100, 300}, {150, 300}, {200, 300},
    {250, 300}, {300, 300}, {350, 300}, {400, 300},
};

// The horse's barrel as it lies on the body picture (body-picture points, y as the spots): a rounded
// box of these half sizes and roundness inside its ink outline. Each spot's heap of lather is sized
// (and, on the few spots at the barrel's very corners, drawn a little further in) so that it stays on
// the barrel as it swells, and the lather as a whole takes the barrel's round shape.
constexpr Vec2 kBarrelCentre{290.4f, 192.6f};
constexpr float kBarrelRx = 283, kBarrelRy = 153, kBarrelPower = 3;
constexpr float kFoamReach = 38;  // how far a heap of lather spreads from its middle, at full size
constexpr float kFoamPulse = 1.1f;  // the largest size a heap swells to
constexpr float kFoamSmallest = 0.45f, kFoamLargest = 1.3f;
constexpr float kDropRoom = 18;  // half the height of a water drop

// How far a point lies inside the barrel's outline (negative outside).
float roomOnBarrel(Vec2 p) {
    constexpr int kSteps = 96;
    float room = 1e9f;
    for (int i = 0; i < kSteps; ++i) {
        const float a = 2 * float(M_PI) * i / kSteps, c = std::cos(a), s = std::sin(a);
        const Vec2 edge{kBarrelCentre.x + std::copysign(std::pow(std::fabs(c), 2 / kBarrelPower), c) * kBarrelRx,
                        kBarrelCentre.y + std::copysign(std::pow(std::fabs(s), 2 / kBarrelPower), s) * kBarrelRy};
        room = std::min(room, p.distance(edge));
    }
    const float u = std::fabs(p.x - kBarrelCentre.x) / kBarrelRx, v = std::fabs(p.y - kBarrelCentre.y) / kBarrelRy;
    return std::pow(u, kBarrelPower) + std::pow(v, kBarrelPower) <= 1 ? room : -room;
}

// `p` moved towards the barrel's middle, by at most `most`, until it lies `room` inside the outline.
Vec2 keptOnBarrel(Vec2 p, float room, float most) {
    const Vec2 in = (kBarrelCentre - p).normalized();
    Vec2 at = p;
    for (float d = 1; d <= most && roomOnBarrel(at) < room; ++d) at = p + in * d;
    return at;
}

struct FoamHeap {
    Vec2 at;
    float size;
};
// A heap stays close enough to its spot to cover it: the spots along the barrel's lower edge sit on
// its outline, so their heaps are small and drawn just inside it.
FoamHeap foamHeap(Vec2 spot) {
    constexpr float kFull = kFoamReach * kFoamPulse, kMostIn = 12;
    const Vec2 at = keptOnBarrel(spot, kFoamSmallest * kFull, kMostIn);
    return {at, std::clamp(roomOnBarrel(at) / kFull, kFoamSmallest, kFoamLargest)};
}

constexpr float kLastTraceFade = 0.5f;  // the last mud after the shower, the last wet after the blower
constexpr Vec2 kToolRest{112, 284};
constexpr engine::Size kToolHandle{200, 200};  // where the focus takes a long tool, around its rest point
// Left of the screen. The widest tool reaches about 215 design points right of its anchor, so its
// edge stays near -297, out of sight.
constexpr Vec2 kToolParking{-512, 284};

// The birds crossing the sky: where each waits, where it starts its flight, and when it flaps.
struct Bird {
    Vec2 start;
    // Each pass starts from this x at the height of start; start itself is used for the first
    // wait.
    float flightX;
    float flapDelay;
};
constexpr Bird kBirds[3] = {{{-172, 656}, -22, 0.5f}, {{-222, 700}, -72, 0.2f}, {{-222, 600}, -72, 0.0f}};

// Lifted off the bottom edge so that the hooves stand whole inside the picture as the horse prances.
constexpr Vec2 kHorsePos{571, 16};
constexpr float kHorseScale = 0.65f;
constexpr const char* kBodyBone = "Body_";
// Where the body bone stands in the horse's setup pose (horse points), and its turn: the body
// picture is put there when the skeleton has no such bone, so the spots still lie on the horse.
constexpr Vec2 kBodyBoneAtRest{214, 408};
constexpr float kBodyBoneTurn = 180;

// Sizes of the pictures whose boxes are hit areas: a missing picture keeps its hit area.
struct HitPicture {
    // The size below counts only when this file did not load.
    const char* file;
    engine::Size size;
};
constexpr HitPicture kBodyPicture{"HourseView_HourseBody_.png", {560, 400}};
constexpr HitPicture kSpongePicture{"HourseView_sponge.png", {150, 110}};
constexpr HitPicture kPipePicture{"HourseView_water-pipe.png", {1400, 880}};
constexpr HitPicture kBlowerPicture{"HourseView_dryer-off.png", {1430, 690}};
constexpr HitPicture kBrushPicture{"HourseView_brush.png", {170, 120}};
constexpr HitPicture kWaterReachPicture{"tomatoview_water_anim_1.png", {100, 130}};
constexpr HitPicture kAirReachPicture{"HourseView_Foam_1.png", {110, 100}};

// Where the tools reach, from the finger (design points).
constexpr Vec2 kSpongeGrip{20, 70};
// Offsets from the finger at the moment the pipe is picked up; the two below replace them from the
// first move on.
constexpr Vec2 kSprayOnPick{160, 130}, kReachOnPick{170, 130};
constexpr Vec2 kSprayOnMove{165, 120}, kReachOnMove{180, 150};
// Right of this the pipe stops following the finger sideways but still follows it up and down.
constexpr float kShowerMaxX = 900;
constexpr Vec2 kAirGrip{210, 130};
constexpr Vec2 kBrushGrip{0, 50};
// Combing with the finger above this height has no effect.
constexpr float kCombMaxY = 250;
constexpr Vec2 kBurstAboveHorse{0, 300};

// The hand that shows the child to rub across the horse.
constexpr Vec2 kHintFrom{424, 300}, kHintTo{666, 300};

// Above the particles and the hint, which sit at 10000.
constexpr int kPanelZ = 10000000;
constexpr int kToolZ = 10;
// Just under the tools and above the horse at 5, so water, soap bubbles and loose hairs come out
// from behind the tool.
constexpr int kSprayZ = 9;

// The horse's idle timer: what it may do next, by the number drawn.
constexpr const char* kIdleAnimations[8] = {nullptr, "Happy", "Idle", "Idle_EB", "Idle_Happy", "Idle_Happy_EB",
                                            "Lookaround", "Lookaround_Happy"};

// A uniform draw in [0, 1).
float unit() { return float(double(pennyfield::randomValue()) / 4294967296.0); }
// A uniform draw in [0, 1], as the droplets' times take it.
float unitClosed() { return float(double(pennyfield::randomValue()) / 4294967295.0); }

// The bounding box is what pickUp() and the strokes test, so the size set here keeps a tool usable
// even when there is nothing to draw.
engine::Sprite* hitSprite(const HitPicture& picture) {
    auto* s = engine::Sprite::create(picture.file);
    if (!s->isValid()) s->setContentSize(picture.size);
    return s;
}

// Both ends are included: 1 to 9 gives nine names. The pattern must hold exactly one %d, and a
// name is cut at 63 characters.
std::vector<std::string> numbered(const char* pattern, int from, int to) {
    std::vector<std::string> out;
    char name[64];
    for (int i = from; i <= to; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        out.emplace_back(name);
    }
    return out;
}

// A frame animation that starts after `delay` and runs for ever.
void flapAfter(engine::Sprite* sprite, const std::vector<std::string>& frames, float delay) {
    auto* flap = engine::Animate::create(frames, 0.1f, false, engine::kRepeatForever);
    if (delay <= 0) {
        sprite->runAction(flap);
        return;
    }
    // Nothing runs the animation during the delay, so the captured RefPtr keeps it alive until the
    // callback starts it as an action of its own.
    engine::RefPtr<engine::Animate> keep(flap);
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFuncN::create(
        [keep](engine::Node* n) { n->runAction(keep.get()); })));
}

}  // namespace

// An index outside the table gives a default Vec2 rather than reading past the end.
Vec2 Phase6_HourseView::spotPosition(int n) { return (n >= 0 && n < kSpots) ? kSpotTable[n] : Vec2(); }
Vec2 Phase6_HourseView::toolRest() { return at(kToolRest); }
Vec2 Phase6_HourseView::toolParking() { return at(kToolParking); }

bool Phase6_HourseView::init() {
    if (!XTLayer::init()) return false;
    openActivityScreen(kViewNo, true);

    sky_ = SkyLayer::create();
    if (sky_) addChild(sky_);
    buildBirds();
    particles_ = ParticleSetup::create();
    addChild(particles_, 10000);
    hint_ = HintAnimation::create();
    addChild(hint_, 10000);
    if (isIphone5) {
        yard_ = engine::Sprite::create("HourseView_bg_front_iphon.png");
    } else {
        yard_ = engine::Sprite::create("HourseView_bg_front_ipad.png");
        yard_->setScale(factorX(), factorY());
    }
    yard_->setPosition(at(512, 384));
    addChild(yard_);
    buildHorse();
    buildSpots();
    buildTools();

    schedule(&Phase6_HourseView::HorseIdle, 3.5f);
    sponge_->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, at(kToolRest)), 1.0f)));
    StartScalling(sponge_);

    engine::AudioEngine::instance().playEffect("AW LOOK THE HORSE IS SO DIRTY.mp3");
    setTouchEnabled(false);
    scheduleOnce(&Phase6_HourseView::ViewEnabled, 1.0f);

    // Scale timers, the panel (its arrow 120 points further right), the wide-phone shift, home.
    finishActivityScreen(kViewNo, kPanelZ);
    return true;
}

void Phase6_HourseView::buildBirds() {
    const std::vector<std::string> frames = numbered("mapBird0%d.png", 1, 9);
    for (int i = 0; i < 3; ++i) {
        const Bird& b = kBirds[i];
        auto* bird = engine::Sprite::create("mapBird01.png");
        bird->setPosition(at(b.start));
        bird->setScale(factorX(), factorY());
        addChild(bird);
        // One round takes 23 s: 8 s of waiting, a jump to the start of the flight, then 15 s
        // across. The first bird goes from x -22 to 1278. The Place step brings it back, so rounds
        // do not drift.
        bird->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(8.0f), engine::Place::create(at(b.flightX, b.start.y)),
            engine::MoveBy::create(15.0f, at(1300, 0)))));
        // Flapping is a separate action beside the flight, so the wings keep their own rhythm
        // while the bird waits and moves.
        flapAfter(bird, frames, b.flapDelay);
        birds[i] = bird;
    }
}

void Phase6_HourseView::buildHorse() {
    horse_ = engine::SkeletonAnimation::createWithFile("Horse.json", "Horse.atlas");
    horse_->setPosition(at(kHorsePos));
    // One mean factor for both axes keeps the horse's proportions, while the yard and the tools
    // are stretched by separate x and y factors.
    horse_->setScale(factorMean() * kHorseScale);
    horse_->setTimeScale(1.0f);
    horse_->setToSetupPose();
    // A horse that did not load has said so once; it is not asked for animations it lacks.
    if (horse_->isValid()) horse_->setAnimation(0, "Idle", true);
    addChild(horse_, 5);

    bodySprite = SkeletonSprite::create(kBodyPicture.file, horse_);
    if (bodySprite) {
        bodySprite->AttachBone(kBodyBone, 0, 0);
        bodySprite->SetForcedVisibility(true);
        bodySprite->setVisible(true);
        bodySprite->CanUpdatePosition(true);
        bodySprite->CanUpdateRotation(true);
        bodySprite->CanUpdateScaling(true);
        // Flipping on both axes equals half a turn and cancels the half turn of the bone, so the
        // picture lies upright on the horse.
        bodySprite->setFlippedX(true);
        bodySprite->setFlippedY(true);
        // The picture itself stays invisible. It serves as the frame for the coats and spots and
        // as the area comb() tests, and its children set their own opacity.
        bodySprite->setOpacity(0);
        body_ = bodySprite;
    } else {
        // Without its picture the body is an empty node of the picture's size, so that the coat
        // and the spots still lie on the horse and the wash can be finished.
        body_ = engine::Node::create();
        body_->setContentSize(kBodyPicture.size);
        horse_->addChild(body_);
    }
    // This anchor is the point of the picture laid on the bone: (56, 160) in a picture of 560 by
    // 400. Changing it shifts the coats and all the spots over the horse.
    body_->setAnchorPoint({0.1f, 0.4f});
    // Covers both the empty node and a sprite that found no bone: nothing else would place or turn
    // the body then.
    if (!bodySprite || !bodySprite->getBone()) {
        body_->setPosition(kBodyBoneAtRest);
        body_->setRotation(-kBodyBoneTurn);
    }

    // Positions are in the body's own points, which are turned by half a turn, hence the flips
    // here too.
    auto overlay = [this](const char* file, Vec2 p, float scale) {
        auto* s = engine::Sprite::create(file);
        s->setFlippedX(true);
        s->setFlippedY(true);
        s->setPosition(p);
        s->setScale(scale);
        body_->addChild(s);
        return s;
    };
    // Shown when soaping ends; dry() then fades it while the hair picture fades in.
    wetCoat_ = overlay("HourseView_water_sceen.png", {275, 203}, 1.2f);
    wetCoat_->setVisible(false);
    hair_ = overlay("HourseView_hair_body.png", {275, 203}, 1.2f);
    hair_->setOpacity(0);
    hair_->setColor({255, 0, 0});
    // Starts fully visible and loses a little opacity with each spot that is rinsed.
    dirt_ = overlay("horseview_dirt.png", {312, 180}, 1.3f);
    dirt_->setOpacity(255);
}

void Phase6_HourseView::buildSpots() {
    for (int n = 0; n < kSpots; ++n) {
        const Vec2 spot = kSpotTable[n];
        auto* foam = engine::Sprite::create("HourseView_Foam_1.png");
        foam->setRotation(10 + 350 * unit());
        foam->setPosition(foamHeap(spot).at);
        foam->setScale(0);
        auto* drop = engine::Sprite::create("HourseView_Water_Droplet.png");
        drop->setVisible(false);
        drop->setFlippedY(true);
        drop->setOpacity(170);
        const float dx = (unit() * 2 - 1) * 20 * factorX();
        const float dy = -20 * factorY() + unit() * 25 * factorY();
        // Kept on the barrel down to the lowest point of its run.
        const float fall = 10 * factorY();
        drop->setPosition(keptOnBarrel({spot.x + dx, spot.y + dy + fall}, kDropRoom, 40) - Vec2(0, fall));
        body_->addChild(foam, 10);
        body_->addChild(drop, 9);
        foams[n] = foam;
        droplets[n] = drop;
        spotState[n] = kUntouched;
    }
    // Each droplet runs down a little, vanishes, waits and starts over, on times of its own.
    const float fall = 10 * factorY();
    for (engine::Sprite* drop : droplets) {
        const float a = unitClosed(), b = unitClosed();
        drop->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(1 + a, {0, fall}), engine::ScaleTo::create(0.2f, 0),
            engine::DelayTime::create(1 + b), engine::ScaleTo::create(0, 1), engine::MoveBy::create(0, {0, -fall}))));
    }
}

void Phase6_HourseView::buildTools() {
    const float sx = factorX(), sy = factorY();
    auto tool = [&](const HitPicture& picture, Vec2 anchor, bool flipped) {
        auto* s = hitSprite(picture);
        s->setAnchorPoint(anchor);
        s->setFlippedX(flipped);
        s->setPosition(at(kToolParking));
        s->setScale(sx, sy);
        addChild(s, kToolZ);
        return s;
    };
    sponge_ = tool(kSpongePicture, {0.5f, 0.5f}, false);
    pipe_ = tool(kPipePicture, {0.85f, 0.83f}, true);

    spray_ = engine::ParticleSystem::create("WaterShowerParticle.plist");
    spray_->stopSystem();
    spray_->setPositionType(engine::ParticleConfig::PositionType::Free);
    if (isIphone5) {
        spray_->setStartSize(5.0f);
        spray_->setEndSize(5.0f);
    }
    addChild(spray_, kSprayZ);

    blower_ = tool(kBlowerPicture, {0.85f, 0.75f}, true);
    blowerAir_ = engine::Sprite::create("HourseView_air_01.png");
    blowerAir_->setVisible(false);
    blowerAir_->setPosition(1425, 648);
    blower_->addChild(blowerAir_);
    blowerAir_->runAction(engine::Animate::create(numbered("HourseView_air_0%d.png", 1, 4), 0.1f, false,
                                                  engine::kRepeatForever));

    waterReach_ = hitSprite(kWaterReachPicture);
    waterReach_->setVisible(false);
    waterReach_->setAnchorPoint({0, 1});
    waterReach_->setPosition(at(512, 384));
    waterReach_->setScale(sx, sy * 1.2f);
    addChild(waterReach_);

    airReach_ = hitSprite(kAirReachPicture);
    airReach_->setVisible(false);
    airReach_->setPosition(at(512, 384));
    airReach_->setScale(sx, sy);
    addChild(airReach_);

    brush_ = tool(kBrushPicture, {0.5f, 0.5f}, false);

    // Keyboard and switch play: a press takes the tool of the stage, which then travels over the
    // spots it has still to treat (the comb strokes the coat to and fro) until the stage is done
    // or the next press puts it down. The shower and the blower are long pictures that run off the
    // window: the focus takes them by a handle where they rest in view.
    const struct {
        engine::Sprite* tool;
        int stage;
        int treats;
        engine::Node* reach;
    } tools[] = {{sponge_, kSoapStage, kUntouched, sponge_},
                 {pipe_, kRinseStage, kSoaped, waterReach_},
                 {blower_, kDryStage, kRinsed, airReach_},
                 {brush_, kCombStage, -1, nullptr}};
    for (const auto& t : tools) {
        engine::Node* target = t.tool;
        if (t.tool == pipe_ || t.tool == blower_) {
            target = engine::Node::create();
            target->setAnchorPoint({0.5f, 0.5f});
            target->setContentSize(kToolHandle);
            target->setPosition(t.tool->getAnchorPointInPoints());
            t.tool->addChild(target);
        }
        engine::focus().add(target, {.group = engine::kPlayGroup,
                                     .available = [this, stage = t.stage] {
                                         return isTouchEnabled() && cleaningStage == stage && toolInHand == kNoTool;
                                     },
                                     .carry = true,
                                     .route = [this, t] {
                                         std::vector<Vec2> spots;
                                         const Vec2 finger = engine::focus().finger();
                                         if (cleaningStage != t.stage || toolInHand == kNoTool) return spots;
                                         if (!t.reach) {
                                             // To and fro along the coat, low enough for the comb to work.
                                             const engine::Rect b = body_->getWorldBoundingBox();
                                             const float y = std::min(b.getMidY(), convertToWorldSpace({0, kCombMaxY * factorY()}).y - 20);
                                             const Vec2 left{b.getMinX() + b.size.width * 0.2f, y};
                                             const Vec2 right{b.getMaxX() - b.size.width * 0.2f, y};
                                             spots.push_back(finger.distance(left) < finger.distance(right) ? right : left);
                                             return spots;
                                         }
                                         for (int n = 0; n < kSpots; ++n)
                                             if (spotState[n] == t.treats)
                                                 spots.push_back(convertToWorldSpace(spotOnScreen(n)));
                                         return engine::routeOver(finger, engine::worldCentre(t.reach), spots);
                                     }});
    }
}

engine::Sprite* Phase6_HourseView::tool(Tool t) const {
    switch (t) {
        case kSponge: return sponge_;
        case kShower: return pipe_;
        case kBlower: return blower_;
        case kBrush: return brush_;
        // release() relies on this null to tell that no tool is in hand.
        default: return nullptr;
    }
}

// --- tools --------------------------------------------------------------------------------------

void Phase6_HourseView::StartScalling(engine::Node* t) {
    // An endless pulse of one second that marks the tool to take. StopScallling() must end it
    // before the tool is used, or the box that soap() tests would keep changing size.
    const float sx = factorX(), sy = factorY();
    t->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 1.1f * sx, 1.1f * sy), engine::ScaleTo::create(0.5f, sx, sy))));
}

void Phase6_HourseView::StopScallling(engine::Node* t) {
    // This also ends a slide from bringIn() that is still going, which would otherwise pull the
    // tool away from the finger. The scale is then reset, as the pulse may stop at any size.
    t->stopAllActions();
    t->setScale(factorX(), factorY());
}

void Phase6_HourseView::sendAway(engine::Sprite* t) {
    // The tool leaves the finger at once and snaps to its resting place, waits there for a second,
    // then slides out over two.
    t->setPosition(at(kToolRest));
    t->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::MoveTo::create(2.0f, at(kToolParking))));
}

void Phase6_HourseView::bringIn(engine::Sprite* t) {
    t->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, at(kToolRest)), 1.0f)));
    // The pulse runs beside the slide, so it has begun before the tool is in view.
    StartScalling(t);
}

void Phase6_HourseView::setPanelVisible(bool on) {
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(on);
}

void Phase6_HourseView::stopToolSound() {
    // Clearing the flag is what lets the next stroke start a sound again. An id of 0 means there
    // is nothing to stop.
    toolSoundPlaying = false;
    if (toolSoundId) engine::AudioEngine::instance().stopEffect(toolSoundId);
    toolSoundId = 0;
}

// Timer end of the short rub and comb sounds: 0.3 s after one started it is cut off, and the next
// stroke that has an effect may play it again.
void Phase6_HourseView::setSound(float) { stopToolSound(); }

void Phase6_HourseView::ViewEnabled(float) { setTouchEnabled(true); }

// --- touches ------------------------------------------------------------------------------------

Vec2 Phase6_HourseView::toPoint(const engine::TouchSet& touches) const { return touchToPoint(touches.front()); }

void Phase6_HourseView::xtTouchesBegan(const engine::TouchSet& touches) {
    // While a tool is held, further fingers cannot pick up another. The empty check must come
    // first because toPoint() takes the front touch.
    if (touches.empty() || toolInHand != kNoTool) return;
    touchPoint = toPoint(touches);
    pickUp(touchPoint);
}

// The stage is tested along with the box, so a tool on its way out cannot be picked up again.
// Returns false, with nothing changed, when the finger misses the current tool.
bool Phase6_HourseView::pickUp(Vec2 p) {
    auto& audio = engine::AudioEngine::instance();
    engine::Sprite* picked = nullptr;
    if (cleaningStage == kSoapStage && sponge_->getBoundingBox().containsPoint(p)) {
        spongeVoicePlayed = true;
        picked = sponge_;
        toolInHand = kSponge;
    } else if (cleaningStage == kRinseStage && pipe_->getBoundingBox().containsPoint(p)) {
        if (!showerVoicePlayed) audio.playEffect("AW THE HORSE IS LOVING THE SHOWER.mp3");
        showerVoicePlayed = true;
        picked = pipe_;
        toolInHand = kShower;
    } else if (cleaningStage == kDryStage && blower_->getBoundingBox().containsPoint(p)) {
        if (!blowerVoicePlayed) audio.playEffect("LET'S CLEAN THE HORSE .mp3");
        blowerVoicePlayed = true;
        picked = blower_;
        toolInHand = kBlower;
    } else if (cleaningStage == kCombStage && brush_->getBoundingBox().containsPoint(p)) {
        picked = brush_;
        toolInHand = kBrush;
    } else {
        return false;
    }
    setPanelVisible(false);
    audio.playEffect("Tap button.mp3");
    if (toolInHand == kShower) {
        // The water starts right away, so pipe, spray and probe must jump to the finger now. The
        // other tools stay where they are until the first move.
        pipe_->setPosition(p);
        spray_->setPosition(p + at(kSprayOnPick));
        waterReach_->setPosition(p + at(kReachOnPick));
        spray_->resetSystem();
    } else if (toolInHand == kBlower) {
        blowerAir_->setVisible(true);
    }
    StopScallling(picked);
    // The hand shows the rubbing motion until a stroke has an effect or the tool is let go; both
    // call HideHint().
    hint_->TwoWayHintAnimation(0.1f, kHintFrom.x * factorX(), kHintFrom.y * factorY(), kHintTo.x * factorX(),
                               kHintTo.y * factorY(), -1, 1);
    return true;
}

void Phase6_HourseView::xtTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = toPoint(touches);
    switch (toolInHand) {
        case kSponge: soap(touchPoint); break;
        case kShower: rinse(touchPoint); break;
        case kBlower: dry(touchPoint); break;
        case kBrush: comb(touchPoint); break;
        default: break;
    }
}

bool Phase6_HourseView::spotUnder(int n, const engine::Rect& box) const {
    return box.containsPoint(spotOnScreen(n));
}

Vec2 Phase6_HourseView::spotOnScreen(int n) const {
    // Worked out afresh for each test, because the body moves with the horse's animation. The
    // result is in this layer's points, like the tool boxes it is compared with.
    return convertToNodeSpace(body_->convertToWorldSpace(spotPosition(n)));
}

void Phase6_HourseView::soap(Vec2 p) {
    sponge_->setPosition(p + at(kSpongeGrip));
    const engine::Rect box = sponge_->getBoundingBox();
    const int stage = cleaningStage;
    for (int n = 0; n < kSpots; ++n) {
        if (spotState[n] != kUntouched || !spotUnder(n, box)) continue;
        if (!toolSoundPlaying) {
            toolSoundPlaying = true;
            toolSoundId = engine::AudioEngine::instance().playEffect("soap rub.mp3");
            scheduleOnce(&Phase6_HourseView::setSound, 0.3f);
        }
        auto* bubbles = engine::ParticleSystem::create("SOAP_PARTICLE.plist");
        bubbles->setScale(1.0f);
        bubbles->setPosition(p);
        bubbles->setAutoRemoveOnFinish(true);
        if (isIphone5) {
            bubbles->setStartSize(2.0f);
            bubbles->setEndSize(5.0f);
        }
        addChild(bubbles, kSprayZ);

        hint_->HideHint();
        spotState[n] = kSoaped;
        ++spotCount;
        engine::Sprite* foam = foams[n];
        const float fit = foamHeap(kSpotTable[n]).size;
        foam->setScale(0.8f * fit);
        const float a = unit(), b = unit();
        foam->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(0.5f + 0.5f * a, kFoamPulse * fit), engine::ScaleTo::create(0.5f + 0.5f * b, fit))));

        if (stageDone(stage, kUntouched)) {
            stageComplete();
            wetCoat_->setVisible(true);
            sendAway(sponge_);
            bringIn(pipe_);
            engine::AudioEngine::instance().playEffect("GREAT WORK .mp3");
        }
    }
}

void Phase6_HourseView::rinse(Vec2 p) {
    pipe_->setPositionY(p.y);
    spray_->setPositionY(p.y + kSprayOnMove.y * factorY());
    waterReach_->setPositionY(p.y + kReachOnMove.y * factorY());
    if (p.x < kShowerMaxX * factorX()) {
        pipe_->setPositionX(p.x);
        spray_->setPositionX(p.x + kSprayOnMove.x * factorX());
        waterReach_->setPositionX(p.x + kReachOnMove.x * factorX());
    }
    if (!toolSoundPlaying) {
        toolSoundPlaying = true;
        toolSoundId = engine::AudioEngine::instance().playEffect("shower.mp3", true);
    }
    const engine::Rect box = waterReach_->getBoundingBox();
    const int stage = cleaningStage;
    for (int n = 0; n < kSpots; ++n) {
        if (spotState[n] != kSoaped || !spotUnder(n, box)) continue;
        const uint8_t dirt = dirt_->getOpacity();
        dirt_->setOpacity(dirt > 14 ? uint8_t(dirt - 5) : uint8_t(0));

        hint_->HideHint();
        ++spotCount;
        spotState[n] = kRinsed;
        foams[n]->stopAllActions();
        foams[n]->runAction(engine::FadeOut::create(0.5f));
        droplets[n]->setVisible(true);

        if (stageDone(stage, kSoaped)) {
            stageComplete();
            // The shower has washed it all: the last of the mud goes with it (five points a spot
            // leave a trace of it otherwise).
            dirt_->runAction(engine::FadeTo::create(kLastTraceFade, 0));
            stopToolSound();
            spray_->stopSystem();
            sendAway(pipe_);
            bringIn(blower_);
        }
    }
}

void Phase6_HourseView::dry(Vec2 p) {
    blower_->setPosition(p);
    airReach_->setPosition(p + at(kAirGrip));
    if (!toolSoundPlaying) {
        toolSoundPlaying = true;
        toolSoundId = engine::AudioEngine::instance().playEffect("blower.mp3", true);
    }
    const engine::Rect box = airReach_->getBoundingBox();
    const int stage = cleaningStage;
    for (int n = 0; n < kSpots; ++n) {
        if (spotState[n] != kRinsed || !spotUnder(n, box)) continue;
        hint_->HideHint();
        if (hair_->getOpacity() <= 250) {
            hair_->setOpacity(uint8_t(hair_->getOpacity() + 4));
            wetCoat_->setOpacity(uint8_t(wetCoat_->getOpacity() - 4));
        }
        spotState[n] = kDried;
        ++spotCount;
        droplets[n]->stopAllActions();
        droplets[n]->runAction(engine::FadeOut::create(0.5f));

        if (stageDone(stage, kRinsed)) {
            stageComplete();
            // Dry all over: no wet sheen is left on the coat.
            wetCoat_->runAction(engine::FadeTo::create(kLastTraceFade, 0));
            stopToolSound();
            blowerAir_->setVisible(false);
            sendAway(blower_);
            bringIn(brush_);
        }
    }
}

void Phase6_HourseView::comb(Vec2 p) {
    brush_->setPosition(p + at(kBrushGrip));
    // The body's box is in the horse's points, so the finger has to be taken there before the
    // test.
    const Vec2 onHorse = horse_->convertToNodeSpace(convertToWorldSpace(p));
    if (!body_->getBoundingBox().containsPoint(onHorse) || p.y > kCombMaxY * factorY()) return;
    hint_->HideHint();
    // Hair opacity is the progress of this stage. Starting at 184, 181 effective moves bring it to
    // 3, and the next one ends the wash.
    if (hair_->getOpacity() < 4) {
        horseClean();
        return;
    }
    if (!toolSoundPlaying) {
        toolSoundPlaying = true;
        toolSoundId = engine::AudioEngine::instance().playEffect("comb.mp3");
        scheduleOnce(&Phase6_HourseView::setSound, 0.3f);
    }
    // One step per move event, not per spot: slow and fast strokes count alike, and holding the
    // finger still combs nothing.
    hair_->setOpacity(uint8_t(hair_->getOpacity() - 1));
    auto* hairs = engine::ParticleSystem::create("HairParticle.plist");
    hairs->setScale(factorX(), factorY());
    hairs->setPosition(p);
    hairs->setAutoRemoveOnFinish(true);
    addChild(hairs, kSprayZ);
}

// A stroke of stage `stage` (whose tool treats spots in state `treats`) ends it with its 46th
// spot. Spots a finishing stroke reaches after that count for the next stage already, so a stage
// can end having treated fewer than 46 of its own; the next one then ends when its tool has
// nothing left to treat, or the wash could never be finished.
bool Phase6_HourseView::stageDone(int stage, int treats) const {
    if (cleaningStage != stage) return false;  // this stroke has finished it already
    if (spotCount > kSpotsPerStage - 1) return true;
    // Example: a sponge stroke soaps the last three spots after its 46th. Rinsing then starts at 3
    // and ends after 43 spots, so the blower finds just 43 to dry. It cannot reach 46 and ends
    // here, when no rinsed spot is left.
    return std::none_of(spotState.begin(), spotState.end(), [treats](int s) { return s == treats; });
}

// The steps every spot stage ends with; the stage adds its own.
void Phase6_HourseView::stageComplete() {
    // Touches pause for a second while the tools change places. The finger still down no longer
    // moves anything, as toolInHand is cleared below.
    setTouchEnabled(false);
    scheduleOnce(&Phase6_HourseView::ViewEnabled, 1.0f);
    setPanelVisible(true);
    particles_->ResetParticle(false, horse_->getPosition() + Vec2(kBurstAboveHorse.x, kBurstAboveHorse.y * factorY()), 0.1f);
    toolInHand = kNoTool;
    // The stage values have to follow each other in the order soap, rinse, dry, comb.
    cleaningStage += 1;
    spotCount = 0;
}

void Phase6_HourseView::horseClean() {
    auto& audio = engine::AudioEngine::instance();
    audio.playEffect("LOOK THE HORSE LOOKS BEAUTIFUL.mp3");
    setTouchEnabled(false);
    setPanelVisible(true);
    const Vec2 burst = horse_->getPosition() + Vec2(kBurstAboveHorse.x, kBurstAboveHorse.y * factorY());
    particles_->ResetParticle(true, burst, 1.8f);
    // Otherwise the timer would queue idle animations behind the final one.
    unschedule(&Phase6_HourseView::HorseIdle);
    horse_->setToSetupPose();
    audio.playEffect("horse.mp3");
    if (horse_->isValid()) horse_->setAnimation(0, "Happy", false);
    // Touches are not switched on again here, so nothing can be picked up in the 4.5 s before the
    // screen changes.
    scheduleOnce(&Phase6_HourseView::ViewDone, 4.5f);
    toolInHand = kNoTool;
    cleaningStage = kSoapStage;
    particles_->ResetParticle(false, burst, 0.1f);
    sendAway(brush_);
    // Combing stops with an opacity of up to 3 left; hiding the picture removes that last trace.
    hair_->setVisible(false);
}

void Phase6_HourseView::xtTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = toPoint(touches);
    release();
}

void Phase6_HourseView::onTouchesCancelled(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touchPoint = toPoint(touches);
    release();
}

void Phase6_HourseView::release() {
    engine::Sprite* held = tool(Tool(toolInHand));
    // Also the normal way out when the stage ended during the stroke: stageComplete() has already
    // cleared the hand and sent the tool off, and it must not be put back at rest.
    if (!held) return;
    setPanelVisible(true);
    // Sponge and brush need no stop here, since their sounds are ended by the setSound() timer.
    if (toolInHand == kShower) {
        spray_->stopSystem();
        stopToolSound();
    } else if (toolInHand == kBlower) {
        stopToolSound();
        blowerAir_->setVisible(false);
    }
    toolInHand = kNoTool;
    // Lifting the finger loses no progress: spotState and spotCount stay, and the same tool waits
    // at rest, pulsing again.
    held->setPosition(at(kToolRest));
    StartScalling(held);
    hint_->HideHint();
}

// --- timers -------------------------------------------------------------------------------------

void Phase6_HourseView::HorseIdle(float) {
    if (!horse_->isValid()) return;
    const uint32_t r = pennyfield::randomValue();
    // While soaping the draw is 1 to 7, later 2 to 7, so "Happy" with its neigh comes up just in
    // the first stage. A draw of 13 gives 7 while soaping and 3 afterwards. Entry 0 of the table
    // is not reached.
    const int v = cleaningStage == kSoapStage ? int(r % 7 + 1) : int(r % 6 + 2);
    if (v == 1) {
        horse_->setToSetupPose();
        engine::AudioEngine::instance().playEffect("horse.mp3");
    }
    // Queued behind what is playing rather than replacing it, so movements are not cut short.
    horse_->addAnimation(0, kIdleAnimations[v], false, 0);
}

void Phase6_HourseView::ViewDone(float) { engine::Director::instance().replaceScene(CompleteScreen::scene()); }

void Phase6_HourseView::onExitTransitionDidStart() {
    // Leaving in the middle of a stroke: the shower or the blower must not go on over the next screen.
    stopToolSound();
    if (spray_) spray_->stopSystem();
    GameScreen::onExitTransitionDidStart();  // the screen's timers stop too (the celebration's among them)
}

// Its row: the horse's wood in the paddock, opened with a slower fade.
PENNYFIELD_ACTIVITY(Phase6_HourseView, {.viewNo = Phase6_HourseView::kViewNo,
                                        .station = {.image = "LEVEL_SCREEN_hv_wood.png",
                                                    .pos = {244, 158},
                                                    .hitArea = {114, 58, 260, 200},
                                                    .transition = 1.5f,
                                                    .drawnAfter = activities::MapScenery::PaddockGrass},
                                        .nextArrowShifted = true,
                                        .panelName = "setting_2",
                                        .reportsAnalytics = true});
