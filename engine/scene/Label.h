// A line or block of TrueType text: font by name (with fallbacks for CJK, Arabic and Devanagari),
// size in points, optional box to wrap and align in, text colour times the node's colour.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Fonts.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Label : public Sprite {
public:
    // A label of `text`; never null (a font that cannot be opened logs one line and draws nothing).
    // With a width in `dimensions` the text wraps inside it; with a height it is aligned in it.
    static Label* createWithTTF(const std::string& text, const std::string& fontName, float fontSize,
                                const Size& dimensions = {}, TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    Label();
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Colour of the glyphs; the node's colour and opacity tint it further.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A line of `width` points in `color` around every glyph, so the text reads over any picture
    // (width 0 takes it away). The label grows by the width on every side.
    void enableOutline(const Color4B& color, float width);
    float getOutlineWidth() const { return outlineWidth_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The box the text wraps (width) and aligns (both) in; zero on an axis means "fit the text".
    void setDimensions(const Size& dimensions);
    void setDimensions(float width, float height) { setDimensions(Size(width, height)); }
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment h);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Size of the laid-out text in points (the content size also covers the box when one is set).
    Size getTextSize() const { return textSize_; }

    void draw(Renderer& renderer, const Affine& world) override;
    void describe(NodeInfo& info) const override {
        Sprite::describe(info);
        info.text = text_;
    }

    // Text is rasterised at this many pixels per point, so it stays crisp when scaled up a little.
    static constexpr float kOversample = 2.0f;

private:
    void relayout();
    void bakeOutline();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0;
    Image raster_;                 // the text in white (or, outlined, in its colours), kept to make textures for any renderer
    Size textSize_;
    bool textureDirty_ = true;
    const Renderer* textureOwner_ = nullptr;  // compared only, never used
};

}  // namespace engine
