/*
 * Runs a side-scrolling drive in which the tractor keeps its x while the scenery and objects slide
 * left past it. The first touch schedules StartGame, which sets the strips moving and starts the
 * repeating timers: the per-frame Update, the engine sound and the object generator. Objects carry
 * consecutive tags and keep their kind in the vertex depth; Update finds them by tag, tests them
 * against an invisible hit box and hands a hit to the star, heart or obstacle code. Enough stars
 * or the last lost life lead through finishDrive to ViewComplete, which picks the next scene.
 */
#include "Phase5_TractorView.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BirdLayer.h"
#include "CompleteScreen.h"
#include "MultiLanguage.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SkyLayer.h"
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

constexpr const char* kEngineSound = "Tractor sound.mp3";
constexpr float kBackgroundY = 345, kLandY = 173;
// Design points, scaled by factorX when used. A strip is moved once its left edge passes -2300,
// when its 2048-point place in the row ends at -252, well off the left side. Land strips are first
// laid one point closer together than the step used later.
constexpr float kBackgroundStep = 2048, kLandStartStep = 2047, kRecycleBelow = -2300;
constexpr Vec2 kTractorStart{321, 190};
constexpr float kHitBoxAbove = 110;  // the hit box stands this far above the tractor
constexpr float kSteerTop = 335;     // highest tractor position a drag may reach
// How fast the finger of a switch's press drags (the tractor goes half as fast): a lane on in a
// quarter of a second.
constexpr float kLaneChangeSpeed = 1400;
// Objects start at x 1300, so each travels 1900 points before removal: 9.5 s at level 1 (200
// points a second), about 5.4 s at level 3 (350).
constexpr float kObjectRemovedBelow = -600;
// These tag running actions, so that a new shake or wobble can stop the one before it; the
// objects' own tags are node tags counted from 1.
constexpr int kShakeTag = 7001, kWobbleTag = 7002;
// Collision sizes used when a picture is missing, so the drive can still be played to its end.
constexpr engine::Size kHitBoxSize{180, 180}, kObjectSize{110, 110};

// Both sides are replaced as soon as one of them is zero or less, since a box without area would
// spoil the hit test in Update.
void keepSize(engine::Node* node, engine::Size fallback) {
    const engine::Size size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) node->setContentSize(fallback);
}

// The position is in the strip's own unscaled points, because the trees are children of the strip
// and scroll and scale with it. A negative anchorY puts the pivot below the picture: at -0.5 the
// tree stands half its height above pos and sways about that lower point.
struct TreePlace {
    int image;
    Vec2 pos;
    float anchorY;
};
constexpr TreePlace kTrees[Phase5_TractorView::kTreesPerStrip] = {
    {1, {1671, 573}, -0.5f}, {2, {478, 571}, -0.5f}, {3, {435, 594}, -0.5f},
    {4, {3, 604}, -0.5f},    {5, {1547, 604}, -1.0f}, {4, {1022, 607}, -0.5f},
};
// Heart i stands for life i + 1, so the rightmost one goes first.
constexpr Vec2 kLifeHearts[3] = {{440, 720}, {510, 720}, {580, 720}};
// The spaces before the extension belong to the file names.
constexpr const char* kStarLines[3] = {"VERY GOOD .mp3", "WELL DONE.mp3", "KEEP IT UP .mp3"};

// The division is done in double to keep all 32 bits. The result starts at 0 and can reach exactly
// 1.0, because the cast to float rounds the largest values up, so don't use it unclamped to index
// an array.
float unitRandom() { return float(double(pennyfield::randomValue()) / 4294967296.0); }

// The position is in the parent's coordinates. The parent keeps the sprite alive, so the returned
// pointer is good only while the sprite stays in the tree.
engine::Sprite* addSprite(engine::Node* parent, const std::string& file, Vec2 pos, int z = 0) {
    auto* s = engine::Sprite::create(file);
    s->setPosition(pos);
    parent->addChild(s, z);
    return s;
}

}  // namespace

bool Phase5_TractorView::init() {
    if (!XTLayer::init()) return false;
    openActivityScreen(kViewNo, true);

    // The level is copied because ViewComplete may raise LevelNo while this screen still exists;
    // the timings of this drive go by the copy.
    level_ = LevelNo;
    // Design points per 0.1 s, so the three levels run at 200, 270 and 350 points a second.
    roadSpeed = LevelNo == 1 ? 20 : LevelNo == 2 ? 27 : 35;
    firstObjectTag = nextObjectTag = 1;
    lives = 3;
    if (isIphone5) I5_Height = 44;

    buildRoad();
    buildTractor();
    buildBoards();
    // A drag is measured from this point, so it must be taken after buildTractor has placed the
    // tractor.
    tractorRestPoint = tractor->getPosition();
    // Keyboard and switch play: each press drives the tractor one lane on, up to the top lane and
    // then down again, through the same drag a finger makes. The three lanes are the bottom, the
    // middle and the top of the steering range: together they reach every height things come at,
    // and for every obstacle one of them passes it by.
    engine::focus().add(hitBox, {.group = engine::kPlayGroup,
                                 .available = [this] {
                                     // Not while a real finger steers; its own drag keeps it (and the highlight).
                                     return isTouchEnabled() && (steerTouchId == -1 || steerTouchId == engine::FocusManager::kFinger);
                                 },
                                 .hitArea = true,
                                 .gesture = [this, up = std::make_shared<bool>(true)] {
                                     // With factorY 1 the lanes are 2, 167.5 and 333. The inset of
                                     // 2 keeps the outer lanes inside the 0 to 335 range, as
                                     // xtTouchesMoved drops a move beyond it and a small rounding
                                     // error could otherwise lose the whole press.
                                     const float top = kSteerTop * factorY(), inset = 2 * factorY();
                                     const float lanes[] = {inset, top / 2, top - inset};
                                     // Where the tractor is (its rest point follows only when the last drag's end arrives).
                                     const float y = tractor->getPositionY();
                                     // The direction lives in a shared bool so that it lasts from
                                     // press to press. From the start height 190 the presses go to
                                     // 333, then 167.5, then 2, then up again to 167.5.
                                     if (y >= lanes[2] - 1) *up = false;
                                     else if (y <= lanes[0] + 1) *up = true;
                                     float to = y;
                                     // Dereferencing the result needs a match, and the turn-round
                                     // above ensures one: still going up means y is more than 1
                                     // below the top lane, and going down means it is more than 1
                                     // above the bottom lane. Change the two margins of 1
                                     // together.
                                     if (*up) to = *std::find_if(std::begin(lanes), std::end(lanes), [y](float l) { return l > y + 1; });
                                     else to = *std::find_if(std::rbegin(lanes), std::rend(lanes), [y](float l) { return l < y - 1; });
                                     // The finger's way in the window that moves the tractor there (a drag moves it half).
                                     const Vec2 a = engine::worldCentre(hitBox);
                                     // The distance is added in this screen's own space and then
                                     // turned back into window points. From 190 to 333 the finger
                                     // travels 286, which the halving in xtTouchesMoved makes 143.
                                     const Vec2 local = convertToNodeSpace(a);
                                     return std::vector<Vec2>{a, convertToWorldSpace(local + Vec2(0, 2 * (to - y)))};
                                 },
                                 .gestureSpeed = kLaneChangeSpeed,
                                 .alone = true});

    // The scale timers, the keypad in 3.5 s, the panel with its arrow moved right, the wide-phone
    // shift and the home button.
    finishActivityScreen(kViewNo, 100);
    // Read only after finishActivityScreen, whose wide-phone shift moves the screen; Vibrate
    // returns to this point after each shake.
    screenRestPosition = getPosition();
    engine::AudioEngine::instance().playEffect("YOU NEED TO MOVE THE TRACTOR TO COLLECT THE THINGS.mp3");
    return true;
}

// Children of equal z are drawn in the order they are added, so the order here is the layering:
// sky, then countryside, then land, then the sun moved to the front.
void Phase5_TractorView::buildRoad() {
    const float sx = factorX(), sy = factorY();
    skyLayer = SkyLayer::create();
    if (skyLayer) {
        skyLayer->sunCharacter()->setPosition(at(873, 624));
        addChild(skyLayer);
    }
    roadLayer = engine::Layer::create();
    addChild(roadLayer);
    particles = ParticleSetup::create();
    if (particles) addChild(particles, 20);

    for (int i = 0; i < kStrips; ++i) {
        // Each strip is placed from its left neighbour, the first one starting I5_Height left of
        // zero. With the anchor on the left edge, position x is the strip's left end, which the
        // recycling in Update relies on.
        const float x = i == 0 ? -float(I5_Height) : bgStrips[i - 1]->getPositionX() + kBackgroundStep * sx;
        auto* strip = addSprite(roadLayer, "TractorView_bg_back_ipad.png", {x, kBackgroundY * sy});
        strip->setAnchorPoint({0, 0.5f});
        strip->setScale(sx, sy);
        for (int t = 0; t < kTreesPerStrip; ++t) {
            const TreePlace& place = kTrees[t];
            auto* tree = addSprite(strip, "TractorView_tree" + std::to_string(place.image) + ".png", place.pos, 1);
            tree->setAnchorPoint({0.5f, place.anchorY});
            trees[i * kTreesPerStrip + t] = tree;
        }
        bgStrips[i] = strip;
    }
    // A second loop, so that all the land lies over all the backgrounds and their trees; laying
    // both in one loop would put a later background over an earlier land strip.
    for (int i = 0; i < kStrips; ++i) {
        const float x = i == 0 ? -float(I5_Height) : landStrips[i - 1]->getPositionX() + kLandStartStep * sx;
        auto* strip = addSprite(roadLayer, "TractorView_land.png", {x, kLandY * sy});
        strip->setAnchorPoint({0, 0.5f});
        strip->setScale(sx, sy);
        landStrips[i] = strip;
    }
    // The sun stands in front of the countryside, so no tree passing on the hill tops grows across
    // its face.
    if (skyLayer) {
        // The reference keeps the sun alive between leaving its old parent and joining this one.
        // Passing false to the removal keeps its running actions and timers.
        engine::RefPtr<engine::Node> sun(skyLayer->sunCharacter());
        sun->removeFromParentAndCleanup(false);
        addChild(sun.get());
    }
    // The trees sway, every other one starting the other way.
    for (size_t i = 0; i < trees.size(); ++i) {
        // The first swing goes from upright to 5 degrees, the later ones across the full 10, each
        // taking 3 s.
        const float first = i % 2 == 0 ? -5.0f : 5.0f;
        trees[i]->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(3, first), engine::RotateTo::create(3, -first))));
    }

    birdLayer = BirdLayer::create();
    if (birdLayer) {
        birdLayer->setPositionY(birdLayer->getPositionY() + 100 * sy);
        addChild(birdLayer, 100);
    }
}

void Phase5_TractorView::buildTractor() {
    const float sx = factorX(), sy = factorY(), s = factorMean();
    tractor = engine::SkeletonAnimation::createWithFile("red tractor farmer.json", "red tractor farmer.atlas");
    tractor->setTimeScale(1.0f);
    tractor->setToSetupPose();
    tractor->setPosition(at(kTractorStart));
    tractor->setScale(s * 0.2f);
    addChild(tractor, 5);

    // Created stopped; StartGame sets it going. As a child of the tractor it takes skeleton units,
    // which the 0.2 scale shrinks: 800 to the left is 160 design points.
    exhaustParticles = engine::ParticleSystem::create("TractorParticle.plist");
    exhaustParticles->stopSystem();
    exhaustParticles->setScale(1.0f);
    exhaustParticles->setPosition(-800, 50);
    tractor->addChild(exhaustParticles, 10000);

    // Kept fully transparent until hitObstacle fades it in and out.
    accidentFlash = addSprite(tractor, "TractorView_particle.png", {800, 492}, 10);
    accidentFlash->setOpacity(0);
    accidentFlash->setScale(6.0f);

    // The box is a child of the screen, not of the tractor, so its bounding box is in the same
    // coordinates as the objects' and does not tilt with the wobble. Its y of 300 is the tractor's
    // 190 plus kHitBoxAbove; keep the three in step. Hiding it does not affect its bounds.
    hitBox = addSprite(this, "TractorView_Obj_7.png", at(373, 300), 10);
    keepSize(hitBox, kHitBoxSize);
    hitBox->setVisible(false);
    hitBox->setAnchorPoint({0.7f, 0.8f});
    hitBox->setScale(sx, sy * 0.7f);
}

void Phase5_TractorView::buildBoards() {
    const float sx = factorX(), sy = factorY(), s = factorMean();
    auto* progressLayer = engine::Layer::create();
    addChild(progressLayer);
    addSprite(progressLayer, "HenView_progess_back.png", at(712, 720))->setScale(s);
    progressBar = engine::ProgressTimer::create(engine::Sprite::create("HenView_progess_front.png"));
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    // Midpoint 0 with a change rate of 1 in x and 0 in y makes the bar grow from its left end at
    // full height.
    progressBar->setMidpoint({0, 0});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setPercentage(0);
    progressBar->setPosition(at(isIphone5 ? 735 : 739, 719));
    progressBar->setScale(s);
    progressLayer->addChild(progressBar);

    levelBoard = addSprite(this, "HenView_level_board.png", at(512, 530), 10);
    levelBoard->setScale(s);
    char text[128];
    std::snprintf(text, sizeof text, "%s %d", QelMultiLanguageString("level"), LevelNo);
    levelLabel = engine::Label::createWithTTF(text, "MagicSchoolTwo", 80);
    levelLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    // The label is a child of the board, centred in the board's own size, so it moves and shrinks
    // with it when StartGame sends the board to the top.
    const engine::Size board = levelBoard->getContentSize();
    levelLabel->setPosition(board.width / 2, board.height / 2);
    levelBoard->addChild(levelLabel);

    startPopup = addSprite(this, "Complete_PopupBg.png", at(512, 384), 10);
    startPopup->setScale(sx * 1.2f, sy);

    hintLayer = engine::Layer::create();
    addSprite(hintLayer, "tractoView_arrow.png", at(812, 364))->setScale(s);
    addSprite(hintLayer, "Tractor_View_circle.png", at(812, 264))->setScale(s);
    auto* down = addSprite(hintLayer, "tractoView_arrow.png", at(812, 164));
    down->setScale(s);
    down->setFlippedY(true);
    addChild(hintLayer);

    for (int i = 0; i < 3; ++i) {
        lifeHearts[i] = addSprite(this, "TractorView_life_panel_button.png", at(kLifeHearts[i]), 10);
        lifeHearts[i]->setScale(s);
    }
}

// Returns a new action each time, because one action can't run on several nodes. Strips and
// objects all use it, so objects stay fixed relative to the ground.
engine::Action* Phase5_TractorView::roadMove() const {
    return engine::RepeatForever::create(engine::MoveBy::create(0.1f, {-float(roadSpeed) * factorX(), 0}));
}

// --- touches ---------------------------------------------------------------------------------

void Phase5_TractorView::xtTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    // The flag lets StartGame be scheduled just once, however many touches land during the 0.2 s
    // wait. The same first touch goes on to steer.
    if (gameStarted == 0) {
        gameStarted = 1;
        scheduleOnce(&Phase5_TractorView::StartGame, 0.2f);
        hintLayer->setVisible(false);
    }
    // One finger steers at a time; others are ignored until it lifts and the id returns to -1.
    if (steerTouchId != -1) return;
    steerTouchId = touches.front()->getId();
    touchPoint = steerBeganPoint = touchToPoint(touches.front());
}

void Phase5_TractorView::xtTouchesMoved(const engine::TouchSet& touches) {
    for (engine::Touch* t : touches) {
        if (t->getId() != steerTouchId) continue;
        touchPoint = touchToPoint(t);
        if (SettingPanel* panel = activities::panelHandle(kViewNo)) panel->setVisible(false);
        // The offset runs from where the finger landed, not from the last event, so rounding
        // doesn't build up. A finger 60 points higher puts the tractor 30 above its rest point.
        const float delta = (touchPoint.y - steerBeganPoint.y) * 0.5f;
        const float newY = tractorRestPoint.y + delta;
        // Past the top or bottom lane nothing moves for this event.
        if (newY < 0 || newY > kSteerTop * factorY()) return;
        // An event past the range is dropped, not clamped: from 190 with factorY 1, a jump of 300
        // asks for 340 and leaves the tractor where the previous event put it.
        tractor->setPosition(kTractorStart.x * factorX(), newY);
        hitBox->setPosition(hitBox->getPositionX(), tractorRestPoint.y + kHitBoxAbove * factorY() + delta);
        return;
    }
}

void Phase5_TractorView::xtTouchesEnded(const engine::TouchSet& touches) {
    for (engine::Touch* t : touches) {
        if (t->getId() != steerTouchId) continue;
        touchPoint = touchToPoint(t);
        steerTouchId = -1;
        // The next drag starts from here; without this the tractor would jump back to its old rest
        // height on the next move.
        tractorRestPoint = tractor->getPosition();
        if (SettingPanel* panel = activities::panelHandle(kViewNo)) panel->setVisible(true);
        return;
    }
}

// --- the drive -------------------------------------------------------------------------------

void Phase5_TractorView::StartGame(float) {
    const float s = factorMean();
    if (tractor->isValid()) tractor->setAnimation(0, "driving_EB", true);
    startPopup->runAction(engine::FadeOut::create(0.5f));
    exhaustParticles->resetSystem();
    levelBoard->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(0.5f, at(312, 720)), 4.0f));
    levelBoard->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, s * 0.3f), 4.0f));
    // All strips start in the same call and at the same speed, which keeps the gaps between them
    // constant.
    for (int i = 0; i < kStrips; ++i) {
        bgStrips[i]->runAction(roadMove());
        landStrips[i]->runAction(roadMove());
    }
    // An interval of 0 means once per frame.
    schedule(&Phase5_TractorView::Update, 0);
    engineSoundId = engine::AudioEngine::instance().playEffect(kEngineSound);
    schedule(&Phase5_TractorView::tractorSound, 1.0f);
    // The first object comes one interval after the start. Objects are 600 points apart at level 1
    // (3 s at 200), 756 at level 2 and 875 at level 3, so the faster roads are also less crowded.
    schedule(&Phase5_TractorView::GenerateObject, level_ == 1 ? 3.0f : level_ == 2 ? 2.8f : 2.5f);
}

// The sound is restarted each second, and the old copy is stopped first so that copies don't pile
// up. engineSoundId has to name the latest copy, since onExitTransitionDidStart stops it by that
// id.
void Phase5_TractorView::tractorSound(float) {
    auto& audio = engine::AudioEngine::instance();
    audio.stopEffect(engineSoundId);
    engineSoundId = audio.playEffect(kEngineSound);
}

// Picks 1 to 6 with full lives and 1 to 7 otherwise: 1 and 2 are stars, 3 to 6 obstacles, 7 a
// heart. Stars are thus 2 in 6 with full lives and 2 in 7 after a loss.
void Phase5_TractorView::GenerateObject(float) {
    // Hearts only come while a life is missing.
    const int k = int(lives > 2 ? pennyfield::randomValue() % 6 + 1 : pennyfield::randomValue() % 7 + 1);
    auto* object = engine::Sprite::create(k == 7 ? std::string("TractorView_life_panel_button.png")
                                                 : "TractorView_Obj_" + std::to_string(k) + ".png");
    keepSize(object, kObjectSize);
    object->setScale(factorMean());
    // The height falls between 100 and 400 design points.
    object->setPosition(1300 * factorX(), (100 + 300 * unitRandom()) * factorY());
    addChild(object);
    // Tags rise in order of creation and all objects move at one speed, so the lowest tag is also
    // the furthest left. Update relies on this when it checks just the oldest for removal.
    object->setTag(nextObjectTag++);
    object->runAction(roadMove());
    // The depth serves as the object's kind; Update compares it with == against these same
    // constants, so the values must stay distinct.
    object->setVertexZ(k <= 2 ? kStar : k == 7 ? kHeart : kObstacle);
}

void Phase5_TractorView::Update(float) {
    const float sx = factorX(), sy = factorY();
    const float limit = kRecycleBelow * sx;
    // A strip that has scrolled out on the left goes behind the one before it in the row.
    for (int i = 0; i < kStrips; ++i) {
        if (bgStrips[i]->getPositionX() >= limit) continue;
        // The neighbour on the left, wrapping round: strip 0 goes behind the last strip.
        const int behind = (i + kStrips - 1) % kStrips;
        bgStrips[i]->setPosition(bgStrips[behind]->getPositionX() + kBackgroundStep * sx, kBackgroundY * sy);
        // The land follows its background's test and has none of its own, which works because both
        // move at the same speed.
        landStrips[i]->setPosition(landStrips[behind]->getPositionX() + kBackgroundStep * sx, kLandY * sy);
    }

    engine::Node* oldest = getChildByTag(firstObjectTag);
    // At most one object goes per frame. Taken and hit ones also stay as faded children until they
    // get here, so live objects have tags from firstObjectTag up to, but not including,
    // nextObjectTag.
    if (oldest && oldest->getPositionX() < kObjectRemovedBelow * sx) {
        removeChild(oldest, true);
        ++firstObjectTag;
    }

    const engine::Rect box = hitBox->getBoundingBox();
    for (int t = firstObjectTag; t < nextObjectTag; ++t) {
        engine::Node* object = getChildByTag(t);
        if (!object || !object->getBoundingBox().intersectsRect(box)) continue;
        // A marked object matches none of the kinds below, so it counts once even though it
        // overlaps the box for many frames.
        const float kind = object->getVertexZ();
        if (kind == kStar) {
            collectStar(object);
            // Stop at once after the win: another object in the same pass could still take a life
            // or call finishDrive a second time.
            if (starCount >= kStarsToWin) return;
        } else if (kind == kHeart) {
            takeHeart(object);
        } else if (kind == kObstacle) {
            hitObstacle(object);
            // With no life left, another obstacle in this pass would make hitObstacle index
            // lifeHearts at -1.
            if (lives <= 0) return;
        }
    }
}

void Phase5_TractorView::collectStar(engine::Node* star) {
    auto& audio = engine::AudioEngine::instance();
    star->setVertexZ(kHitOrTaken);
    star->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeOut::create(0.2f)));
    ++starCount;
    // Each star adds 10 percent, starting from what the bar shows now: the third star runs it up
    // to 30.
    progressBar->runAction(engine::ProgressFromTo::create(0.1f, progressBar->getPercentage(), starCount * 10.0f));
    progressBar->runAction(engine::TintTo::create(1.0f, 5, 255, 5));
    progressBar->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::TintTo::create(1.0f, 255, 255, 255)));
    audio.playEffect("star collect.mp3");
    // Values 1 to 3 pick a spoken line, 4 and 5 stay silent, so about three stars in five are
    // praised. The running line is cut off so that two don't overlap.
    const int v = int(pennyfield::randomValue() % 5 + 1);
    if (v <= 3) {
        audio.stopEffect(voiceId);
        voiceId = audio.playEffect(kStarLines[v - 1]);
    }
    if (particles) particles->ResetParticle(false, star->getPosition(), 0.1f);
    if (starCount >= kStarsToWin) {
        if (particles) particles->ResetParticle(true, star->getPosition(), 0.1f);
        finishDrive();
    }
}

void Phase5_TractorView::takeHeart(engine::Node* heart) {
    heart->setVertexZ(kHeartTaken);
    heart->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeOut::create(0.2f)));
    // Two hearts can be on the road together, so a heart may arrive when lives is already 3. The
    // count then stays at 3, which keeps the index below within the array.
    if (lives <= 2) ++lives;
    if (particles) particles->ResetParticle(false, heart->getPosition(), 0.1f);
    engine::AudioEngine::instance().playEffect("heart collect.mp3");
    lifeHearts[lives - 1]->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.2f, factorMean()), 1.0f));
}

// Needs at least one life on entry. The heart is picked before the count drops: with 3 lives,
// lifeHearts[2] shrinks away and lives becomes 2.
void Phase5_TractorView::hitObstacle(engine::Node* obstacle) {
    auto& audio = engine::AudioEngine::instance();
    obstacle->setVertexZ(kHitOrTaken);
    lifeHearts[lives - 1]->runAction(engine::EaseElasticIn::create(engine::ScaleTo::create(0.2f, 0), 1.0f));
    --lives;
    audio.playEffect("Accident.mp3");
    if (pennyfield::randomValue() % 5 == 0) {
        audio.stopEffect(voiceId);
        voiceId = audio.playEffect("A AAW BE CAREFUL .mp3");
    }
    accidentFlash->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f)), 2));
    Vibrate();
    // One wobble at a time, from upright, so two bumps in a row never leave the tractor tilted.
    tractor->stopActionByTag(kWobbleTag);
    tractor->setRotation(0);
    // The turns of -10, +20 and -10 add up to zero, so the tractor ends upright. Keep that sum if
    // you change them.
    auto* wobble = engine::Sequence::create(engine::DelayTime::create(level_ == 1 ? 0.2f : 0.0f),
                                            engine::RotateBy::create(0.3f, -10), engine::RotateBy::create(0.4f, 20),
                                            engine::DelayTime::create(0.2f), engine::RotateBy::create(0.3f, -10));
    wobble->setTag(kWobbleTag);
    tractor->runAction(wobble);
    if (lives <= 0) finishDrive();
}

void Phase5_TractorView::Vibrate() {
    const float wait = 0.01f + 0.01f * float(double(pennyfield::randomValue()) / 4294967295.0);
    // A shake always starts from the screen's own place, so shakes in quick succession cannot
    // leave the screen off its place.
    stopActionByTag(kShakeTag);
    setPosition(screenRestPosition);
    const Vec2 home = screenRestPosition;
    // Five rounds of 0.1 s of movement plus a wait of 0.01 to 0.02 s, about 0.55 to 0.6 s in all,
    // each ending at home.
    auto* shake = engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(wait),
                                 engine::MoveTo::create(0.05f, home + Vec2(10 * factorX(), 10 * factorY())),
                                 engine::MoveTo::create(0.05f, home)),
        5);
    shake->setTag(kShakeTag);
    runAction(shake);
}

// Winning and losing both end here. Stopping Update freezes the star and life counts, so
// ViewComplete can judge the result by lives 3 s later; the road keeps rolling meanwhile.
void Phase5_TractorView::finishDrive() {
    setTouchEnabled(false);
    scheduleOnce(&Phase5_TractorView::ViewComplete, 3.0f);
    unschedule(&Phase5_TractorView::Update);
}

void Phase5_TractorView::ViewComplete(float) {
    engine::AudioEngine::instance().stopAllEffects();
    // Also ends the tractorSound timer, which would otherwise start the engine again after the
    // line above has silenced it.
    unscheduleAllCallbacks();
    // A lost level is played again; a won one leads on (after the third, to the celebration).
    if (lives != 0) ++LevelNo;
    auto& director = engine::Director::instance();
    // Winning level 3 makes LevelNo 4, which is reset to 1 so that the next visit begins at the
    // first level. Otherwise a new scene of this same screen opens and reads LevelNo in init.
    if (LevelNo >= 4) {
        LevelNo = 1;
        director.replaceScene(CompleteScreen::scene());
        return;
    }
    director.replaceScene(engine::TransitionRadial::create(1.5f, Phase5_TractorView::scene()));
}

// ViewComplete silences everything itself; this stops the last engine sound when the screen is
// left another way.
void Phase5_TractorView::onExitTransitionDidStart() {
    GameScreen::onExitTransitionDidStart();
    engine::AudioEngine::instance().stopEffect(engineSoundId);
    engineSoundId = 0;
}

// Its row: the tractor's field on the farm's right part, where the map opens again afterwards.
PENNYFIELD_ACTIVITY(Phase5_TractorView, {.viewNo = Phase5_TractorView::kViewNo,
                                         .station = {.image = "LEVEL_SCREEN_Tractor_sand.png",
                                                     .pos = {1310, 518},
                                                     .hitArea = {1060, 398, 500, 240},
                                                     .drawnAfter = activities::MapScenery::WheatField},
                                         .nextArrowShifted = true,
                                         .panelName = "setting_6",
                                         .mapReturn = activities::MapReturn::RightPart,
                                         .sets = {&LevelNo, 1},
                                         .reportsAnalytics = true});
