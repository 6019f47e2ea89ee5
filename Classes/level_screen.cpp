/*
 * Runs the farm map from which activities are opened: a wide layer that scrolls sideways behind
 * fixed buttons, with stations to tap and animated characters. init() creates the map layer first,
 * since placeAtStart() moves it and buildMap() fills it; touches stay off until ViewEnabled() and
 * the back key until Set_Keypad_On(). A touch either drags the map or, if it hardly moved, is
 * tested against the buttons and the stations, and openStation() then replaces the scene. The
 * girls, horse, rooster, hens, cow and sheep run on one-shot timers, with an idle method and an
 * action method that schedule each other.
 */
#include "level_screen.h"

#include <algorithm>
#include <cmath>

#include "Activities.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "demoClass.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/director/TransitionRadial.h"
#include "engine/director/FocusManager.h"

using namespace engine;

namespace {

struct Placed {
    const char* image;
    Vec2 pos;
};

const Placed kTrees[] = {{"LEVEL_SCREEN_tree2.png", {210, 618}},
                         {"LEVEL_SCREEN_tree2.png", {412, 592}},
                         {"LEVEL_SCREEN_tree2.png", {1747, 621}},
                         {"LEVEL_SCREEN_tree1.png", {1950, 507}}};

const Placed kScenery[] = {{"LEVEL_SCREEN_wood.png", {1281, 63}},
                           {"LEVEL_SCREEN_plant.png", {1456, 64}},
                           {"LEVEL_SCREEN_grass.png", {951, 355}},
                           {"LEVEL_SCREEN_wall.png", {1574, 666}},
                           {"LEVEL_SCREEN_sheep_view_water.png", {1590, 57}}};

// The tomato bed: eight rows of six, each from left to right.
const Vec2 kTomatoPlants[48] = {
    {789, 285}, {814, 272}, {841, 259}, {863, 247}, {890, 233}, {915, 217},
    {774, 276}, {795, 264}, {819, 253}, {843, 241}, {864, 229}, {890, 213},
    {760, 263}, {779, 253}, {801, 245}, {826, 230}, {850, 216}, {875, 202},
    {737, 253}, {757, 242}, {781, 231}, {806, 218}, {832, 205}, {852, 195},
    {714, 243}, {734, 235}, {756, 222}, {782, 210}, {807, 195}, {831, 185},
    {693, 237}, {711, 229}, {731, 219}, {754, 207}, {779, 192}, {814, 176},
    {684, 221}, {705, 212}, {726, 201}, {748, 189}, {773, 175}, {795, 165},
    {661, 215}, {682, 205}, {704, 193}, {734, 176}, {758, 165}, {779, 154},
};

const Vec2 kHarvestPlants[8] = {{653, 555}, {725, 550}, {796, 550}, {851, 544},
                                {655, 511}, {721, 506}, {786, 513}, {848, 508}};

const Vec2 kTractorGrass[11] = {{1067, 493}, {1127, 529}, {1235, 532}, {1326, 527}, {1173, 494}, {1277, 492},
                                {1116, 457}, {1225, 454}, {1324, 450}, {1429, 455}, {1478, 535}};

// Started as looping effects, so the stopAllEffects() calls on the way out of the map silence them
// too.
const char* const kAmbientLoops[] = {"Morning ambiance.mp3", "Tractor sound.mp3", "Fountain.mp3"};

// The girls' random actions: animation and how long it plays before the idle comes back.
const char* const kDressupGirlAnims[6] = {"Down_Happy",           "Down_Normal", "Hello_Happy_EB",
                                          "Looking_Left_Happy_EB", "Up_Happy_EB", "Extra_EB"};
// Shares its index with the animation table: draw 2 plays "Hello_Happy_EB" and goes back to idle
// after 2.53 s. Both tables must hold at least as many entries as the count
// dressup_girl_all_anim() passes to girlAction().
const float kDressupGirlDelays[6] = {2.0f, 2.0f, 2.53f, 1.66f, 2.0f, 2.0f};
const char* const kHarvestGirlAnims[5] = {"Down_Happy", "Down_Normal", "Hello_Happy_EB", "Looking_Left_Happy_EB",
                                          "Up_Happy_EB"};
const float kHarvestGirlDelays[5] = {2.0f, 2.0f, 2.53f, 1.66f, 2.0f};
const char* const kTomatoGirlAnims[5] = {"Down_Happy", "Down_Normal", "Hello_Happy_EB", "Looking_Left_Happy_EB",
                                         "Up_Happy"};
const float kTomatoGirlDelays[5] = {2.0f, 2.0f, 2.53f, 1.66f, 2.0f};

struct HorseAction {
    const char* anim;
    float next;
};
// "Happy" has to stay first, because Horse_all_anim() plays the horse's sound for index 0.
const HorseAction kHorseActions[6] = {{"Happy", 2.83f},         {"Idle_EB", 1.33f},    {"Idle_Happy", 1.33f},
                                      {"Idle_Happy_EB", 1.33f}, {"Lookaround", 3.33f}, {"Lookaround_Happy", 3.33f}};

const char* const kRoosterActions[5] = {"Happy", "Happy_EB", "Head_Down", "Head_Down_EB", "Laugh"};

struct HenAction {
    const char* anim;
    bool crows;  // the first hen's action comes with the rooster's call
    float next;
};
// There are four rows because hen_all_anim() picks one with the low two bits of a random number;
// another length needs another draw.
const HenAction kHenActions[4] = {
    {"Idle_EB", false, 1.0f}, {"eating", true, 1.7f}, {"running", true, 1.7f}, {"walking", true, 1.0f}};

// One row moves the whole flock: anims[i] goes to sheep[i], and next is the number of seconds
// until they idle again.
struct SheepAction {
    bool bleats;
    const char* anims[3];
    float next;
};
const SheepAction kSheepActions[6] = {
    {false, {"Dance_EB", "Jump_EB", "Eat"}, 2.0f},
    {true, {"Eat", "Lookaround_Happy", "Happy_EB"}, 2.0f},
    {true, {"Happy_EB", "YesSir_3_Bags_Full_EB", "Happy_EB"}, 2.53f},
    {false, {"Jump_EB", "Eat", "Lookaround_Happy"}, 1.66f},
    {false, {"Lookaround_Happy", "Dance_EB", "YesSir_3_Bags_Full_EB"}, 2.0f},
    {false, {"Jump_EB", "Happy_EB", "Dance_EB"}, 4.0f},
};

// Walks a character by `dx` and back for ever, turning it round at each end.
Action* toAndFro(float seconds, float dx, float sx, float sy) {
    // The two moves are relative and cancel out, so each round ends where it began. ScaleTo sets
    // the scale outright, so sx and sy must be the node's own: the tractor, at 0.12, goes 300
    // points right, flips to -0.12, comes back and flips again.
    return RepeatForever::create(Sequence::create(MoveBy::create(seconds, {dx, 0}), ScaleTo::create(0, -sx, sy),
                                                  MoveBy::create(seconds, {-dx, 0}), ScaleTo::create(0, sx, sy)));
}

// Plays `anim` on track 0 from the setup pose, dropping whatever played or waited there.
void playFromRest(SkeletonAnimation* s, const std::string& anim, bool loop) {
    // A Spine animation changes only what it has keys for, so without the setup pose a limb could
    // stay as the last animation left it. On a cleared track the added animation has nothing to
    // wait for and starts at once.
    s->clearTrack(0);
    s->setToSetupPose();
    s->addAnimation(0, anim, loop);
}

}  // namespace

bool level_screen::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    setKeypadEnabled(false);
    // Off until ViewEnabled(); this also keeps the focus entries below unavailable, since they ask
    // isTouchEnabled().
    setTouchEnabled(false);
    scheduleOnce(&level_screen::Full_ad_delay, 1.0f);
    scheduleOnce(&level_screen::showMore, 1.0f);

    mapLayer = ColorLayer::create(Color4B(125, 125, 125, 120), kMapWidth, 768);
    placeAtStart();
    addChild(mapLayer);
    buildMap();

    skyParticle = ParticleSystem::create("SkyParticle.plist");
    // A child of the screen and not of the map, so it stays put while the farm scrolls. At y 1084
    // the emitter sits above the top of the 768-point-high map.
    skyParticle->setPosition(512, 1084);
    addChild(skyParticle);

    auto& audio = AudioEngine::instance();
    for (const char* loop : kAmbientLoops) audio.playEffect(loop, true);

    const float buttonScale = isIphone5 ? 1.2f : 1.0f;
    backSprite = Sprite::create("level_home.png");
    backSprite->setPosition(100, 700);
    backSprite->setScale(buttonScale);
    addChild(backSprite);
    languageSprite = Sprite::create("mainscreen_multi.png");
    languageSprite->setPosition(200, 700);
    languageSprite->setScale(buttonScale);
    languageSprite->setVisible(!settingsLocked);  // a kiosk run keeps the chooser shut and out of sight
    addChild(languageSprite);
    engine::focus().add(backSprite, {.available = [this] { return isTouchEnabled() && !chooserOpen(); }});
    engine::focus().add(languageSprite,
                        {.available = [this] { return isTouchEnabled() && !chooserOpen() && !settingsLocked; }});

    scheduleOnce(&level_screen::Set_Keypad_On, 3.5f);
    schedule(static_cast<void (level_screen::*)(float)>(&level_screen::ScaleMyView), 0);
    ScaleMyView_Init();
    return true;
}

// On the first visit touches come on after 3 s, when the slide ends, so that a drag and MoveTo do
// not both set the map's position. Later visits have no slide and wait only 0.3 s.
void level_screen::placeAtStart() {
    if (FirstStart == 0) {
        // The first visit of the process: the farm slides from its right part to its left end.
        FirstStart = 1;
        mapLayer->setPosition(-1000, 0);
        mapLayer->runAction(MoveTo::create(3.0f, {0, 0}));
        scheduleOnce(&level_screen::ViewEnabled, 3.0f);
        return;
    }
    scheduleOnce(&level_screen::ViewEnabled, 0.3f);
    // Back from an activity on the farm's right part (by its row): open there.
    const activities::Activity* last = activities::byViewNo(View_No);
    // With no matching activity, or one that is not on the right part, the map keeps the position
    // it was created with.
    if (last && last->mapReturn == activities::MapReturn::RightPart) mapLayer->setPosition(isIphone5 ? -830 : -1000, 0);
}

// The list gives the drawing order and also decides what is built: a part left out of it would
// lose its scenery and its stations. The characters have to exist before the timers at the end
// fire, because the callbacks use their pointers unchecked.
void level_screen::buildMap() {
    // The scenery part by part, back to front, each station drawn right after the part its row
    // names.
    using activities::MapScenery;
    for (MapScenery part : {MapScenery::Ground, MapScenery::MemoryGarden, MapScenery::PaddockGrass, MapScenery::Paddock,
                            MapScenery::TomatoBed, MapScenery::WheatField, MapScenery::TractorField,
                            MapScenery::HenYard, MapScenery::Bicycle, MapScenery::Sheepfold}) {
        buildScenery(part);
        addStationsAfter(part);
    }

    // The first runs of the cycles.
    scheduleOnce(&level_screen::horse_Idle, 1.33f);
    scheduleOnce(&level_screen::tomato_girl_Idle_anim, 1.0f);
    scheduleOnce(&level_screen::Harvest_girl_Idle_anim, 1.0f);
    scheduleOnce(&level_screen::hen_Idle, 1.0f);
    scheduleOnce(&level_screen::hen_2_Idle, 1.0f);
    scheduleOnce(&level_screen::hen_3_Idle, 1.0f);
    scheduleOnce(&level_screen::cook_de_cook_Idle, 1.33f);
    scheduleOnce(&level_screen::Cow_Idel_anim, 1.0f);
    scheduleOnce(&level_screen::dressup_girl_Idle_anim, 1.0f);
    scheduleOnce(&level_screen::Sheep_Idle_anim, 1.0f);
}

// Nodes with the same z-order are drawn in the order they were added, so the order of the calls in
// a case decides what covers what. The horse is the exception, with a z-order of its own.
void level_screen::buildScenery(activities::MapScenery part) {
    auto put = [this](const char* image, Vec2 pos, float scale = 1) {
        auto* s = Sprite::create(image);
        s->setPosition(pos);
        s->setScale(scale);
        mapLayer->addChild(s);
        return s;
    };
    switch (part) {
        case activities::MapScenery::Ground: {
            put("LEVEL_SCREEN_bg.png", {1024, 384});
            for (const auto& t : kTrees) put(t.image, t.pos);
            fountain = put("LEVEL_SCREEN_FOUNTAIN_1.png", {1157, 188});
            std::vector<std::string> frames;
            for (int i = 1; i <= 6; ++i) frames.push_back("LEVEL_SCREEN_FOUNTAIN_" + std::to_string(i) + ".png");
            fountain->runAction(RepeatForever::create(Animate::create(frames, 0.1f)));
            for (const auto& s : kScenery) put(s.image, s.pos);
            break;
        }
        case activities::MapScenery::MemoryGarden: put("LEVEL_SCREEN_MV_plant.png", {21, 283}); break;
        case activities::MapScenery::PaddockGrass: put("LEVEL_SCREEN_hv_grass1.png", {162, 136}); break;
        case activities::MapScenery::Paddock:
            put("LEVEL_SCREEN_hv_grass2.png", {470, 84});
            put("LEVEL_SCREEN_hv_grass3.png", {558, 33});
            horse = addSkeleton("Horse", 0.25f, 0.25f, {297, 108}, "Idle", false);
            // She stands in front of the hen house: her raised head is drawn over its left end and net.
            horse->setLocalZOrder(kHorseZ);
            break;
        case activities::MapScenery::TomatoBed:
            // The table runs from back to front, the first plant of each row going from y 285 down
            // to 215, so nearer plants cover those behind.
            for (const Vec2& p : kTomatoPlants) put("LEVEL_SCREEN_tomato_plant.png", p);
            put("LEVEL_SCREEN_basket.png", {849, 60});
            put("LEVEL_SCREEN_tomato.png", {858, 103});
            put("LEVEL_SCREEN_tomato.png", {833, 100});
            tomatoGirl = addSkeleton("Girl_2", 0.4f, 0.4f, {963, 35}, "Ideal_Normal", false);
            break;
        case activities::MapScenery::WheatField:
            for (const Vec2& p : kHarvestPlants) put("LEVEL_SCREEN_harvest_plant.png", p);
            harvestGirl = addSkeleton("Girl_3", 0.3f, 0.3f, {923, 411}, "Extra_EB", false);
            break;
        case activities::MapScenery::TractorField: {
            for (int row = 0; row < 2; ++row)
                for (int i = 0; i < 12; ++i)
                    put("LEVEL_SCREEN_Tractor_plant.png", {1057.0f + 40 * i, row == 0 ? 613.0f : 573.0f});
            for (const Vec2& p : kTractorGrass) put("LEVEL_SCREEN_Tractor_grass1.png", p);
            tractor = addSkeleton("red tractor farmer", 0.12f, 0.12f, {1170, 451}, "driving_EB", true);
            tractor->runAction(toAndFro(5.0f, 300, 0.12f, 0.12f));
            const float duckScale[3] = {0.5f, 0.3f, 0.3f};
            const Vec2 duckPos[3] = {{1565, 370}, {1600, 360}, {1630, 360}};
            // All three cover the same 1100 points in 30 s, so they keep their spacing: the first
            // walks from x 1565 to 465 and back.
            for (int i = 0; i < 3; ++i) {
                ducks[i] = addSkeleton("duck", duckScale[i], duckScale[i], duckPos[i], "Walk_EB", true);
                ducks[i]->runAction(toAndFro(30.0f, -1100, duckScale[i], duckScale[i]));
            }
            break;
        }
        case activities::MapScenery::HenYard:
            put("LEVEL_SCREEN_hen_house_net.png", {526, 333});
            hens[0] = addSkeleton("Little_hen", 0.5f, 0.5f, {580, 291}, "Idle", false);
            hens[1] = addSkeleton("Little_hen", -0.5f, 0.5f, {460, 285}, "Idle", false);
            hens[2] = addSkeleton("Little_hen", 0.4f, 0.4f, {533, 266}, "Idle", false);
            rooster = addSkeleton("Hen_Exp", 0.1f, 0.1f, {533, 444}, "Ideal", false);
            cow = addSkeleton("Cow_Front_Exp", 0.2f, 0.2f, {1750, 454}, "Eat", true);
            break;
        case activities::MapScenery::Bicycle:
            put("LEVEL_SCREEN_dressup_bicycle.png", {1402, 254}, 0.8f);
            dressupGirl = addSkeleton("Girl_1", 0.35f, 0.35f, {1330, 201}, "Extra_EB", true);
            break;
        case activities::MapScenery::Sheepfold:
            sheep[0] = addSkeleton("WhiteSheep", 0.1f, 0.1f, {1850, 135}, "YesSir_3_Bags_Full", true);
            sheep[1] = addSkeleton("WhiteSheep", -0.1f, 0.1f, {1750, 105}, "YesSir_3_Bags_Full", true);
            sheep[2] = addSkeleton("WhiteSheep", 0.1f, 0.1f, {1900, 100}, "YesSir_3_Bags_Full", true);
            break;
    }
}

// The stations drawn right after `part`: each one's picture, and its glitter over the whole farm
// (z-order kSparkleZ), scrolling with the map.
void level_screen::addStationsAfter(activities::MapScenery part) {
    // This runs once for each scenery part, so an activity gets its station in the pass whose part
    // matches its row. Stations of the same part follow the order of activities::all().
    for (const activities::Activity& a : activities::all()) {
        const activities::MapStation& info = a.station;
        if (info.drawnAfter != part) continue;
        Station st;
        st.viewNo = a.viewNo;
        st.sprite = Sprite::create(info.image ? info.image : "");
        st.sprite->setPosition(info.pos);
        // This hides only the picture: taps are matched by activities::atMapPoint(), not through
        // the sprite.
        st.sprite->setVisible(info.visible);
        mapLayer->addChild(st.sprite);
        // Keyboard and switch play: the stations left to right over the whole farm, the map
        // scrolling to the one the focus comes to.
        engine::focus().add(st.sprite, {.group = 1 + int(info.pos.x),
                                        .available = [this] { return isTouchEnabled() && !chooserOpen(); },
                                        .hitArea = true,
                                        .reveal = [this](Node* n) { scrollTo(n); }});
        st.sparkles = ParticleSystem::create("sparklesBackgroundAlways (2).plist");
        st.sparkles->setPosition(info.pos.x, info.pos.y + info.sparkleRise);
        // Grouped particles move along with their emitter, so those already in the air are not
        // left behind when the map scrolls.
        st.sparkles->setPositionType(ParticleConfig::PositionType::Grouped);
        mapLayer->addChild(st.sparkles, kSparkleZ);
        stations.push_back(st);
    }
}

// Gives null when no station has that viewNo. The pointer refers into the stations container,
// which addStationsAfter() appends to, so take it only once the map is built.
const level_screen::Station* level_screen::station(int viewNo) const {
    for (const Station& st : stations)
        if (st.viewNo == viewNo) return &st;
    return nullptr;
}

SkeletonAnimation* level_screen::addSkeleton(const char* name, float sx, float sy, Vec2 pos, const char* anim,
                                             bool loop) {
    // One name serves both files, so the skeleton data and its atlas must share it. The map layer
    // holds the node, and the pointers the screen keeps are good only as long as the node lives.
    std::string base = name;
    auto* sk = SkeletonAnimation::createWithFile(base + ".json", base + ".atlas", 1.0f);
    sk->setScaleX(sx);
    sk->setScaleY(sy);
    sk->setPosition(pos);
    sk->setAnimation(0, anim, loop);
    mapLayer->addChild(sk);
    return sk;
}

// --- touches ---------------------------------------------------------------------------------

Vec2 level_screen::screenPoint(const TouchSet& touches) const {
    // front() needs a set that is not empty, which the touch handlers check before they call this.
    return convertToNodeSpace(touches.front()->getLocation());
}

void level_screen::onTouchesBegan(const TouchSet& touches) {
    if (touches.empty() || chooserOpen()) return;  // the chooser covers the map
    touchPoint = screenPoint(touches);
    isTouch = true;
    // Only the first finger arms the drag; another one landing meanwhile must not change the
    // offset, or the map would jump. With the map at -300 and the finger at 500 the offset is
    // -800, so moving the finger to 450 puts the map at -350.
    if (!dragArmed) {
        dragArmed = true;
        dragOffset = mapLayer->getPosition() - touchPoint;
        touchStartX = int(touchPoint.x);
    }
}

void level_screen::onTouchesMoved(const TouchSet& touches) {
    if (touches.empty() || chooserOpen()) return;
    touchPoint = screenPoint(touches);
    if (!dragArmed) return;
    mapLayer->setPosition(touchPoint.x + dragOffset.x, 0);
    int d = touchStartX - int(touchPoint.x);
    // The distance is taken from where the drag was armed, and isTouch is not set again when the
    // finger comes back, so a long drag that ends at its start is no tap. Within the slop the map
    // already follows the finger.
    if (d > kTapSlop || d < -kTapSlop) isTouch = false;
    if (mapLayer->getPositionX() > 0)
        mapLayer->setPositionX(0);
    else if (mapLayer->getPositionX() < kMinX)
        mapLayer->setPositionX(kMinX);
}

void level_screen::onTouchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    if (chooserOpen()) {
        // A touch that began before the chooser opened ends here without selecting anything.
        isTouch = false;
        dragArmed = false;
        return;
    }
    touchPoint = screenPoint(touches);
    if (isTouch) {
        auto& audio = AudioEngine::instance();
        if (backSprite->getBoundingBox().containsPoint(touchPoint) && backSprite->getNumberOfRunningActions() == 0) {
            audio.stopAllEffects();
            audio.playEffect("Other button.mp3");
            demoClass::QELPromotion_HideMoreButton();
            setTouchEnabled(false);
            backSprite->runAction(JumpTo::create(0.5f, backSprite->getPosition(), 10, 1));
            scheduleOnce(&level_screen::BackTomain, 0.4f);
        }
        // Touches stay on here, so the running-action test is what keeps a quick double tap from
        // asking for the chooser twice: the hop lasts 0.5 s and CallMulti() runs after 0.4 s.
        if (!settingsLocked && languageSprite->getBoundingBox().containsPoint(touchPoint) &&
            languageSprite->getNumberOfRunningActions() == 0) {
            audio.playEffect("Other button.mp3");
            languageSprite->runAction(JumpTo::create(0.5f, languageSprite->getPosition(), 10, 1));
            scheduleOnce(&level_screen::CallMulti, 0.4f);
        }
        // Stations are looked up in map space, which differs from touchPoint by the scroll: with
        // the map at -300, a finger at 500 is at map x 800.
        Vec2 m = mapLayer->convertToNodeSpace(touches.front()->getLocation());
        if (const activities::Activity* hit = activities::atMapPoint(m)) openStation(*hit);
    } else if (dragArmed) {
        isTouch = true;
    }
    dragArmed = false;
}

void level_screen::scrollTo(Node* station) {
    // Centres the station in a 1024-point-wide view as far as the ends of the map allow: a station
    // at x 900 gives 512 - 900 = -388, while one at 300 gives 212, which is clamped to 0.
    float x = std::clamp(512 - station->getPositionX(), kMinX, 0.0f);
    // A slide still under way is stopped by its tag, so that two of them do not pull the map at
    // once when the focus moves on quickly.
    mapLayer->stopActionByTag(kScrollTag);
    auto* slide = EaseSineOut::create(MoveTo::create(0.4f, {x, 0}));
    slide->setTag(kScrollTag);
    mapLayer->runAction(slide);
}

void level_screen::openStation(const activities::Activity& activity) {
    const activities::MapStation& info = activity.station;
    selection(info.pos.x, info.pos.y);
    // Keys go off here and touches below, so that a second tap or key press during the transition
    // does not replace the scene again.
    setKeypadEnabled(false);
    Director::instance().replaceScene(TransitionRadial::create(info.transition, activities::open(activity)));
    setTouchEnabled(false);
}

void level_screen::selection(float x, float y) {
    demoClass::QELPromotion_HideMoreButton();
    auto& audio = AudioEngine::instance();
    // The order matters: stopping the effects after playEffect() would cut off the selection sound
    // as well.
    audio.stopAllEffects();
    audio.playEffect("particle 2.mp3");
    selectionParticle = ParticleSystem::create("star_particle.plist");
    selectionParticle->setPosition(x, y);
    mapLayer->addChild(selectionParticle);
}

// --- timers ----------------------------------------------------------------------------------

void level_screen::BackTomain(float) {
    setKeypadEnabled(false);
    Director::instance().replaceScene(TransitionRadial::create(1.0f, activities::menuScene()));
}

void level_screen::CallMulti(float) {
    demoClass::QELPromotion_HideMoreButton();
    isopen_multi_lang = 2;
    if (LanguageSelection* parked = lang_level) removeChild(parked);  // closed earlier by its button
    auto* chooser = LanguageSelection::create();
    // Stored before the null check, so a failed create() leaves null here and not the chooser that
    // was just removed.
    lang_level = chooser;
    if (!chooser) return;
    addChild(chooser, kChooserZ);
    if (isIphone5) chooser->setPositionX(chooser->getPositionX() + 44);
}

void level_screen::ViewEnabled(float) { setTouchEnabled(true); }
void level_screen::Full_ad_delay(float) { demoClass::ShowFullScreenAd(); }
void level_screen::showMore(float) { demoClass::QELPromotion_ShowMoreButton(); }

void level_screen::Set_Keypad_On(float) {
    demoClass::QELPromotion_ShowMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setKeypadEnabled(true);
}

// The key has two meanings. With the chooser up it closes the chooser and stays on the map, with
// the keypad still on; isopen_multi_lang is then 0, so the next press leaves the map. That press
// turns the keypad off, so it is not repeated during the fade.
void level_screen::onKeyBack() {
    if (isopen_multi_lang == 2) {
        demoClass::QELPromotion_ShowMoreButton();
        demoClass::QELPromotion_ShowHomeScreenPopup(false);
        if (LanguageSelection* chooser = lang_level) removeChild(chooser);
        lang_level = nullptr;
        isopen_multi_lang = 0;
        // The chooser is gone, so its flag goes too (the main menu's panel obeys it).
        isMultiLanguagePopupOpen = false;
        return;
    }
    setKeypadEnabled(false);
    AudioEngine::instance().stopAllEffects();
    Director::instance().replaceScene(TransitionFade::create(0.5f, activities::menuScene()));
}

// --- characters ------------------------------------------------------------------------------

void level_screen::girlAction(SkeletonAnimation* girl, int choices, const char* const* anims, const float* delays,
                              void (level_screen::*idle)(float)) {
    // choices must be at least 1 and no more than the length of either table, as r indexes both
    // unchecked. The idle method runs after delays[r] and clears the track, so an animation longer
    // than its delay is cut short.
    int r = int(pennyfield::randomValue() % uint32_t(choices));
    playFromRest(girl, anims[r], false);
    scheduleOnce(idle, delays[r]);
}

void level_screen::dressup_girl_Idle_anim(float) {
    playFromRest(dressupGirl, "Ideal_Normal", true);
    scheduleOnce(&level_screen::dressup_girl_all_anim, 1.0f);
}
void level_screen::dressup_girl_all_anim(float) {
    girlAction(dressupGirl, 6, kDressupGirlAnims, kDressupGirlDelays, &level_screen::dressup_girl_Idle_anim);
}
void level_screen::Harvest_girl_Idle_anim(float) {
    playFromRest(harvestGirl, "Ideal_Normal", true);
    scheduleOnce(&level_screen::Harvest_girl_all_anim, 1.0f);
}
void level_screen::Harvest_girl_all_anim(float) {
    girlAction(harvestGirl, 5, kHarvestGirlAnims, kHarvestGirlDelays, &level_screen::Harvest_girl_Idle_anim);
}
void level_screen::tomato_girl_Idle_anim(float) {
    playFromRest(tomatoGirl, "Ideal_Normal", true);
    scheduleOnce(&level_screen::toamto_girl_all_anim, 1.0f);
}
void level_screen::toamto_girl_all_anim(float) {
    girlAction(tomatoGirl, 5, kTomatoGirlAnims, kTomatoGirlDelays, &level_screen::tomato_girl_Idle_anim);
}

void level_screen::horse_Idle(float) {
    playFromRest(horse, "Idle", true);
    scheduleOnce(&level_screen::Horse_all_anim, 1.33f);
}

void level_screen::Horse_all_anim(float) {
    int r = int(pennyfield::randomValue() % 6);
    playFromRest(horse, kHorseActions[r].anim, false);
    if (r == 0) AudioEngine::instance().playEffect("horse.mp3");
    scheduleOnce(&level_screen::horse_Idle, kHorseActions[r].next);
}

void level_screen::cook_de_cook_Idle(float) {
    playFromRest(rooster, "Idle", true);
    scheduleOnce(&level_screen::cook_de_cook_All_anim, 1.33f);
}

void level_screen::cook_de_cook_All_anim(float) {
    playFromRest(rooster, kRoosterActions[pennyfield::randomValue() % 5], false);
    scheduleOnce(&level_screen::cook_de_cook_Idle, 1.33f);
}

// The three hens idle on their own but share one pending hen_all_anim: one hen acts at a time.
void level_screen::henIdle(int k) {
    // Hen k keeps looping its idle until hen_all_anim() happens to draw it, which may take several
    // rounds.
    playFromRest(hens[k], "Idle", true);
    scheduleOnce(&level_screen::hen_all_anim, 1.0f);
}
void level_screen::hen_Idle(float) { henIdle(0); }
void level_screen::hen_2_Idle(float) { henIdle(1); }
void level_screen::hen_3_Idle(float) { henIdle(2); }

void level_screen::hen_all_anim(float) {
    // The first draw picks the action and the second the hen. Draws of 6 and 7 give a = 2
    // ("running") and k = 1, so hens[1] runs, silently because the sound is kept for hens[0], and
    // idles again after 1.7 s.
    int a = int(pennyfield::randomValue() & 3);
    int k = int(pennyfield::randomValue() % 3);
    const HenAction& act = kHenActions[a];
    playFromRest(hens[k], act.anim, false);
    if (k == 0 && act.crows) AudioEngine::instance().playEffect("Rooster.mp3");
    static void (level_screen::*const idles[3])(float) = {&level_screen::hen_Idle, &level_screen::hen_2_Idle,
                                                          &level_screen::hen_3_Idle};
    // Besides putting this hen back to rest, its idle method asks for the next hen_all_anim();
    // without this call the hens would stop acting.
    scheduleOnce(idles[k], act.next);
}

// Unlike playFromRest(), this queues the animation behind what track 0 is playing, so the cow
// finishes its movement and does not snap to the setup pose. The timers do not wait for the queue;
// they keep to their own fixed times.
void level_screen::Cow_Idel_anim(float) {
    cow->addAnimation(0, "Ideal_EB", true);
    scheduleOnce(&level_screen::Cow_all_anim, 1.0f);
}

void level_screen::Cow_all_anim(float) {
    float next = 2.0f;
    switch (pennyfield::randomValue() % 3) {
        case 0:
            AudioEngine::instance().playEffect("Cow.mp3");
            cow->addAnimation(0, "Eat", false);
            break;
        case 1: cow->addAnimation(0, "Sad_EB", false); break;
        default:
            cow->addAnimation(0, "Ideal2", false);
            next = 2.53f;
            break;
    }
    scheduleOnce(&level_screen::Cow_Idel_anim, next);
}

void level_screen::Sheep_Idle_anim(float) {
    sheep[0]->addAnimation(0, "Ideal2", true);
    sheep[1]->addAnimation(0, "Ideal", true);
    sheep[2]->addAnimation(0, "Ideal", true);
    scheduleOnce(&level_screen::Sheep_all_anim, 1.0f);
}

void level_screen::Sheep_all_anim(float) {
    // A single draw picks the row for all three, so they act together with at most one bleat. Row
    // 2 bleats, gives the sheep "Happy_EB", "YesSir_3_Bags_Full_EB" and "Happy_EB", and calls for
    // the idle after 2.53 s.
    const SheepAction& act = kSheepActions[pennyfield::randomValue() % 6];
    if (act.bleats) AudioEngine::instance().playEffect("sheep.mp3");
    for (int i = 0; i < 3; ++i) sheep[i]->addAnimation(0, act.anims[i], false);
    scheduleOnce(&level_screen::Sheep_Idle_anim, act.next);
}

PENNYFIELD_HUB_SCREEN(level_screen, Map);
