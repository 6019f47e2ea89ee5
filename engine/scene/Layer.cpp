#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() {
    auto* l = new Layer();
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
    setContentSize(Director::instance().getWinSize());
}

Layer::~Layer() = default;

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = makeAutoreleased<ColorLayer>();
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->setContentSize({width, height});
    return l;
}

void ColorLayer::draw(Renderer& renderer, const Affine& world) {
    uint8_t a = getDisplayedOpacity();
    if (a == 0) return;
    const Color3B& c = getDisplayedColor();
    Quad q;
    const Size& s = getContentSize();
    Vec2 p[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({0, s.height}),
                 world.apply({s.width, s.height})};
    Vertex* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (int i = 0; i < 4; ++i) {
        v[i]->x = p[i].x;
        v[i]->y = p[i].y;
        v[i]->r = uint8_t(unsigned(c.r) * a / 255);
        v[i]->g = uint8_t(unsigned(c.g) * a / 255);
        v[i]->b = uint8_t(unsigned(c.b) * a / 255);
        v[i]->a = a;
    }
    renderer.drawQuads(nullptr, &q, 1, getBlendFunc());
}

}  // namespace engine
