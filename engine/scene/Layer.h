// A full-screen node that can receive touch sets and the back key, and a layer filled with colour.
#pragma once

#include "engine/input/Touch.h"
#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    const char* typeName() const override { return "Layer"; }
    // Override point of game screens: build the layer; false fails creation.
    virtual bool init() { return true; }

    // Touch sets that no claiming handler swallowed reach the layer while this is on.
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // The back key reaches onKeyBack() while this is on.
    void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
    bool isKeypadEnabled() const { return keypadEnabled_; }

    virtual void onTouchesBegan(const TouchSet& touches) {}
    virtual void onTouchesMoved(const TouchSet& touches) {}
    virtual void onTouchesEnded(const TouchSet& touches) {}
    virtual void onTouchesCancelled(const TouchSet& touches) { onTouchesEnded(touches); }
    virtual void onKeyBack() {}

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    const char* typeName() const override { return "ColorLayer"; }
    void draw(Renderer& renderer, const Affine& world) override;
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

private:
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine
