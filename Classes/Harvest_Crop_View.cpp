/*
 * Runs the wheat cutting: init builds the sky, all three fields and the scythe, and touches drive
 * the rest. A touch that begins on the scythe sets scytheHeld, moves drag the scythe with its
 * hidden blade area, and standing stalks whose hit areas meet the blade go through cut. When the
 * last stalk falls, fieldDone either schedules the next field behind the wipe or starts the finish
 * and the change to CompleteScreen. fieldNo selects the stalks and hit areas in play; its values 0
 * and 4 select empty spans, so late input finds nothing to cut. Places, stalks and hit areas of a
 * field share one index.
 */
#include "Harvest_Crop_View.h"

#include <cstdio>
#include <string>
#include <vector>

#include "CompleteScreen.h"
#include "HarvestFieldLayout.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/director/FocusManager.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"

namespace {

using engine::Vec2;

constexpr const char* kStalkImage = "HarvestView_wheat_02.png";
constexpr const char* kHitAreaImage = "Hole_hidden.png";
constexpr const char* kScytheImage = "HarvestView_scythe.png";
constexpr const char* kWipeImage = "HarvestView_circle_wipe.png";
constexpr const char* kCutPuff = "Harvest_Crop_Partical.plist";
constexpr const char* kCutSound = "cutting.mp3";
// The sizes the pictures are drawn at: hit tests keep working with these when a picture is missing.
constexpr engine::Size kHitAreaSize{50, 70};
constexpr engine::Size kScytheSize{220, 300};

// Far outside the picture, so a cut stalk and its hit area are out of the blade's reach. Whether a
// stalk still stands is decided by its visibility, not by this position.
constexpr Vec2 kCutAway{10000, 1000000};
constexpr Vec2 kField2Parked{100000, 10000};
constexpr Vec2 kField3Parked{100000, 100000};
constexpr Vec2 kScytheGone{10000, 10000};
// Where the blade area waits until the first sweep; from then on each move places it relative to
// the finger.
constexpr Vec2 kBladeStart{868, 456};
constexpr Vec2 kScreenCentre{512, 384};
constexpr float kScytheRestX = 868, kScytheRestY = 516;

// The wipe must stay above the hint and the panel, or they would show over the closed circle. The
// finishing burst goes above all three.
constexpr int kHintZ = 100, kPanelZ = 100, kWipeZ = 200, kFinishBurstZ = 100000;
// At scale 17 the wipe is open and at 1 it is closed. kWipeHalf is the seconds for one of the two
// movements and must not exceed kNextFieldDelay, because wipe() holds the circle closed for the
// difference: 1.0 - 0.75 = 0.25 s.
constexpr float kWipeScale = 17, kWipeHalf = 0.75f;
constexpr float kCutSoundGate = 0.6f, kPraiseDelay = 1.5f, kNextFieldDelay = 1.0f, kTouchBackDelay = 0.5f;
constexpr float kCelebrationDelay = 3.5f;

// The path the hand hint sweeps over the field, one second a leg.
constexpr Vec2 kHintPath[] = {{628, 570}, {641, 371}, {384, 542}, {599, 455}, {330, 413}, {636, 338}, {352, 358}};

// Appreciation indexes this list with 0 to 3. The space before the extension is part of each file
// name.
constexpr const char* kPraise[4] = {"AWESOME .mp3", "DO IT CAREFULLY .mp3", "YOU GOING GOOD .mp3", "VERY GOOD .mp3"};

// One field's stalk places as engine points, made once.
template <const auto& Places>
std::span<const Vec2> pointsOf() {
    // A static local of each template instance, filled on the first call. The returned span points
    // into it, so it stays valid after the function returns.
    static const auto points = [] {
        std::array<Vec2, Places.size()> out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = {Places[i].x, Places[i].y};
        return out;
    }();
    return points;
}

// An invisible hit area: the picture's size is its size.
engine::Sprite* hitArea(Vec2 at) {
    auto* s = engine::Sprite::create(kHitAreaImage);
    // Without the fallback a missing picture would give an empty bounding box and its stalk could
    // not be hit properly.
    if (!s->isValid()) s->setContentSize(kHitAreaSize);
    s->setPosition(at);
    s->setVisible(false);
    return s;
}

// The two turns cancel out, so the swing does not drift. It is relative to the angle at the start:
// begun at 7 degrees it would swing between 7 and 17, so the scythe has to be straightened before
// a new wobble.
engine::Action* wobbleForever() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(0.5f, 10), engine::RotateBy::create(0.5f, -10)));
}

// The pattern must hold exactly one int conversion. The result is cut at 63 characters by the
// buffer.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

}  // namespace

// Any number outside 1 to 3 gives an empty span, so loops over it do nothing.
std::span<const Vec2> Harvest_Crop_View::stalkPlaces(int field) {
    switch (field) {
        case 1: return pointsOf<harvest_layout::kField1>();
        case 2: return pointsOf<harvest_layout::kField2>();
        case 3: return pointsOf<harvest_layout::kField3>();
        default: return {};
    }
}

// Worked out on each call because the horizontal shift I5_Width is a run-time value.
Vec2 Harvest_Crop_View::scytheRest() { return {kScytheRestX + I5_Width, kScytheRestY}; }

// The span is a view of the member array: it is valid as long as this screen lives, and the
// sprites stay owned by the scene.
std::span<engine::Sprite* const> Harvest_Crop_View::stalks(int field) const {
    switch (field) {
        case 1: return stalks1;
        case 2: return stalks2;
        case 3: return stalks3;
        default: return {};
    }
}

std::span<engine::Sprite* const> Harvest_Crop_View::hitAreas(int field) const {
    switch (field) {
        case 1: return hitAreas1;
        case 2: return hitAreas2;
        case 3: return hitAreas3;
        default: return {};
    }
}

// Adds each visibility flag as 0 or 1. Parked stalks are visible too, so field 2 counts 42 before
// it is laid out. A field number without stalks counts 0, which alone does not mean that a field
// was finished.
int Harvest_Crop_View::standingStalks(int field) const {
    int n = 0;
    for (engine::Sprite* s : stalks(field)) n += s->isVisible();
    return n;
}

// Looked up afresh each time instead of being stored; the result can be null, so callers test it
// before use.
SettingPanel* Harvest_Crop_View::panel() const { return activities::panelHandle(kViewNo).get(); }

// --- creation ---------------------------------------------------------------------------------

bool Harvest_Crop_View::init() {
    if (!engine::Layer::init()) return false;
    openActivityScreen(kViewNo, true);
    scheduleOnce(&Harvest_Crop_View::FirstSound, 0.5f);
    fieldNo = 1;

    // The scythe is built after the fields, so it joins the layer behind none of the stalks in the
    // child order.
    buildSky();
    buildFields();
    buildScythe();

    finishActivityScreen(kViewNo, kPanelZ);
    return true;
}

void Harvest_Crop_View::buildSky() {
    auto* sky = engine::Sprite::create(isIphone5 ? "HarvestView_sky_iphon.png" : "HarvestView_sky_ipad.png");
    sky->setPosition(kScreenCentre);
    addChild(sky);
    auto* sparkles = engine::ParticleSystem::create("SkyParticle.plist");
    sparkles->setPosition(kScreenCentre);
    addChild(sparkles);

    // Each cloud draws its picture, pause, heights and pace once, then drifts by for ever.
    auto next = [] { return pennyfield::randomValue(); };
    for (int i = 0; i < 5; ++i) {
        // The remainder plus one selects cloud picture 1, 2 or 3.
        auto* cloud = engine::Sprite::create(numbered("HarvestView_cloud0%d.png", int(next() % 3) + 1));
        // The pause is 1 to 10 s, both heights lie between 650 and 700, and the crossing takes 11
        // to 14 s.
        const float pause = float(next() % 10 + 1);
        const float h1 = float(next() % 51 + 650), h2 = float(next() % 51 + 650);
        const float travel = float(next() % 4 + 11);
        cloud->setPosition(0, 0);
        addChild(cloud);
        // The jump to x = -200 starts every round at the left edge again. The crossing covers 1700
        // points, so a cloud moves at about 121 to 155 points a second.
        cloud->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(pause), engine::Place::create({-200, h1}),
                                     engine::MoveTo::create(travel, {1500, h2}))));
    }

    auto* front = engine::Sprite::create(isIphone5 ? "HarvestView_bg_front_iphon.png" : "HarvestView_bg_front_ipad.png");
    front->setPosition(kScreenCentre);
    addChild(front);

    struct Tree {
        const char* image;
        Vec2 at;
        float first, second;  // the angles it sways to, two seconds each
    };
    // The opposite signs make the two trees lean in opposite directions at the same time.
    for (const Tree& t : {Tree{"HarvestView_tree1.png", {647, 547}, -4, 4}, Tree{"HarvestView_tree2.png", {600, 547}, 4, -4}}) {
        auto* tree = engine::Sprite::create(t.image);
        // The foot of the trunk is the pivot, so the crown sways while the base stays on the
        // ground.
        tree->setAnchorPoint({0.5f, 0});
        tree->setPosition(t.at);
        addChild(tree);
        tree->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(2, t.first), engine::RotateTo::create(2, t.second))));
    }
}

// Creates the sprites of all three fields at once. Later fields only move their sprites into place
// and give these two ground pictures a new texture.
void Harvest_Crop_View::buildFields() {
    fieldImage = engine::Sprite::create("HarvestView_farm01.png");
    fieldImage->setPosition(harvest_layout::kFieldCentre.x, harvest_layout::kFieldCentre.y);
    addChild(fieldImage);
    cutGroundImage = engine::Sprite::create("HarvestView_farm1_cutting.png");
    cutGroundImage->setPosition(harvest_layout::kStubbleCentre.x, harvest_layout::kStubbleCentre.y);
    addChild(cutGroundImage);

    // Field 1 stands ready; fields 2 and 3 wait out of sight with their hit areas.
    auto lay = [this](std::span<engine::Sprite*> stalkSlots, std::span<engine::Sprite*> hitSlots,
                      std::span<const Vec2> places, bool inPlay, Vec2 parked) {
        // The places are read by stalk index, so the slot arrays must not be longer than the place
        // list: 31, 42 and 35 entries in both.
        for (size_t i = 0; i < stalkSlots.size(); ++i) {
            auto* stalk = engine::Sprite::create(kStalkImage);
            stalk->setPosition(inPlay ? places[i] : parked);
            stalk->setTag(kStalkTag);
            addChild(stalk);
            stalkSlots[i] = stalk;
        }
        for (size_t i = 0; i < hitSlots.size(); ++i) {
            // The drop of field 1 is enough here because that is the one field laid in play;
            // layOutField applies the drop of the others.
            auto* area = hitArea(inPlay ? places[i] - Vec2(0, hitAreaDrop(1)) : parked);
            addChild(area);
            hitSlots[i] = area;
        }
    };
    lay(stalks1, hitAreas1, stalkPlaces(1), true, {});
    lay(stalks2, hitAreas2, stalkPlaces(2), false, kField2Parked);
    lay(stalks3, hitAreas3, stalkPlaces(3), false, kField3Parked);
}

void Harvest_Crop_View::buildScythe() {
    scythe = engine::Sprite::create(kScytheImage);
    // The fallback size keeps the scythe's bounding box large enough to be picked up when the
    // picture is missing.
    if (!scythe->isValid()) scythe->setContentSize(kScytheSize);
    // This point of the picture lands on the finger and is the pivot of the wobble. With the 220
    // by 300 size it is 176 from the left and 120 from the bottom, so an upright scythe at (868,
    // 516) covers x 692 to 912 and y 396 to 696.
    scythe->setAnchorPoint({0.8f, 0.4f});
    scythe->setPosition(scytheRest());
    // Keyboard and switch play: a press takes the scythe, which then sweeps over the stalks still
    // standing until the next press puts it down.
    engine::focus().add(scythe, {.group = engine::kPlayGroup,
                                 .available = [this] { return isTouchEnabled(); },
                                 .carry = true,
                                 .route = [this] {
                                     // Collects the centres of the hit areas still to be cut. The
                                     // list is empty while the scythe is not held, so there is
                                     // nothing to sweep over before the pick-up.
                                     std::vector<Vec2> left;
                                     if (scytheHeld != 1) return left;
                                     auto standing = stalks(fieldNo);
                                     auto areas = hitAreas(fieldNo);
                                     for (size_t i = 0; i < standing.size() && i < areas.size(); ++i)
                                         if (standing[i]->isVisible()) left.push_back(engine::worldCentre(areas[i]));
                                     // The finger and the blade are passed separately because the
                                     // blade area sits (-30, 120) away from the finger; it is the
                                     // blade that has to reach the targets.
                                     return engine::routeOver(engine::focus().finger(),
                                                              engine::worldCentre(bladeHitArea), left);
                                 }});
    addChild(scythe);
    wobble();

    // A child of this layer like the stalks' areas, so their bounding boxes share one coordinate
    // space and can be compared directly.
    bladeHitArea = hitArea(kBladeStart);
    addChild(bladeHitArea);

    // May be null, so later uses test it first.
    particles = ParticleSetup::create();
    if (particles) addChild(particles);

    handHint = engine::Sprite::create("Common_Hand_Indication.png");
    handHint->setPosition(1, 1);
    // The tag doubles as the hint's state: waiting until the first pick-up, shown afterwards.
    handHint->setTag(kHintWaitingTag);
    handHint->setVisible(false);
    addChild(handHint, kHintZ);
    std::vector<engine::FiniteTimeAction*> legs;
    for (Vec2 p : kHintPath) legs.push_back(engine::MoveTo::create(1, p));
    // The sweep already runs while the hand is hidden, so it can appear at any point of the path.
    // Seven legs make a round of seven seconds.
    handHint->runAction(engine::RepeatForever::create(engine::Sequence::create(legs)));
}

void Harvest_Crop_View::wobble() { scythe->runAction(wobbleForever()); }

// --- touches ----------------------------------------------------------------------------------

void Harvest_Crop_View::onTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    // Converted to this layer's space, in which the scythe and the stalks are positioned. Only the
    // first touch of the set counts.
    lastTouchPoint = convertToNodeSpace(touches.front()->getLocation());
    // A scythe already held is not picked up again by a second finger.
    if (scytheHeld != 0 || !scythe->getBoundingBox().containsPoint(lastTouchPoint)) return;

    // The first time the scythe is picked up the hand shows where to sweep.
    if (handHint->getTag() == kHintWaitingTag) {
        // Changing the tag makes this happen once per screen; cut hides the hand at the first
        // stalk.
        handHint->setTag(kHintShownTag);
        handHint->setVisible(true);
    }
    // The wobble may be stopped at any angle. Straightening the scythe here keeps the next wobble
    // from swinging around a crooked rest angle.
    scythe->setRotation(0);
    scythe->stopAllActions();
    scythe->setScale(1);
    // The panel stays out of the way during the sweep; onTouchesEnded and fieldDone bring it back.
    if (SettingPanel* p = panel()) p->setVisible(false);
    engine::AudioEngine::instance().playEffect("Tap button.mp3");
    scytheHeld = 1;
}

void Harvest_Crop_View::onTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    lastTouchPoint = convertToNodeSpace(touches.front()->getLocation());
    if (scytheHeld != 1) return;

    if (SettingPanel* p = panel()) p->setVisible(false);
    // Must come before the hit test below, which uses the new box. A finger at (500, 300) puts the
    // blade area at (470, 420).
    bladeHitArea->setPosition(lastTouchPoint + Vec2(kBladeDx, kBladeDy));
    scythe->setPosition(lastTouchPoint);

    const int field = fieldNo;
    auto areas = hitAreas(field);
    auto standing = stalks(field);
    // Reached with no stalks while fieldNo is 0 or 4, when a move still arrives between fields or
    // after the last one.
    if (standing.empty()) return;
    const engine::Rect blade = bladeHitArea->getBoundingBox();
    bool cutAny = false;
    for (size_t i = 0; i < standing.size(); ++i) {
        // Stalks already cut are skipped by visibility. The loop does not stop at the first hit,
        // since one move can pass over several stalks.
        if (!standing[i]->isVisible() || !blade.intersectsRect(areas[i]->getBoundingBox())) continue;
        cut(int(i));
        cutAny = true;
    }
    // Requiring a cut in this very move ties fieldDone to the last stalk falling, so a count of
    // zero alone cannot trigger it.
    if (cutAny && standingStalks(field) == 0) fieldDone();
}

// Cuts stalk i of the field in play.
void Harvest_Crop_View::cut(int i) {
    engine::Sprite* stalk = stalks(fieldNo)[i];
    engine::Sprite* area = hitAreas(fieldNo)[i];
    // Read before the area is sent away below, because the puff and the particles belong where the
    // stalk stood.
    const Vec2 at = area->getPosition();
    handHint->setVisible(false);
    auto* puff = engine::ParticleSystem::create(kCutPuff);
    puff->setPosition(at);
    addChild(puff);
    scheduleOnce(&Harvest_Crop_View::Appreciation, kPraiseDelay);
    // Stalks cut within 0.6 s of the sound's start share it, so a fast sweep does not pile up
    // dozens of copies.
    if (!cutSoundPlaying) {
        cutSoundPlaying = true;
        cutSoundId = engine::AudioEngine::instance().playEffect(kCutSound);
        scheduleOnce(&Harvest_Crop_View::Wheat_Sound_Resume, kCutSoundGate);
    }
    if (particles) particles->ResetParticle(false, at, 0.1f);
    // Hiding the stalk is what takes it out of standingStalks and of the keyboard route.
    stalk->setVisible(false);
    area->setVisible(false);
    stalk->setPosition(kCutAway);
    area->setPosition(kCutAway);
}

void Harvest_Crop_View::onTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    lastTouchPoint = convertToNodeSpace(touches.front()->getLocation());
    if (SettingPanel* p = panel()) p->setVisible(true);
    // Only a held scythe lost its wobble. Starting one for any other finger would add a second
    // endless swing on top of the first.
    if (scytheHeld == 1) {
        wobble();
        scythe->setPosition(scytheRest());
    }
    scytheHeld = 0;
}

// --- fields -----------------------------------------------------------------------------------

void Harvest_Crop_View::fieldDone() {
    // Has to run before fieldNo changes, since the lookup depends on it.
    for (engine::Sprite* s : stalks(fieldNo)) s->setVisible(false);
    if (SettingPanel* p = panel()) p->setVisible(true);
    if (fieldNo == 3) {
        // The value 4 selects no stalks, so further moves cut nothing while the celebration is
        // pending.
        fieldNo = 4;
        auto& audio = engine::AudioEngine::instance();
        audio.playEffect("WOW ALL THE CROPS ARE HARVESTED .mp3");
        setTouchEnabled(false);
        scythe->setPosition(kScytheGone);
        audio.playEffect("particle 2.mp3");
        auto* burst = engine::ParticleSystem::create("PhaseCompleteParticle.plist");
        burst->setPosition(kScreenCentre);
        addChild(burst, kFinishBurstZ);
        scheduleOnce(&Harvest_Crop_View::Navigate_To_Level, kCelebrationDelay);
        return;
    }
    // Remembered because fieldNo is cleared next. Only 1 or 2 can arrive here, which is why the
    // second branch below needs no test.
    const int done = fieldNo;
    fieldNo = 0;
    setTouchEnabled(false);
    wipe();
    if (done == 1) scheduleOnce(&Harvest_Crop_View::Pattern_Call2, kNextFieldDelay);
    else scheduleOnce(&Harvest_Crop_View::Pattern_Call3, kNextFieldDelay);
}

// The circular wipe closes over the screen and opens again; the scythe goes back to its place
// meanwhile, still held if the finger is (it does not wobble until that finger lets go).
void Harvest_Crop_View::wipe() {
    circleWipe = engine::Sprite::create(kWipeImage);
    circleWipe->setPosition(kScreenCentre);
    // Starts wide open, so the first step of the sequence is the closing.
    circleWipe->setScale(kWipeScale);
    addChild(circleWipe, kWipeZ);
    // Closed from the end of its closing until the next field is laid out, so the field changes
    // behind the closed wipe and the wipe opens on the new field.
    circleWipe->runAction(engine::Sequence::create(engine::ScaleTo::create(kWipeHalf, 1),
                                                   engine::DelayTime::create(kNextFieldDelay - kWipeHalf),
                                                   engine::ScaleTo::create(kWipeHalf, kWipeScale)));
    scythe->setPosition(scytheRest());
}

void Harvest_Crop_View::Pattern_Call2(float) { layOutField(2); }
void Harvest_Crop_View::Pattern_Call3(float) { layOutField(3); }

void Harvest_Crop_View::layOutField(int field) {
    setTouchEnabled(false);
    // Counted from the wipe's start, the field changes at 1.0 s, touch returns at 1.5 s and the
    // wipe is fully open at 1.75 s.
    scheduleOnce(&Harvest_Crop_View::Touch_Enable, kTouchBackDelay);
    fieldNo = field;
    auto& cache = engine::Director::instance().getTextureCache();
    // The two patterns differ in the zero: field 2 uses HarvestView_farm02.png and
    // HarvestView_farm2_cutting.png.
    const std::string fieldPicture = numbered("HarvestView_farm0%d.png", field);
    const std::string stubblePicture = numbered("HarvestView_farm%d_cutting.png", field);
    // Both pictures are put into the cache first, so the texture changes below find them there.
    cache.addImage(fieldPicture);
    cache.addImage(stubblePicture);
    fieldImage->setTexture(fieldPicture);
    cutGroundImage->setTexture(stubblePicture);
    auto places = stalkPlaces(field);
    auto standing = stalks(field);
    auto areas = hitAreas(field);
    for (size_t i = 0; i < standing.size(); ++i) {
        standing[i]->setPosition(places[i]);
        // Field 3 has the larger drop: its first stalk at (413, 562) gets an area at (413, 532),
        // while the first of field 2 at (383, 563) gets one at (383, 543).
        areas[i]->setPosition(places[i] - Vec2(0, hitAreaDrop(field)));
    }
}

void Harvest_Crop_View::Touch_Enable(float) { setTouchEnabled(true); }

// --- voice and sounds -------------------------------------------------------------------------

void Harvest_Crop_View::FirstSound(float) {
    engine::AudioEngine::instance().playEffect(pennyfield::randomValue() % 2 ? "HEY YOU NEED TO HARVEST THE CROPS .mp3"
                                                                           : "TIME TO HARVEST THE CROPS.mp3");
}

void Harvest_Crop_View::Appreciation(float) {
    // Values 4 to 7 stay silent, so about half of the calls say nothing.
    const uint32_t r = pennyfield::randomValue() % 8;
    if (r < 4) engine::AudioEngine::instance().playEffect(kPraise[r]);
}

void Harvest_Crop_View::Wheat_Sound_Resume(float) {
    // Opens the gate again, so the next cut starts a new sound; the old one is stopped by its id
    // and other effects play on.
    cutSoundPlaying = false;
    engine::AudioEngine::instance().stopEffect(cutSoundId);
}

void Harvest_Crop_View::Navigate_To_Level(float) { engine::Director::instance().replaceScene(CompleteScreen::scene()); }

void Harvest_Crop_View::onExitTransitionDidStart() {
    GameScreen::onExitTransitionDidStart();
    // The fade to the map keeps this scene running for a moment: no praise, burst, next field or
    // celebration may start in it.
    setTouchEnabled(false);
    unscheduleAllCallbacks();
    // The particle helper keeps callbacks of its own, which clearing this screen's callbacks does
    // not reach.
    if (particles) particles->unscheduleAllCallbacks();
}

// Its row: the wheat field, right of the hen house's roof.
PENNYFIELD_ACTIVITY(Harvest_Crop_View, {.viewNo = Harvest_Crop_View::kViewNo,
                                        .station = {.image = "LEVEL_SCREEN_harvest_sand.png",
                                                    .pos = {744, 476},
                                                    .hitArea = {636, 356, 273, 240},
                                                    .drawnAfter = activities::MapScenery::TomatoBed},
                                        .nextArrowShifted = true,
                                        .panelName = "Setting2",
                                        .reportsAnalytics = true});
