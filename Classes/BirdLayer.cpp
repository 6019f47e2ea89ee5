/*
 * Runs the sky birds as self-renewing timer chains: a move schedules its follow-up, which puts the
 * bird back at its start edge, draws a new duration and schedules the next move. The moving part
 * is the menu, so the touch item and the flapping picture inside it travel along. All five birds
 * are built alike, but flights are started for birds 1, 2 and 5. A tap runs beside the chains and
 * does not interrupt them; one lock is shared by all birds.
 */
#include "BirdLayer.h"

#include "GameState.h"
#include "ScreenTemplate.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using screen::at;

constexpr const char* kBirdFrames[] = {"mainScr_bird_1.png", "mainScr_bird_2.png", "mainScr_bird_3.png"};
constexpr float kStartX = -200, kStartY = 500;
// Turning points in layout points; the flights multiply them by the screen's x factor.
constexpr float kLeftEdge = -300, kRightEdge = 1300;

// A uniform value in [0, 1) from the game's random source.
float unitRandom() { return float(double(pennyfield::randomValue()) / 4294967296.0); }
// A rest between two crossings: 0.2 s plus up to `spread` seconds.
float restTime(float spread) { return 0.2f + spread * float(double(pennyfield::randomValue()) / 4294967295.0); }

}  // namespace

// The layer is returned autoreleased, so a caller that wants to keep it must add it to a parent or
// retain it.
BirdLayer* BirdLayer::create() {
    auto* layer = new BirdLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BirdLayer::init() {
    if (!engine::Layer::init()) return false;
    birdMinY = 350;
    birdMaxY = 600;
    tapLocked = 0;
    for (int i = 0; i < kBirds; ++i) {
        // The item is the invisible hit area; the flapping bird is a picture inside it.
        auto* item = engine::MenuItemImage::create(kBirdFrames[0], kBirdFrames[0],
                                                   [this](engine::Ref* sender) { BirdCall(sender); });
        item->setScale(screen::factorMean() * 0.5f);
        item->setTag(i + 1);
        item->setOpacity(0);
        auto* menu = engine::Menu::create({item});
        menu->setPosition(at(kStartX, kStartY));
        addChild(menu);

        auto* bird = engine::Sprite::create(kBirdFrames[0]);
        const engine::Size size = item->getContentSize();
        bird->setPosition(size.width / 2, size.height / 2);
        item->addChild(bird);
        bird->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(0.1f),
            engine::Animate::create({kBirdFrames[0], kBirdFrames[1], kBirdFrames[2]}, 0.2f))));
        items[i] = item;
        menus[i] = menu;
        sprites[i] = bird;
    }
    // The durations must be drawn before the first moves below, which read them at once. They
    // start at 5 to 10 s for bird 1, 7 to 10 s for bird 5 and 3 to 7 s for bird 2.
    crossTime1 = 5 + 5 * unitRandom();
    crossTime5 = 7 + 3 * unitRandom();
    crossTime2 = 3 + 4 * unitRandom();
    // Birds 1 and 2 face right, the way they fly.
    sprites[0]->setFlippedX(true);
    sprites[1]->setFlippedX(true);
    bird_move();
    bird_move1();
    bird_move2();
    return true;
}

// The result already includes the y factor, so callers must not scale it again. A random value of
// 0.5 with the range 350 to 600 gives 475 times the factor.
float BirdLayer::flightHeight() const { return (birdMinY + unitRandom() * (birdMaxY - birdMinY)) * screen::factorY(); }

void BirdLayer::bird_move(float) {
    menus[0]->runAction(engine::MoveTo::create(crossTime1, {kRightEdge * screen::factorX(), flightHeight()}));
    // The margin lets the move end before bird_action repositions the menu; a move still running
    // would go on setting the position.
    scheduleOnce(&BirdLayer::bird_action, crossTime1 + 0.3f);
}

void BirdLayer::bird_action(float) {
    // Played once in the layer's life, when bird 1 first returns to its edge.
    if (!flySoundPlayed) {
        engine::AudioEngine::instance().playEffect("Bird sound when fly.mp3");
        flySoundPlayed = 1;
    }
    menus[0]->setPosition(kLeftEdge * screen::factorX(), flightHeight());
    // Read by the next bird_move: 4 to 10 s for the crossing, after a rest of 0.2 to 3 s.
    crossTime1 = 4 + 6 * unitRandom();
    scheduleOnce(&BirdLayer::bird_move, restTime(2.8f));
}

void BirdLayer::bird_move2(float) {
    menus[1]->runAction(engine::MoveTo::create(crossTime2, {kRightEdge * screen::factorX(), flightHeight()}));
    scheduleOnce(&BirdLayer::bird_action2, crossTime2 + 0.3f);
}

void BirdLayer::bird_action2(float) {
    menus[1]->setPosition(kLeftEdge * screen::factorX(), flightHeight());
    crossTime2 = 4 + 6 * unitRandom();
    scheduleOnce(&BirdLayer::bird_move2, restTime(2.8f));
}

// Bird 5 flies right to left; its first move only takes it from the start point further out.
void BirdLayer::bird_move1(float) {
    menus[4]->runAction(engine::MoveTo::create(crossTime5, {kLeftEdge * screen::factorX(), flightHeight()}));
    scheduleOnce(&BirdLayer::bird_action1, crossTime5 + 0.3f);
}

void BirdLayer::bird_action1(float) {
    // The right edge is this bird's start from the second flight on, so it then crosses the full
    // 1600 layout points.
    menus[4]->setPosition(kRightEdge * screen::factorX(), flightHeight());
    crossTime5 = 5 + 5 * unitRandom();
    scheduleOnce(&BirdLayer::bird_move1, restTime(3.3f));
}

void BirdLayer::BirdCall(engine::Ref* sender) {
    if (tapLocked == 1) return;
    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    engine::Node* menu = item ? item->getParent() : nullptr;
    if (!menu) return;
    // Set only once the sender has proved to be an item with a parent. An earlier set followed by
    // a return would leave the lock on, because the timer that opens it is started below.
    tapLocked = 1;
    engine::AudioEngine::instance().playEffect("Bird.mp3");
    auto* feathers = engine::ParticleSystem::create("bird_hit.plist");
    // The burst belongs to the layer, not to the menu, so it stays where the bird was hit while
    // the bird flies on.
    feathers->setPosition(menu->getPosition());
    feathers->setScale(screen::factorX(), screen::factorY());
    feathers->setAutoRemoveOnFinish(true);
    addChild(feathers, 50);
    // One second outlasts the 0.3 s hop, so two hops do not overlap.
    scheduleOnce(&BirdLayer::SetTap, 1.0f);
    // The hop is added to the crossing, which goes on.
    menu->runAction(engine::EaseBackInOut::create(engine::JumpBy::create(0.3f, {0, 0}, 50 * screen::factorY(), 1)));
}
