// A textured rectangle: an image file (or a sub-rectangle of one), flips, a blend function.
// Changing the image makes the content size the new image's size. A missing file draws nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    // A sprite of an image file; never null (a missing file gives an empty sprite and one log line).
    static Sprite* create(const std::string& file);
    // A sprite of a sub-rectangle (in image pixels, origin top left) of an image file.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect);
    static Sprite* create();
    Sprite();
    const char* typeName() const override { return "Sprite"; }

    // Shows another image file; the content size becomes its size.
    void setTexture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    // Like setTexture, keeping a sub-rectangle.
    void setTexture(std::shared_ptr<Texture> texture, const Rect& rect);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    // Whether the sprite has a picture to draw (false when its file failed to load).
    bool isValid() const { return texture_ != nullptr; }
    // The file of the current image ("" when made from a texture).
    const std::string& getImageFile() const { return file_; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Affine& world) override;
    const Texture* drawnTexture() const override { return texture_.get(); }
    void describe(NodeInfo& info) const override { info.image = file_; }
    // The quad this sprite draws with a given world transform (render textures and tests use it).
    Quad makeQuad(const Affine& world) const;

protected:
    std::shared_ptr<Texture> texture_;
    std::string file_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine
