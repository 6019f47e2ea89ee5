/*
 * Builds an animated backdrop once, in init: the sky picture first, then the clouds, the sun and
 * the particles. From then on the repeating cloud actions, the looping sun animation and the
 * particle system keep it moving, so the layer needs no update of its own. The touch handlers take
 * no part in this.
 */
#include "SkyLayer.h"

#include <string>

#include "GameState.h"
#include "ScreenTemplate.h"
#include "engine/action/Actions.h"

SkyLayer* SkyLayer::create() {
    auto* layer = new SkyLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SkyLayer::init() {
    if (!XTLayer::init()) return false;
    using screen::at;
    const float sx = screen::factorX(), sy = screen::factorY();
    setTouchEnabled(true);
    setKeypadEnabled(false);

    sky = engine::Sprite::create("Phase2_view1_sky.png");
    sky->setPosition(at(512, 580));
    if (!isIphone5) sky->setScale(sx, sy);
    addChild(sky);

    // Each cloud draws its picture, first wait, heights and travel time once: every pass repeats
    // the same path. Until its first wait is over it stands at the layer's origin.
    for (auto& cloud : clouds) {
        cloud = engine::Sprite::create("HarvestView_cloud0" + std::to_string(pennyfield::randomValue() % 3 + 1) + ".png");
        cloud->setScale(sx, sy);
        addChild(cloud);
        // One to ten seconds. The wait is inside the repeated sequence, so it also falls between
        // passes: wait 4 and travel 15 make a 19-second cycle.
        const float wait = float(pennyfield::randomValue() % 10 + 1);
        const float fromY = float(pennyfield::randomValue() % 201 + 550);
        const float travel = float(pennyfield::randomValue() % 6 + 15);
        const float toY = float(pennyfield::randomValue() % 101 + 650);
        cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(wait), engine::Place::create(at(-200, fromY)),
            engine::MoveTo::create(travel, at(1500, toY)))));
    }

    sun = engine::SkeletonAnimation::createWithFile("Sun.json", "Sun.atlas");
    sun->setScale(screen::factorMean());
    sun->setPosition(at(773, 624));
    sun->setTimeScale(1.2f);
    sun->setToSetupPose();
    // Only a skeleton that loaded is given the idle loop; the node is added to the layer either
    // way.
    if (sun->isValid()) sun->setAnimation(0, "idle", true);
    addChild(sun);

    skyParticle = engine::ParticleSystem::create("SkyParticle.plist");
    skyParticle->setScale(sx, sy);
    skyParticle->setPosition(at(512, 384));
    addChild(skyParticle);
    return true;
}
