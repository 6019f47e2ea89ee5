/*
 * Builds a celebration scene in layers and then keeps it alive with timers. View_No is read here,
 * not set: it still names the activity just finished and decides whether four girls cheer or one
 * holds a crop. The girls are created in either case, and the crop variant rearranges them
 * afterwards. Idle changes go through the skeletons' animation track, where the looping entrance
 * has to be left at the end of a loop. The settings panel supplies the arrow that leads on, with
 * its other buttons hidden.
 */
#include "CompleteScreen.h"

#include <string>

#include "MultiLanguage.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Positions are in design points and are multiplied by the screen factors when a girl is built.
struct GirlInfo {
    const char* skeleton;
    const char* entrance;  // what she plays as she pops up
    Vec2 pos;
};
const GirlInfo kGirls[4] = {{"Girl_1", "Down_Normal", {243, 32}},
                            {"Girl_2", "Down_Normal", {437, 36}},
                            {"Girl_3", "Down_Happy", {622, 32}},
                            {"Girl_4", "Down_Normal", {821, 32}}};
// After the harvest or the tomato garden girl 3 stands alone here, holding the crop.
const Vec2 kCropGirlPos(552, 32);
const Vec2 kOutOfSight(100000, 100000);
// Shared by the title and the girls, so they reach full size together.
constexpr float kPopTime = 0.5f;
constexpr int kPanelZ = 1000;
constexpr int kTitleZ = 10;

const auto xFactor = screen::factorX;
const auto yFactor = screen::factorY;
const auto meanScale = screen::factorMean;

// The crop girl 3 holds after the activity `viewNo`, or null when all four girls cheer.
const char* cropOf(int viewNo) {
    // The numbers are those of kCropHarvest (4) and kTomatoGarden (5). The names returned are
    // animation names of girl 3, and Girl3_EyeBlink adds "_EB" to them.
    if (viewNo == 4) return "Wheat";
    if (viewNo == 5) return "Tomato";
    return nullptr;
}

}  // namespace

bool CompleteScreen::init() {
    if (!Layer::init()) return false;
    AudioEngine::instance().playEffect("kids cheer.mp3");
    Complete_Screen_Active = true;
    setTouchEnabled(true);
    // Set before anything is placed, because the title, the arrow and the home button include it
    // in their x.
    if (isIphone5) I5_Width = 44;

    buildSky();

    const float mean = meanScale();
    title = Label::createWithTTF(QelMultiLanguageString("Awesome"), "arial", 50);
    title->setPosition(512 * xFactor(), 0);
    title->setScale(xFactor(), yFactor());
    screen::styleCelebrationTitle(title);
    addChild(title, kTitleZ);  // above the confetti, which bursts right over it
    title->runAction(Spawn::create(ScaleTo::create(kPopTime, mean),
                                   MoveTo::create(kPopTime, {512 * xFactor() + I5_Width, 644 * yFactor()})));

    // Must come before the crop case below, which moves the girls created here.
    buildGirls();

    particles = ParticleSetup::create();
    addChild(particles);
    particles->ResetParticle(true, {512, 384}, 0.1f);

    if (const char* crop = cropOf(View_No)) {
        // The other girls are parked, not removed: their idle timers keep running and still use
        // these pointers.
        for (int i : {0, 1, 3}) girls[i]->setPosition(kOutOfSight);
        girls[2]->setPosition(kCropGirlPos.x * xFactor(), kCropGirlPos.y * yFactor());
        // Replaces the entrance loop on track 0. It loops as well, so Girl3_EyeBlink has something
        // to queue behind.
        girls[2]->setAnimation(0, crop, true);
    }

    buildPanel();
    // Moves every child with the layer. The home button was placed 44 points to the left, so it
    // ends at its base x, while the title and the arrow end 88 points to the right of theirs.
    if (isIphone5) setPositionX(getPositionX() + 44);

    schedule(static_cast<void (CompleteScreen::*)(float)>(&CompleteScreen::ScaleMyView), 0);
    scheduleOnce(static_cast<void (CompleteScreen::*)(float)>(&CompleteScreen::Set_Keypad_On), 3.5f);
    ScaleMyView_Init();

    auto* home = MenuItemImage::create("Setting_menu.png", "Setting_menu.png",
                                       [this](Ref* sender) { method_level(sender); });
    home->setTag(1001);
    home->setScale(mean);
    auto* homeMenu = Menu::create({home});
    homeMenu->setPosition(80 * xFactor() - I5_Width, 711 * yFactor());
    addChild(homeMenu);
    return true;
}

// Children at the same z draw in the order they are added, so the ground goes in last to cover sky
// and clouds, and the girls, built afterwards, stand in front of it.
void CompleteScreen::buildSky() {
    const float sx = xFactor(), sy = yFactor();
    auto* sky = Sprite::create(isIphone5 ? "Awesome_sky_iphon.png" : "Awesome_sky_ipad.png");
    sky->setPosition(512 * sx, 384 * sy);
    // The wide picture is used at its own size; the other is stretched by the screen factors.
    if (!isIphone5) sky->setScale(sx, sy);
    addChild(sky);

    auto* sparkles = ParticleSystem::create("SkyParticle.plist");
    sparkles->setPosition(512 * sx, 384 * sy);
    sparkles->setScale(sx, sy);
    addChild(sparkles);

    for (int i = 1; i <= 3; ++i) {
        auto* cloud = Sprite::create("HarvestView_cloud0" + std::to_string(i) + ".png");
        // Parked out of view until its first wait is over and Place puts it at the left edge.
        cloud->setPosition(10000, 10000);
        cloud->setScale(sx, sy);
        addChild(cloud);
        // Each cloud drifts across at its own height and pace, drawn once for the cloud.
        float wait = float(pennyfield::randomValue() % 10 + 1);
        // Heights fall in 650 to 700, the drift takes 11 to 14 s and the wait 1 to 10 s. The wait
        // is inside the repeat, so it is also the pause at the right end before each new crossing.
        float y1 = float(pennyfield::randomValue() % 51 + 650);
        float t = float((pennyfield::randomValue() & 3) + 11);
        float y2 = float(pennyfield::randomValue() % 51 + 650);
        cloud->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(wait), Place::create({-200 * sx, y1 * sy}), MoveTo::create(t, {1500 * sx, y2 * sy}))));
    }

    auto* ground = Sprite::create("Awesome_bg_ipad.png");
    ground->setPosition(512 * sx, 384 * sy);
    ground->setScale(sx, sy);
    addChild(ground);
}

void CompleteScreen::buildGirls() {
    const float mean = meanScale();
    for (int i = 0; i < 4; ++i) {
        const GirlInfo& g = kGirls[i];
        std::string base = g.skeleton;
        auto* girl = SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
        Vec2 pos(g.pos.x * xFactor(), g.pos.y * yFactor());
        girl->setAnchorPoint({0.5f, 0});
        girl->setPosition(pos);
        girl->setSlotsToSetupPose();
        girl->setTimeScale(1.0f);
        girl->setAnimation(0, g.entrance, true);
        // She grows from a tenth of her size to full size. The move that runs alongside ends where
        // she already stands.
        girl->setScale(mean * 0.1f);
        addChild(girl);
        girl->runAction(Spawn::create(ScaleTo::create(kPopTime, mean), MoveTo::create(kPopTime, pos)));
        girls[i] = girl;
    }
    // Different periods keep the girls from changing in step: the first two coincide every 6 s,
    // all four every 60 s.
    schedule(&CompleteScreen::Girl1_EyeBlink, 2.0f);
    schedule(&CompleteScreen::Girl2_EyeBlink, 3.0f);
    schedule(&CompleteScreen::Girl3_EyeBlink, 4.0f);
    schedule(&CompleteScreen::Girl4_EyeBlink, 5.0f);
}

void CompleteScreen::buildPanel() {
    SettingPanel* panel = SettingPanel::create();
    setting_completescrn = panel;
    // Without a panel the screen still opens, but has no arrow.
    if (!panel) return;
    addChild(panel, kPanelZ);
    panel->Hide_Buttons();
    panel->nextMenu->setPosition(965 * xFactor() + I5_Width, 711 * yFactor());

    // The arrow pulses for as long as the screen shows.
    const float mean = meanScale();
    // The resting size is also the low end of the pulse, so the loop starts without a jump. With a
    // mean scale of 1 it runs from 1.2 to 1.3 on the wide phone and from 1.0 to 1.1 elsewhere.
    const float rest = isIphone5 ? mean * 1.2f : mean;
    const float big = isIphone5 ? mean * 1.3f : mean * 1.1f;
    panel->nextItem->setScale(rest);
    panel->nextItem->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, big), DelayTime::create(0.001f),
                                                                      ScaleTo::create(1.0f, rest),
                                                                      DelayTime::create(0.001f))));
}

void CompleteScreen::record(const TouchSet& touches) {
    // An empty set keeps the last point. The point is in this layer's space, so the wide-phone
    // shift is taken out.
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->getLocation());
}

// A girl's idle change: a blink or a happy face, at random.
void CompleteScreen::idleChange(int i) {
    changeTo(girls[i], (pennyfield::randomValue() & 1) ? "Fully_Normal_EB" : "Fully_Happy");
}

// Cutting into the crouching loop she pops up with would make her a head taller from one frame to
// the next: a change waits for the end of the loop in progress, where that pose meets the next one.
void CompleteScreen::changeTo(SkeletonAnimation* girl, const char* animation) {
    // An empty track gives null and takes the direct path below.
    if (TrackEntry* now = girl->getCurrent(0); now && now->getLoop()) {
        girl->addAnimation(0, animation, false);
        return;
    }
    // Reached once the loop has given way to a one-shot animation. The slots are reset first, so
    // attachments set by the previous animation do not linger in the next.
    girl->setSlotsToSetupPose();
    girl->clearTrack(0);
    girl->setAnimation(0, animation, false);
}

void CompleteScreen::Girl1_EyeBlink(float) { idleChange(0); }
void CompleteScreen::Girl2_EyeBlink(float) { idleChange(1); }
void CompleteScreen::Girl4_EyeBlink(float) { idleChange(3); }

void CompleteScreen::Girl3_EyeBlink(float) {
    SkeletonAnimation* girl = girls[2];
    if (const char* crop = cropOf(View_No)) {
        // She keeps holding the crop: a blink with it, then back to holding it.
        std::string name = crop;
        // Both are queued behind the loop in progress. Ending on a loop again leaves the track
        // ready for the next timer call.
        girl->addAnimation(0, name + "_EB", false);
        girl->addAnimation(0, name, true);
        return;
    }
    changeTo(girl, (pennyfield::randomValue() & 1) ? "Fully_Normal_EB" : "Fully_Happy");
}
