// An off-screen picture that nodes are drawn into (wool that a brush erases, screenshots), shown
// through its own sprite child and readable as an image or a PNG file.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    // A transparent target of width × height pixels, which are also its design points. Never null:
    // without a drawing backend it keeps its size and drawing into it does nothing.
    static RenderTexture* create(int width, int height);
    RenderTexture();
    ~RenderTexture() override;
    const char* typeName() const override { return "RenderTexture"; }

    // Starts drawing into the picture: nodes visited until end() land in it at their own positions.
    void begin();
    // begin() after clearing to a colour (components 0..1, straight alpha).
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole picture to a colour, inside or outside begin()/end().
    void clear(float r, float g, float b, float a);
    // Draws one node into the picture with an identity parent transform (wraps begin()/end() if needed).
    void drawNode(Node* node);

    // The sprite that shows the picture (centred on this node; scale, rotate or blend it freely).
    Sprite* getSprite() const { return sprite_; }
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    int getPixelWidth() const { return width_; }
    int getPixelHeight() const { return height_; }

    // The picture, top row first, premultiplied. Empty when the backend keeps no pixels.
    Image newImage();
    // Writes the picture as PNG to a full path, with or without alpha. False when nothing was written.
    bool saveToFile(const std::string& fullPath, bool withAlpha = true);

private:
    Renderer* activeRenderer();

    int width_ = 0, height_ = 0;
    std::shared_ptr<Texture> texture_;
    const Renderer* owner_ = nullptr;  // the renderer that made texture_ (compared only)
    Sprite* sprite_ = nullptr;         // child, owned by the scene graph
    Renderer* drawingWith_ = nullptr;  // set between begin() and end()
};

}  // namespace engine
