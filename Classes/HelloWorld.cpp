/*
 * Builds and runs the main menu. init assembles the backdrop, the animated characters, the title,
 * the buttons and the gear panel, then starts the timers that animate them and, after three
 * seconds, turn touch on. A tap on the title starts the rain and grows the plants once, and later
 * taps make it sway; the play button locks input and changes to the map scene a second later. The
 * language button opens a chooser that the back key closes, with isopen_multi_lang telling the key
 * which case it is in. The panel's switches change the shared sound flags, and its share button
 * saves a picture of the scene.
 */
#include "HelloWorld.h"

#include <cmath>
#include <cstdio>

#include "LanguageSelection.h"
#include "demoClass.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/TransitionRadial.h"
#include "engine/director/FocusManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Settings.h"
#include "engine/scene/RenderTexture.h"

using namespace engine;

namespace {

struct Placed {
    float x, y, scale;
};

// Shadows under the girl, the sheep and the horse.
constexpr Placed kShadows[] = {{877, 66, 0.8f}, {340, 300, 0.5f}, {651, 334, 0.3f}, {885, 261, 1.0f}};
// The six sand heaps lie within a few points of the six plants, though in another order.
constexpr Placed kSand[] = {{402, 50, 1}, {556, 63, 1}, {483, 32, 1}, {630, 24, 1}, {365, 29, 0.8f}, {537, 12, 0.8f}};
// Plants start at scale 0 and grow to `scale` when it rains.
constexpr Placed kPlants[] = {{484, 32, 1}, {629, 22, 1}, {536, 10, 0.6f}, {363, 29, 0.6f}, {400, 48, 0.8f}, {556, 64, 1}};
// Paired by index with the plant places above, so both lists need six entries in matching order.
constexpr const char* kPlantImages[] = {"mainscreen_plant1.png", "mainscreen_plant1.png", "mainscreen_plant1.png",
                                        "mainscreen_plant1.png", "mainscreen_plant2.png", "mainscreen_plant2.png"};
// Sheep: scale x, scale y (mirrored when negative), position.
struct SheepPlace {
    float sx, sy, x, y;
};
// The order fixes the index of each sheep, which the sheep columns of the random animation table
// rely on.
constexpr SheepPlace kSheep[] = {{0.2f, 0.2f, 879, 61}, {0.1f, 0.1f, 339, 298}, {-0.08f, 0.08f, 652, 335}};

struct LanguageTitle {
    int languageId;
    const char* image;
};
// A language not listed here gets the title assembled from separate pieces in buildTitle.
constexpr LanguageTitle kTitles[] = {{2, "title_Arabic.png"},   {10, "title_German.png"},   {13, "title_English.png"},
                                     {15, "title_Spanish.png"}, {19, "title_French.png"},   {21, "title_Hindi.png"},
                                     {26, "title_Japanese.png"}, {29, "title_Korian.png"},  {34, "title_Dutch.png"},
                                     {41, "title_Russian.png"}, {54, "title_Chinise.png"}};
constexpr Vec2 kTitlePosition{532, 602};
constexpr Placed kTitlePieces[] = {{698, 641, 0}, {531, 510, 0}, {724, 1208, 0}};

// One row of the random animation table: what each character queues, which sheep jump runs only
// once (-1: none, else the sheep and its flag), the sound and the delay of the idle reset.
struct RandomRow {
    const char* girl;
    const char* horse;
    const char* sheep[3];
    int onceSheep;
    int onceFlag;
    const char* sound;
    float idleAfter;
};
// In the first row sheep 2 jumps once under flag 0: the first time the row is drawn the jump is
// queued, and afterwards that sheep sits the row out while the others still play.
constexpr RandomRow kRandom[] = {
    {"Looking_Left_Happy_EB", "Idle_Happy", {"Happy", "Dance_EB", "Jump"}, 2, 0, nullptr, 2.5f},
    {"Looking_Left_Happy_Normal", "Idle_Happy_EB", {"Jump", "Happy_EB", "Lookaround"}, 0, 1, nullptr, 2.5f},
    {"Looking_Right_Happy", "Idle_EB", {"Lookaround", "Jump", "Dance"}, 1, 2, nullptr, 2.5f},
    {"Looking_Right_Happy_EB", "Happy", {"Jump_EB", "Ideal2_EB", "Happy"}, 0, 3, "horse.mp3", 3.5f},
    {"Down_Happy", "Lookaround", {"Dance", "Happy", "Dance_EB"}, -1, -1, nullptr, 2.5f},
};

// The title's shake: eight steps of 0.03 s around where it stands.
constexpr Vec2 kShake[] = {{3, 3}, {0, -4}, {-5, 0}, {3, 0.75f}, {3, 3}, {0, -5}, {-5, 0}, {0, 0}};

// The resting place of all four panel buttons; the closed panel is a stack at this point.
constexpr Vec2 kPanelClosed{60, 430};
constexpr const char* kClick = "Other button.mp3";

// The skeleton and its atlas must share the base name. The start animation loops on track 0, the
// track that the timers later queue to, and the caller has to add the result to the scene.
SkeletonAnimation* character(const char* name, float scale, float x, float y, const char* anim) {
    auto* s = SkeletonAnimation::createWithFile(std::string(name) + ".json", std::string(name) + ".atlas");
    s->setSlotsToSetupPose();
    s->setScale(scale);
    s->setPosition(x, y);
    s->setAnimation(0, anim, true);
    return s;
}

// After the delay the item grows for 1 s and shakes for 0.8 s. The turns of -5 and +10 would leave
// it 5 degrees off, so the last step turns it to exactly 0.
Action* popIn(float delay, float scale) {
    return Sequence::create(DelayTime::create(delay), EaseSineOut::create(ScaleTo::create(1.0f, scale)),
                            RotateBy::create(0.2f, -5), RotateBy::create(0.4f, 10), RotateTo::create(0.2f, 0));
}

// Both states get the picture, or a pressed button would still show the old one.
void setItemImage(MenuItemImage* item, const char* file) {
    item->setNormalImageFile(file);
    item->setSelectedImageFile(file);
}

// One of the panel's two sound switches: flipped, heard at once, shown on its button, and stored,
// so that a grown-up's choice survives a restart.
struct SoundSwitch {
    // A reference to the global flag, so flip changes the value that the rest of the program
    // reads.
    int& flag;
    // Pointer to the volume setter, which lets one function serve both the music and the effects
    // switch.
    void (AudioEngine::*setVolume)(float);
    const char* onImage;
    const char* offImage;
    const char* key;
};
void flip(const SoundSwitch& sw, MenuItemImage* item) {
    // Any value other than 1 counts as off and becomes 1, so the stored flag is 0 or 1 after a
    // flip.
    sw.flag = sw.flag == 1 ? 0 : 1;
    (AudioEngine::instance().*sw.setVolume)(sw.flag == 1 ? 1.0f : 0.0f);
    setItemImage(item, sw.flag == 1 ? sw.onImage : sw.offImage);
    auto& st = Settings::shared();
    st.setInt(sw.key, sw.flag);
    // Written out at once rather than left for a later save, so the choice is kept even if the
    // program ends soon after.
    st.flush();
}

}  // namespace

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    // Taps are ignored until set_touch_on runs at 3 s, when the title's entrance, at most 2.5 s
    // long, is over.
    setTouchEnabled(false);
    scheduleOnce(&HelloWorld::Popup_Custom, 1.0f);

    buildBackdrop();
    buildCharacters();
    buildTitle();
    // The title answers a tap (the rain, the plants): a focus target while the menu takes touches.
    engine::focus().add(titleSprite, {.available = [this] { return isTouchEnabled(); }});
    buildButtons();

    auto& audio = AudioEngine::instance();
    // The names mislead: sound_flag governs the background music and music governs the effects.
    audio.setBackgroundMusicVolume(sound_flag == 0 ? 0.0f : 1.0f);
    audio.setEffectsVolume(music == 0 ? 0.0f : 1.0f);

    buttonAnimationStep = 1;
    scheduleOnce(&HelloWorld::Title_Vocal, 0.3f);
    // The first call comes after the entrance animations, at 4.5 s, and the others follow every
    // 1.5 s.
    schedule(&HelloWorld::Button_Animation, 1.5f, kRepeatForever, 4.5f);
    schedule(&HelloWorld::random_Animation, 3.5f, kRepeatForever, 3.5f);
    scheduleOnce(&HelloWorld::set_touch_on, 3.0f);

    languageItem->runAction(popIn(2.5f, isIphone5 ? 1.2f : 1.0f));
    // The button drops in from below the screen to the left edge; the wider screen moves that edge
    // out by I5_Width.
    Vec2 languageEnd(60.0f - float(I5_Width), isIphone5 ? 590.0f : 600.0f);
    languageMenu->runAction(
        Sequence::create(DelayTime::create(2.5f), EaseBounceOut::create(MoveTo::create(1.0f, languageEnd))));

    // Comes after the buttons and before the lock test below, which needs both menus to exist.
    create_SettingPanel();
    // A kiosk run: the grown-ups' buttons are locked, so they are not shown either.
    if (settingsLocked) {
        panelMenu->setVisible(false);
        languageMenu->setVisible(false);
    }

    // The main menu follows only scale values that arrive while it shows (no immediate scaling).
    schedule(&HelloWorld::ScaleMyView, 0);
    scheduleOnce(&HelloWorld::Set_Keypad_On, 2.0f);
    return true;
}

void HelloWorld::buildBackdrop() {
    if (isIphone5) setPositionX(getPositionX() + 44);
    auto* bg = Sprite::create(isIphone5 ? "mainscreen_bg_iphone.png" : "mainscreen_bg.png");
    bg->setPosition(512, 384);
    addChild(bg);

    auto* sky = ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(512, 784);
    addChild(sky);

    // The loop variable is a reference to the array slot, so the sprites created here are kept in
    // the member.
    for (auto*& cloud : clouds) {
        char name[40];
        std::snprintf(name, sizeof name, "HarvestView_cloud0%d.png", int(pennyfield::randomValue() % 3 + 1));
        cloud = Sprite::create(name);
        // Keeps the cloud out of sight during its first pause; the sequence then places it at the
        // left edge.
        cloud->setPosition(10000, 10000);
        // Each cloud waits 1 to 10 s, flies between heights 650 and 700 and needs 11 to 14 s to
        // cross.
        float wait = float(pennyfield::randomValue() % 10 + 1);
        float y = float(650 + pennyfield::randomValue() % 51);
        float y2 = float(650 + pennyfield::randomValue() % 51);
        float travel = float(11 + pennyfield::randomValue() % 4);
        cloud->runAction(RepeatForever::create(Sequence::create(DelayTime::create(wait), Place::create({-200, y}),
                                                                MoveTo::create(travel, {1500, y2}))));
        addChild(cloud);
    }
}

void HelloWorld::buildCharacters() {
    auto* shadow = Sprite::create("General_shadow.png");
    shadow->setPosition(135, 124);
    addChild(shadow);
    girl = character("Girl_1", 0.8f, 153, 107, "Ideal_Happy");
    addChild(girl);

    for (const Placed& p : kShadows) {
        auto* s = Sprite::create("General_shadow.png");
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        addChild(s);
    }
    horse = character("Horse", 0.22f, 900, 244, "Idle_EB");
    addChild(horse);
    for (int i = 0; i < 3; ++i) {
        sheep[i] = character("WhiteSheep", 1.0f, kSheep[i].x, kSheep[i].y, "Ideal_EB");
        // Replaces the uniform scale given above, because a mirrored sheep needs different signs
        // for width and height.
        sheep[i]->setScale(kSheep[i].sx, kSheep[i].sy);
        addChild(sheep[i]);
    }

    auto* basket = Sprite::create("mainscreen_basket.png");
    basket->setPosition(219, 133);
    // The basket and the grass get a higher z than the characters, so they cover their lower
    // parts.
    addChild(basket, 2);
    auto* grass = Sprite::create("mainscreen_grass.png");
    grass->setPosition(785, 280);
    addChild(grass, 2);
    for (const Placed& p : kSand) {
        auto* s = Sprite::create("mainscreen_sand.png");
        s->setPosition(p.x, p.y);
        s->setScale(p.scale);
        addChild(s);
    }
    for (int i = 0; i < 6; ++i) {
        plants[i] = Sprite::create(kPlantImages[i]);
        // Invisible at scale 0 until the rain. With the anchor at the bottom centre the plant then
        // grows upwards out of the ground.
        plants[i]->setScale(0);
        plants[i]->setAnchorPoint({0.5f, 0.0f});
        plants[i]->setPosition(kPlants[i].x, kPlants[i].y);
        addChild(plants[i]);
    }
    rainParticle = ParticleSystem::create("Rain_Particale.plist");
    rainParticle->setPosition(512, 650);
    // Created silent; the first tap on the title restarts it with resetSystem.
    rainParticle->stopSystem();
    addChild(rainParticle);
}

void HelloWorld::buildTitle() {
    // The whole title hangs on its own layer, so shaking or swaying that layer moves all pieces
    // together, and its running actions tell whether the title is busy.
    titleLayer = Layer::create();
    addChild(titleLayer);

    const char* image = nullptr;
    for (const LanguageTitle& t : kTitles)
        if (t.languageId == LanguageID) image = t.image;

    // A listed language has its title in one picture. The other branch alone fills titlePieces and
    // titleClouds, while both set titleSprite, which the code after them uses.
    if (image) {
        titleSprite = Sprite::create(image);
        titleLayer->addChild(titleSprite, 2);
    } else {
        titleClouds[0] = Sprite::create("mainscreen_cloud1.png");
        titleClouds[0]->setPosition(528, 583);
        titleLayer->addChild(titleClouds[0], 2);
        titleSprite = Sprite::create("mainscreen_title1.png");
        titleLayer->addChild(titleSprite, 2);
        for (int i = 0; i < 3; ++i) {
            char name[32];
            // Piece i is numbered from 2 because picture 1 is the main title: i = 0 gives
            // mainscreen_title2.png.
            std::snprintf(name, sizeof name, "mainscreen_title%d.png", i + 2);
            titlePieces[i] = Sprite::create(name);
            titlePieces[i]->setScale(0);
            titlePieces[i]->setPosition(kTitlePieces[i].x, kTitlePieces[i].y);
            titleLayer->addChild(titlePieces[i], 2);
        }
        // Lifts the last piece above the front cloud, which is added at 3; the other pieces stay
        // behind that cloud.
        titlePieces[2]->setLocalZOrder(4);
        titleClouds[1] = Sprite::create("mainscreen_cloud2.png");
        titleClouds[1]->setPosition(524, 582);
        titleLayer->addChild(titleClouds[1], 3);

        // The jump ends where the piece already stands, so it hops 200 points up and lands in
        // place while it grows.
        titlePieces[0]->runAction(Spawn::create(JumpTo::create(1.0f, {698, 641}, 200, 1), ScaleTo::create(1.0f, 1)));
        titlePieces[1]->runAction(Sequence::create(
            DelayTime::create(1.0f), Spawn::create(JumpTo::create(1.0f, {531, 510}, 250, 1), ScaleTo::create(1.0f, 1))));
        // This piece drops 500 points from y 1208 to 708 between 1.5 and 2.5 s, the last part of
        // the title to arrive.
        titlePieces[2]->runAction(
            Sequence::create(DelayTime::create(1.5f), Spawn::create(EaseSineOut::create(MoveTo::create(1.0f, {724, 708})),
                                                                    ScaleTo::create(1.0f, 1))));
        for (auto* c : titleClouds) {
            c->setOpacity(0);
            c->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(1.0f)));
        }
    }
    // Shared by both kinds of title: the sprite grows from nothing during one hop in place.
    titleSprite->setScale(0);
    titleSprite->setLocalZOrder(2);
    titleSprite->setPosition(kTitlePosition);
    titleSprite->runAction(Spawn::create(JumpTo::create(1.0f, kTitlePosition, 200, 1), ScaleTo::create(1.0f, 1)));
}

void HelloWorld::buildButtons() {
    playItem = MenuItemImage::create("mainscreen_play.png", "mainscreen_play.png", [this](Ref* s) { Play_Action(s); });
    playItem->setScale(0);
    playItem->setAnchorPoint({0.5f, 0.0f});
    playMenu = Menu::create({playItem});
    playMenu->setPosition(517, 406);
    addChild(playMenu, 3);
    // The menu slides from y 406 down to 207 during the same second in which the button inside it
    // grows.
    playMenu->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, {517, 207})));
    // The three turns of -5, +10 and -5 add up to zero, so the button ends upright.
    playItem->runAction(Sequence::create(DelayTime::create(1.0f), EaseSineOut::create(ScaleTo::create(1.0f, 1)),
                                         DelayTime::create(0.3f), RotateBy::create(0.2f, -5),
                                         RotateBy::create(0.4f, 10), RotateBy::create(0.2f, -5)));

    languageItem =
        MenuItemImage::create("mainscreen_multi.png", "mainscreen_multi.png", [this](Ref* s) { Menu_Action(s); });
    // Menu_Action ignores senders without this tag.
    languageItem->setTag(kTagLanguage);
    languageItem->setScale(0);
    languageMenu = Menu::create({languageItem});
    // Waits below the screen; init moves it up after 2.5 s.
    languageMenu->setPosition(60, -300);
    addChild(languageMenu, 3);
}

// --- timers --------------------------------------------------------------------------------------

void HelloWorld::Popup_Custom(float) {
    demoClass::QELPromotion_ShowMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(true);
    setKeypadEnabled(true);
}

void HelloWorld::Title_Vocal(float) { AudioEngine::instance().playEffect("pennyfield .mp3"); }

void HelloWorld::Button_Animation(float) {
    // The step runs from 1 to 5, so four calls only count and the fifth animates: the play button
    // pops every 7.5 s.
    bool wraps = buttonAnimationStep == 5;
    buttonAnimationStep = wraps ? 1 : buttonAnimationStep + 1;
    if (!wraps) return;
    // Hidden while its size jumps to 1.2, so only the bounce down to 0.8 and back to 1.0 is seen.
    playItem->runAction(Sequence::create(Hide::create(), ScaleTo::create(0, 1.2f), Show::create(),
                                         ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.0f)));
}

void HelloWorld::random_Animation(float) {
    const RandomRow& row = kRandom[pennyfield::randomValue() % 5];
    // Queued behind what track 0 is playing instead of cutting it off, so the change is smooth.
    girl->addAnimation(0, row.girl, false, 0);
    horse->addAnimation(0, row.horse, false, 0);
    for (int i = 0; i < 3; ++i) {
        if (i == row.onceSheep) {
            // Skips this sheep alone; the remaining sheep, the sound and the idle reset still
            // happen.
            if (jumpDone[row.onceFlag]) continue;
            jumpDone[row.onceFlag] = 1;
        }
        sheep[i]->addAnimation(0, row.sheep[i], false, 0);
    }
    if (row.sound) AudioEngine::instance().playEffect(row.sound);
    // With 2.5 s the characters return to idle a second before the next draw; the row with the
    // horse's sound waits 3.5 s.
    scheduleOnce(&HelloWorld::idle_Animation, row.idleAfter);
}

void HelloWorld::shakeTitle() {
    Vec2 at = titleLayer->getPosition();
    std::vector<FiniteTimeAction*> steps;
    // The offsets are measured from the starting position, not from the previous step. The last
    // one is zero, so after 8 * 0.03 = 0.24 s the title is back exactly where it began.
    for (const Vec2& d : kShake) steps.push_back(MoveTo::create(0.03f, at + d));
    titleLayer->runAction(Sequence::create(steps));
}

void HelloWorld::idle_Animation(float) {
    // The sheep are heard in about one of three resets.
    if (pennyfield::randomValue() % 3 == 0) AudioEngine::instance().playEffect("sheep.mp3");
    shakeTitle();
    girl->setSlotsToSetupPose();
    // Setting the animation replaces what the girl and the horse are playing at once, whereas the
    // sheep below have theirs queued and finish their current one first.
    girl->setAnimation(0, "Ideal_Normal_EB", false);
    horse->setSlotsToSetupPose();
    horse->setAnimation(0, "Idle", false);
    for (auto* s : sheep) {
        s->setSlotsToSetupPose();
        s->addAnimation(0, "Ideal", false, 0);
    }
}

// Serves two moments: the end of the entrance, and the end of the rain started by a tap. In both
// cases sounds still playing are cut off.
void HelloWorld::set_touch_on(float) {
    AudioEngine::instance().stopAllEffects();
    rainParticle->stopSystem();
    setTouchEnabled(true);
}

// --- input ---------------------------------------------------------------------------------------

void HelloWorld::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty()) return;
    Vec2 world = touches.front()->getLocation();
    touchPoint = convertToNodeSpace(world);
    // The title sprite's box is in the title layer's space, so the touch is converted to that
    // layer; this stays right while the layer is displaced.
    if (!titleSprite->getBoundingBox().containsPoint(titleLayer->convertToNodeSpace(world))) return;
    // A tap during a shake or sway is ignored. Starting another from a displaced position would
    // make that the new rest position.
    if (titleLayer->getNumberOfRunningActions() > 0) return;
    AudioEngine::instance().playEffect("pennyfield .mp3");
    // Once the rain has been used, taps only sway the title. The moves -20, +40 and -20 cancel out
    // and the last turn goes to 0, so after 2.1 s it stands as before.
    if (rainStarted == 1) {
        titleLayer->runAction(Sequence::create(
            Spawn::create(MoveBy::create(0.7f, {-20, 0}), RotateTo::create(0.7f, -5)),
            Spawn::create(MoveBy::create(0.7f, {40, 0}), RotateTo::create(0.7f, 7)),
            Spawn::create(MoveBy::create(0.7f, {-20, 0}), RotateTo::create(0.7f, 0))));
        return;
    }
    shakeTitle();
    rainStarted = 1;
    // Taps stay off for the whole rain; set_touch_on restores them at 3.5 s, half a second after
    // the plants are fully grown.
    setTouchEnabled(false);
    rainParticle->resetSystem();
    for (int i = 0; i < 6; ++i)
        plants[i]->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(2.0f, kPlants[i].scale)));
    scheduleOnce(&HelloWorld::set_touch_on, 3.5f);
}

void HelloWorld::Play_Action(Ref*) {
    demoClass::QELPromotion_HideMoreButton();
    // The back key and both menus are switched off for the second before the scene changes, so a
    // second press cannot start another action.
    setKeypadEnabled(false);
    auto* burst = ParticleSystem::create("eventPartical1.plist");
    burst->setPosition(playMenu->getPosition() + Vec2(0, 100));
    addChild(burst, 10000);
    AudioEngine::instance().playEffect("particle 1.mp3");
    // A hop in place: the movement is zero and only the 10 point height shows.
    playMenu->runAction(JumpBy::create(0.5f, {0, 0}, 10, 1));
    languageMenu->setEnabled(false);
    playMenu->setEnabled(false);
    setTouchEnabled(false);
    scheduleOnce(&HelloWorld::Play_Navigation, 1.0f);
}

void HelloWorld::Play_Navigation(float) {
    // Stops the actions on this layer itself before the scene is handed over.
    stopAllActions();
    Director::instance().replaceScene(TransitionRadial::create(1.0f, activities::mapScene()));
}

void HelloWorld::Menu_Action(Ref* sender) {
    // The cast is unchecked, so this handler may be attached to menu items only.
    if (static_cast<MenuItem*>(sender)->getTag() != kTagLanguage) return;
    if (settingsLocked) return;  // a kiosk run: the grown-ups' buttons stay shut
    languageMenu->runAction(JumpBy::create(0.5f, {0, 0}, 10, 1));
    auto& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect(kClick);
    demoClass::QELPromotion_HideMoreButton();
    // Tells onKeyBack that the next back key closes the chooser instead of leaving the menu.
    isopen_multi_lang = 1;
    LanguageSelection* chooser = LanguageSelection::create();
    lang = chooser;
    // Creation may give null, so it is tested first. The very high z puts the chooser over
    // everything else on this layer.
    if (chooser) addChild(chooser, 50000000);
}

void HelloWorld::onKeyBack() {
    if (isopen_multi_lang == 1) {
        demoClass::QELPromotion_ShowMoreButton();
        demoClass::QELPromotion_ShowHomeScreenPopup(true);
        // The pointer can be empty here, and the flags below are reset in that case as well.
        if (LanguageSelection* chooser = lang) chooser->removeFromParent();
        // The chooser is gone, so the gear panel must listen again.
        isMultiLanguagePopupOpen = false;
        isopen_multi_lang = 0;
        return;
    }
    demoClass::getInstance();
}

// --- the gear panel ------------------------------------------------------------------------------

void HelloWorld::create_SettingPanel() {
    auto make = [this](const char* file, int tag) {
        auto* item = MenuItemImage::create(file, file, [this](Ref* s) { ActionOnSettingPanel(s); });
        item->setTag(tag);
        item->setScale(1);
        item->setPosition(kPanelClosed);
        return item;
    };
    gearItem = make("Setting_setting.png", kTagGear);
    musicItem = make(sound_flag == 1 ? "setting_soundon.png" : "setting_soundof.png", kTagMusic);
    effectsItem = make(music == 1 ? "mainscreen_bg_sound_on.png" : "mainscreen_bg_sound_off.png", kTagEffects);
    shareItem = make("Setting_share.png", kTagShare);
    panelMenu = Menu::create({musicItem, effectsItem, shareItem, gearItem});
    panelMenu->setPosition(0, 270);
    addChild(panelMenu, 100);
    // The closed buttons lie on top of each other at one point, so the three behind the gear must
    // not take presses.
    DisabledPanel();
    panelOpen = 0;
}

void HelloWorld::panelClick() {
    auto& audio = AudioEngine::instance();
    // Ends the previous click first, so quick presses do not overlap.
    audio.stopEffect(panelSoundId);
    panelSoundId = audio.playEffect(kClick);
}

void HelloWorld::ShowSettingPanel() {
    for (auto* i : {gearItem, musicItem, effectsItem, shareItem}) i->setVisible(true);
}

void HelloWorld::HideSettingPanel() {
    for (auto* i : {gearItem, musicItem, effectsItem, shareItem}) i->setVisible(false);
}

// Takes a float so that it can be scheduled. The gear is left out here and in DisabledPanel, since
// it has to work in both panel states.
void HelloWorld::EnabledPanel(float) {
    for (auto* i : {musicItem, effectsItem, shareItem}) i->setEnabled(true);
}

void HelloWorld::DisabledPanel() {
    for (auto* i : {musicItem, effectsItem, shareItem}) i->setEnabled(false);
}

void HelloWorld::ActionOnSettingPanel(Ref* sender) {
    // While the language chooser is open or the settings are locked, no panel button reacts.
    if (isMultiLanguagePopupOpen || settingsLocked) return;
    auto& audio = AudioEngine::instance();
    // The order is the order of the slots to the right of the gear.
    MenuItemImage* sliding[] = {musicItem, effectsItem, shareItem};
    auto unscale = [this] {
        for (auto* i : {gearItem, musicItem, effectsItem, shareItem}) i->setScale(1);
    };
    switch (static_cast<MenuItem*>(sender)->getTag()) {
        case kTagGear:
            if (panelOpen == 0) {
                panelClick();
                panelOpen = 1;
                DisabledPanel();
                // Drops an enable still pending from an earlier press, so the buttons wake 1 s
                // from now, when this slide ends.
                unschedule(&HelloWorld::EnabledPanel);
                scheduleOnce(&HelloWorld::EnabledPanel, 1.0f);
                Vec2 gear = gearItem->getPosition();
                for (int i = 1; i <= 3; ++i) {
                    MenuItemImage* item = sliding[i - 1];
                    // A slide still running from the last press would fight with the new one.
                    item->stopAllActions();
                    // Has to precede the width measurement, which would otherwise include a
                    // leftover scale.
                    unscale();
                    float w = item->getBoundingBox().size.width;
                    // Each slot is one button width plus a gap of 15 further right. With a width
                    // of 60 and the gear at x 60 the buttons stop at 135, 210 and 285,
                    // overshooting a little on the way.
                    item->runAction(
                        EaseBackOut::create(MoveTo::create(1.0f, {gear.x + (w + 15) * float(i), gear.y})));
                }
            } else {
                // Closing within a second of opening would otherwise let the pending enable wake
                // the buttons of a closed panel.
                unschedule(&HelloWorld::EnabledPanel);
                panelClick();
                panelOpen = 0;
                for (MenuItemImage* item : sliding) {
                    item->stopAllActions();
                    unscale();
                    item->setEnabled(false);
                    item->runAction(MoveTo::create(1.0f, kPanelClosed));
                }
            }
            break;
        case kTagMusic:
            panelClick();
            // sound_flag belongs to the background music here, as it does in init.
            flip({sound_flag, &AudioEngine::setBackgroundMusicVolume, "setting_soundon.png", "setting_soundof.png",
                  kMusicSwitchKey},
                 musicItem);
            break;
        case kTagEffects:
            panelClick();
            flip({music, &AudioEngine::setEffectsVolume, "mainscreen_bg_sound_on.png", "mainscreen_bg_sound_off.png",
                  kEffectsSwitchKey},
                 effectsItem);
            break;
        case kTagShare:
            // Blocks the three buttons for 2 s, so impatient presses do not take several pictures.
            DisabledPanel();
            scheduleOnce(&HelloWorld::EnabledPanel, 2.0f);
            audio.playEffect(kClick);
            takeScreenshot();
            break;
        default: break;
    }
}

void HelloWorld::takeScreenshot() {
    auto& dir = Director::instance();
    dir.getTextureCache().removeUnusedTextures();
    auto* target = RenderTexture::create(1024, 768);
    target->setPosition(512, 384);

    // The picture shows the whole farm at full height and none of the panel's buttons.
    setScaleY(1.0f);
    // Must happen before the drawing below, which captures the scene as it is at that moment.
    HideSettingPanel();
    // Draws the parent rather than this layer, so what else hangs on the parent is in the picture
    // too.
    target->drawNode(getParent());
    // Restores the height scale from the percentage in ScalePixels; the sign is dropped, so 90 and
    // -90 both give 0.9.
    setScaleY(std::fabs(ScalePixels) / 100.0f);

    Image picture = target->newImage();
    std::string path = FileUtils::instance().writablePath() + "Image_Save.png";
    // Placed before the checks below, so the buttons come back on the failing paths as well.
    ShowSettingPanel();
    if (!picture.isValid()) {
        // Nothing was drawn (no drawing backend): there is no picture to hand over.
        logFormat("Image not captured: nothing is drawn, so %s was not written", path.c_str());
        return;
    }
    // PNG stores colours that are not multiplied by alpha, so the rendered picture is converted
    // first; otherwise half-transparent edges would come out too dark.
    picture.unpremultiply();
    if (!picture.savePNG(path, true)) return;  // savePNG logged why
    logFormat("Image Captured Successfully");
    // Reached only when the file has been written, so the share step has a picture to offer.
    demoClass::Open_Share_Sheet();
}

PENNYFIELD_HUB_SCREEN(HelloWorld, Menu);
