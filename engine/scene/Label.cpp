/*
 * Renders a string into one picture and draws it as a single tinted quad. Setters ignore an
 * unchanged value; a change that affects the picture goes through relayout(), which rasterises the
 * text again, bakes in the outline if there is one and sizes the node. The picture is kept in
 * raster_, and draw() makes the texture from it on demand, so setting up a label needs no
 * renderer. Without an outline the vertices carry the text colour; with one, the picture does.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    // The fields are set directly and not through the setters, so the text is rasterised once and
    // not once per property.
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

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    if (outlineWidth_ > 0) relayout();  // the colours are baked into an outlined label's picture
}

void Label::enableOutline(const Color4B& color, float width) {
    // NaN or infinity turns the outline off; std::clamp alone would let NaN through. The
    // comparison below uses the clamped width, so going from 20 to 40 changes nothing: both are
    // 16.
    float w = std::isfinite(width) ? std::clamp(width, 0.0f, 16.0f) : 0.0f;
    if (w == outlineWidth_ && color == outlineColor_) return;
    outlineColor_ = color;
    outlineWidth_ = w;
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
    if (outlineWidth_ > 0 && raster_.isValid()) bakeOutline();
    // Measured after bakeOutline(), so the outline's padding counts as part of the text size.
    // Dividing by kOversample brings picture pixels back to node units.
    textSize_ = raster_.isValid() ? Size(raster_.width() / kOversample, raster_.height() / kOversample) : Size();
    // Each axis is decided alone: dimensions of 200 by 0 give a box 200 wide and as high as the
    // text.
    Size content(dimensions_.width > 0 ? dimensions_.width : textSize_.width,
                 dimensions_.height > 0 ? dimensions_.height : textSize_.height);
    setContentSize(content);
    texture_.reset();
    textureDirty_ = true;
}

// The white text (premultiplied) becomes the text colour over a rim of the outline colour: the
// text's coverage widened by a disc of the outline's radius, on a picture padded by that radius.
void Label::bakeOutline() {
    // At least one pixel, so a very thin outline still shows. With r = 3 the picture grows by 6
    // pixels in both directions, and the text starts at (3, 3).
    const int r = std::max(1, int(std::lround(outlineWidth_ * kOversample)));
    const int w = raster_.width(), h = raster_.height(), W = w + 2 * r, H = h + 2 * r;
    std::vector<uint8_t> cover(size_t(W) * size_t(H), 0), rim(cover.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cover[size_t(y + r) * W + size_t(x + r)] = raster_.data()[(size_t(y) * w + x) * 4 + 3];
    // Widen along rows, then along columns with the row widths that keep the shape round.
    std::vector<uint8_t> rows(cover.size(), 0);
    for (int dy = -r; dy <= r; ++dy) {
        // Half the disc's width at this row distance: with r = 5, a row 3 away reaches 4 pixels to
        // either side, and a row 5 away reaches 0.
        const int half = int(std::sqrt(double(r * r - dy * dy)));
        for (int y = 0; y < H; ++y) {
            const int sy = y + dy;
            if (sy < 0 || sy >= H) continue;
            const uint8_t* src = &cover[size_t(sy) * W];
            uint8_t* dst = &rim[size_t(y) * W];
            for (int x = 0; x < W; ++x) {
                // Starts from what earlier values of dy left here, so the rim ends as the
                // strongest coverage within the disc. Taking the maximum, not a sum, keeps soft
                // edges soft; the search stops at 255 because nothing can exceed it.
                uint8_t m = dst[x];
                for (int sx = std::max(0, x - half), e = std::min(W - 1, x + half); sx <= e && m < 255; ++sx)
                    m = std::max(m, src[sx]);
                dst[x] = m;
            }
        }
    }
    Image out(W, H);
    uint8_t* o = out.data();
    for (size_t i = 0; i < cover.size(); ++i) {
        const unsigned ta = cover[i], oa = unsigned(rim[i]) * outlineColor_.a / 255;
        // With opaque colours and a full rim, text coverage 128 gives top = 128 and under = 127,
        // which add up to 255. The sum cannot pass 255, since under is at most 255 - top, so the
        // bytes written below do not overflow. The rim also lies beneath the letters, so
        // translucent text lets the outline colour through.
        const unsigned under = oa * (255 - ta * textColor_.a / 255) / 255;  // rim showing under the text
        const unsigned top = ta * textColor_.a / 255;
        o[i * 4 + 0] = uint8_t((textColor_.r * top + outlineColor_.r * under) / 255);
        o[i * 4 + 1] = uint8_t((textColor_.g * top + outlineColor_.g * under) / 255);
        o[i * 4 + 2] = uint8_t((textColor_.b * top + outlineColor_.b * under) / 255);
        o[i * 4 + 3] = uint8_t(top + under);
    }
    out.setPremultiplied(true);
    raster_ = std::move(out);
}

void Label::draw(Renderer& renderer, const Affine& world) {
    if (!raster_.isValid()) return;
    // A texture lost with the drawing context is made again from the text picture kept.
    if (textureDirty_ || textureOwner_ != &renderer || !texture_ || renderer.isTextureLost(*texture_)) {
        texture_ = renderer.createTexture(raster_, "label \"" + text_.substr(0, 24) + "\"");
        textureOwner_ = &renderer;
        // Cleared even if creation failed: the null texture_ alone makes the next draw try again.
        textureDirty_ = false;
        if (!texture_) return;
    }
    const Size& box = getContentSize();
    // In a box 200 wide, text 120 wide starts at 0, 40 or 80. Text wider than its box gives a
    // negative start when centred or right-aligned, so it sticks out on both sides or on the left.
    float x0 = hAlign_ == TextHAlignment::Left ? 0
               : hAlign_ == TextHAlignment::Center ? (box.width - textSize_.width) * 0.5f
                                                   : box.width - textSize_.width;
    float y0 = vAlign_ == TextVAlignment::Bottom ? 0
               : vAlign_ == TextVAlignment::Center ? (box.height - textSize_.height) * 0.5f
                                                   : box.height - textSize_.height;
    float x1 = x0 + textSize_.width, y1 = y0 + textSize_.height;

    const Color3B& tint = getDisplayedColor();
    // An outlined label carries its colours in its picture: only the node's tint and opacity apply.
    const Color4B textColor = outlineWidth_ > 0 ? Color4B(255, 255, 255, 255) : textColor_;
    // Text alpha 200 at node opacity 128 gives a = 100. The channels are multiplied by it too, as
    // vertex colours are premultiplied: white becomes 100, 100, 100, 100.
    unsigned a = unsigned(textColor.a) * getDisplayedOpacity() / 255;
    auto channel = [a](uint8_t text, uint8_t node) { return uint8_t(unsigned(text) * node / 255 * a / 255); };
    Vertex v;
    v.r = channel(textColor.r, tint.r);
    v.g = channel(textColor.g, tint.g);
    v.b = channel(textColor.b, tint.b);
    v.a = uint8_t(a);
    auto corner = [&](float x, float y, float u, float t) {
        Vertex c = v;
        Vec2 p = world.apply({x, y});
        c.x = p.x, c.y = p.y, c.u = u, c.v = t;
        return c;
    };
    // The bottom corners take v = 1 and the top ones v = 0, because the picture's first row is the
    // top of the text while y grows upwards.
    Quad q{corner(x0, y0, 0, 1), corner(x1, y0, 1, 1), corner(x0, y1, 0, 0), corner(x1, y1, 1, 0)};
    renderer.drawQuads(texture_.get(), &q, 1, blend_);
}

}  // namespace engine
