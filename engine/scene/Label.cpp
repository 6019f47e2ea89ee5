#include "engine/scene/Label.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->relayout();
    label->autorelease();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    relayout();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == hAlign_) return;
    hAlign_ = h;
    relayout();  // lines are aligned inside the picture too
}

void Label::relayout() {
    fonts::TextStyle style;
    style.pixelSize = int(std::lround(fontSize_ * kOversample));
    style.wrapWidth = dimensions_.width > 0 ? int(dimensions_.width * kOversample) : 0;
    style.align = hAlign_;
    raster_ = fonts::renderText(text_, fontName_, style);
    textSize_ = raster_.isValid() ? Size(raster_.width() / kOversample, raster_.height() / kOversample) : Size();
    Size content(dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                 dimensions_.height > 0 ? dimensions_.height : textSize_.height);
    setContentSize(content);
    texture_.reset();
    textureDirty_ = true;
}

void Label::draw(Renderer& renderer, const Affine& world) {
    if (!raster_.isValid()) return;
    // A texture lost with the drawing context is made again from the text picture kept.
    if (textureDirty_ || textureOwner_ != &renderer || !texture_ || renderer.isTextureLost(*texture_)) {
        texture_ = renderer.createTexture(raster_, "label \"" + text_.substr(0, 24) + "\"");
        textureOwner_ = &renderer;
        textureDirty_ = false;
        if (!texture_) return;
    }
    const Size& box = getContentSize();
    float x0 = hAlign_ == TextHAlignment::Left ? 0
               : hAlign_ == TextHAlignment::Center ? (box.width - textSize_.width) * 0.5f
                                                   : box.width - textSize_.width;
    float y0 = vAlign_ == TextVAlignment::Bottom ? 0
               : vAlign_ == TextVAlignment::Center ? (box.height - textSize_.height) * 0.5f
                                                   : box.height - textSize_.height;
    float x1 = x0 + textSize_.width, y1 = y0 + textSize_.height;

    const Color3B& tint = getDisplayedColor();
    unsigned a = unsigned(textColor_.a) * getDisplayedOpacity() / 255;
    auto channel = [a](uint8_t text, uint8_t node) { return uint8_t(unsigned(text) * node / 255 * a / 255); };
    Vertex v;
    v.r = channel(textColor_.r, tint.r);
    v.g = channel(textColor_.g, tint.g);
    v.b = channel(textColor_.b, tint.b);
    v.a = uint8_t(a);
    auto corner = [&](float x, float y, float u, float t) {
        Vertex c = v;
        Vec2 p = world.apply({x, y});
        c.x = p.x, c.y = p.y, c.u = u, c.v = t;
        return c;
    };
    Quad q{corner(x0, y0, 0, 1), corner(x1, y0, 1, 1), corner(x0, y1, 0, 0), corner(x1, y1, 1, 0)};
    renderer.drawQuads(texture_.get(), &q, 1, blend_);
}

}  // namespace engine
