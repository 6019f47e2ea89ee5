/*
 * Builds the sheep's meadow from pictures placed at design points and hands back the sky and
 * ground sprites; the particles between them belong to the layer alone.
 */
#include "SheepLook.h"

#include "ScreenTemplate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace sheeplook {

engine::Sprite* place(engine::Node* layer, const std::string& image, float x, float y, int z) {
    auto* sprite = engine::Sprite::create(image);
    sprite->setPosition(screen::at(x, y));
    // Width and height scale separately, so on a screen of other proportions the picture
    // stretches.
    sprite->setScale(screen::factorX(), screen::factorY());
    layer->addChild(sprite, z);
    return sprite;
}

Meadow addMeadow(engine::Node* layer, bool wide) {
    Meadow m;
    m.sky = place(layer, wide ? "SHEEP_VIEW_sky_iphon.png" : "SHEEP_VIEW_sky_ipad.png", 512, 392);
    auto* skyParticles = engine::ParticleSystem::create("SkyParticle.plist");
    skyParticles->setPosition(screen::at(512, 384));
    layer->addChild(skyParticles);
    m.ground = place(layer, wide ? "SHEEP_VIEW_bg_iphon.png" : "SHEEP_VIEW_bg_ipad.png", 511, 385);
    return m;
}

}  // namespace sheeplook
