// A picture that a renderer can draw: its pixel size and the backend's handle.
// Shared by sprites through std::shared_ptr; the texture cache drops the ones nobody holds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace engine {

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    // Backend handle (GL texture name); 0 for the null renderer.
    uint32_t handle() const { return handle_; }
    // True when this texture can be drawn into (a render texture's target).
    bool isRenderTarget() const { return renderTarget_; }
    // The file it was loaded from, or a description ("render target 256x256").
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Bytes of texture memory this texture holds.
    size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }

protected:
    Texture(int w, int h, uint32_t handle, bool target) : width_(w), height_(h), handle_(handle), renderTarget_(target) {}
    int width_ = 0, height_ = 0;
    uint32_t handle_ = 0;
    bool renderTarget_ = false;
    std::string name_;
};

}  // namespace engine
