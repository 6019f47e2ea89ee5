/*
 * Creates plain layers sized to the stage's window, and colour layers that draw themselves as one
 * untextured quad.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Stage.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() {
    auto* l = new Layer();
    // A failed layer is deleted before autorelease(), so the pool is never left holding a freed
    // pointer.
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(stage().winSize);
}

Layer::~Layer() = default;

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size s = stage().winSize;
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = makeAutoreleased<ColorLayer>();
    // The colour's alpha becomes the node's opacity: {255, 0, 0, 128} gives red at opacity 128.
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->setContentSize({width, height});
    return l;
}

void ColorLayer::draw(Renderer& renderer, const Affine& world) {
    uint8_t a = getDisplayedOpacity();
    if (a == 0) return;
    const Size& s = getContentSize();
    // Each corner is transformed on its own, so the fill follows a rotated or skewed layer.
    Quad q = solidQuad(world.apply({0, 0}), world.apply({s.width, 0}), world.apply({0, s.height}),
                       world.apply({s.width, s.height}), getDisplayedColor(), a);
    renderer.drawQuads(nullptr, &q, 1, getBlendFunc());
}

}  // namespace engine
