/*
 * Turns draw calls into as few batches as state changes allow. Draws append to shared vertex and
 * index arrays; closeBatch() records the open range with its texture, blend and scissor, and
 * flush() hands the recorded run to the backend's drawBatches(). Calls that switch or clear the
 * surface flush first, so waiting geometry lands in the surface it was drawn for. The surface
 * stack keeps the frame at the bottom and pushed render targets above it, each with its own clip
 * stack. Textures share a DeviceToken with the renderer, which tells them whether their handles
 * still belong to a live device.
 */
#include "engine/render/internal/BatchRenderer.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace engine::render_internal {

// generation_ reads through token_ because the parameter has been moved from by then; this relies
// on token_ being declared before generation_.
BackendTexture::BackendTexture(int w, int h, uint32_t handle, bool target, std::shared_ptr<DeviceToken> token)
    : Texture(w, h, handle, target), token_(std::move(token)), generation_(token_->generation) {
    token_->liveBytes += bytes();
    token_->live.push_back(this);
}

BackendTexture::~BackendTexture() {
    token_->liveBytes -= bytes();
    std::erase(token_->live, this);
}

// Has to run from the destructor of the class that overrides releaseHandles(): once
// ~BackendTexture() is running, the virtual call reaches the empty base version.
void BackendTexture::release() {
    if (!token_->alive) return;
    // Quads of this texture still waiting in a batch are drawn before it goes.
    token_->renderer->textureGoing(this);
    // After a device rebuild an old handle number may name one of the new device's objects, so a
    // texture of an earlier generation leaves it alone.
    if (generation_ == token_->generation) releaseHandles();
}

namespace {
// GLES2 indexes with 16 bits, so a batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = std::numeric_limits<uint16_t>::max() + 1;
}  // namespace

BatchRenderer::BatchRenderer() : token_(std::make_shared<DeviceToken>()) {
    token_->renderer = this;
    surfaces_.emplace_back();
}

BatchRenderer::~BatchRenderer() { token_->alive = false; }

void BatchRenderer::beginFrame(int viewportWidth, int viewportHeight, const Size& design, const Color4F& clearColor) {
    flush();
    if (surfaces_.size() > 1) {
        // A frame inside a render target (a screenshot drawing the whole scene): it clears and fills
        // that target, in the target's own design space, and the frame's counters keep running.
        ++nestedFrames_;
        if (!currentSurface().discard) clearSurface(clearColor);
        return;
    }
    Surface& frame = surfaces_[0];
    frame.pixelWidth = std::max(0, viewportWidth);
    frame.pixelHeight = std::max(0, viewportHeight);
    frame.design = design;
    frame.clips.clear();
    drawCalls_ = 0;
    quads_ = 0;
    culled_ = 0;
    bindSurface(frame);
    clearSurface(clearColor);
}

void BatchRenderer::endFrame() {
    flush();
    if (nestedFrames_ > 0) {
        --nestedFrames_;
        return;
    }
    if (surfaces_.size() > 1) {
        logFormat("renderer: %zu render target(s) still pushed at the end of a frame; dropped", surfaces_.size() - 1);
        surfaces_.resize(1);
        bindSurface(surfaces_[0]);
    }
    if (!surfaces_[0].clips.empty()) {
        logFormat("renderer: %zu clip(s) still pushed at the end of a frame; dropped", surfaces_[0].clips.size());
        surfaces_[0].clips.clear();
    }
}

void BatchRenderer::pushTarget(Texture* target, const Size& projection) {
    flush();
    Surface s;
    auto* own = target ? ownTexture(target) : nullptr;
    if (!own || !own->isRenderTarget() || own->generation_ != token_->generation) {
        logFormat("renderer: cannot draw into '%s' (not a live render target of this renderer)",
            target ? target->name().c_str() : "(null)");
        // The bad target is still pushed, so the caller's matching popTarget() removes this entry
        // and not the surface below it.
        s.discard = true;
    } else {
        s.target = own;
        s.pixelWidth = own->width();
        s.pixelHeight = own->height();
    }
    s.design = (projection.width > 0 && projection.height > 0) ? projection : Size(float(s.pixelWidth), float(s.pixelHeight));
    surfaces_.push_back(std::move(s));
    if (!surfaces_.back().discard) bindSurface(surfaces_.back());
}

void BatchRenderer::popTarget() {
    if (surfaces_.size() <= 1) {
        logFormat("renderer: popTarget without a pushed target; ignored");
        return;
    }
    flush();
    surfaces_.pop_back();
    // Rebind the nearest surface that really draws (a discarded one was never bound).
    for (size_t i = surfaces_.size(); i-- > 0;) {
        if (!surfaces_[i].discard || i == 0) {
            bindSurface(surfaces_[i]);
            break;
        }
    }
}

void BatchRenderer::clear(const Color4F& color) {
    flush();
    if (currentSurface().discard) return;
    clearSurface(color);
}

// The texture must not be null, since the log line reads its name. A texture of another class
// fails the cast, and one from another renderer of the same kind fails madeWith(). The warning
// comes once per renderer, not once per texture.
const BackendTexture* BatchRenderer::ownTexture(const Texture* texture) {
    auto* own = dynamic_cast<const BackendTexture*>(texture);
    if (own && own->madeWith(token_.get())) return own;
    if (!warnedForeign_) {
        logFormat("renderer: texture '%s' belongs to another renderer; not drawn", texture->name().c_str());
        warnedForeign_ = true;
    }
    return nullptr;
}

// On true, the arrays have room for vertexCount more vertices and the open batch has the wanted
// page and blend. On false, the open batch is as it was and the caller must add nothing.
bool BatchRenderer::prepare(const Texture* texture, const BlendFunc& blend, size_t vertexCount,
                            const BackendTexture** own) {
    if (currentSurface().discard || vertexCount == 0 || vertexCount > kMaxBatchVertices) return false;
    if (texture) texture = texture->page();
    // The page of the open batch passed the checks below when that batch began. closeBatch()
    // clears batchTexture_, so the next batch checks again.
    if (texture && texture == batchTexture_) {
        *own = batchTexture_;
    } else if (texture) {
        *own = ownTexture(texture);
        if (!*own || (*own)->lost || !(*own)->isReady()) return false;
        // Drawing a render target into itself reads and writes the same pixels.
        if (*own == currentSurface().target) {
            logFormat("renderer: render target '%s' drawn into itself; skipped", texture->name().c_str());
            return false;
        }
    } else {
        *own = nullptr;
    }
    // Lack of room needs a flush because indices have 16 bits; a change of state only closes the
    // batch, as the batches of a run share the arrays. With 65,000 vertices waiting, 600 more
    // flush (65,600 > 65,536) and 500 more fit.
    if (vertices_.size() + vertexCount > kMaxBatchVertices) flush();
    else if (*own != batchTexture_ || blend != batchBlend_) closeBatch();
    batchTexture_ = *own;
    batchBlend_ = blend;
    return true;
}

void BatchRenderer::mapOntoPage(const Texture* texture, size_t from) {
    if (!texture || texture->page() == texture) return;
    Texture::UVMap m = texture->uvMap();
    // With u0 = 0.5 and du = 0.25, u = 1 becomes 0.75. Vertices before `from` belong to earlier
    // draws and would be mapped a second time.
    for (size_t i = from; i < vertices_.size(); ++i) {
        vertices_[i].u = m.u0 + vertices_[i].u * m.du;
        vertices_[i].v = m.v0 + vertices_[i].v * m.dv;
    }
}

void BatchRenderer::drawQuads(const Texture* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
    const BackendTexture* own = nullptr;
    if (!quads || !prepare(texture, blend, std::min(count, kMaxBatchVertices / 4) * 4, &own)) return;
    size_t from = vertices_.size();
    for (size_t i = 0; i < count; ++i) {
        // 20,000 quads go out as 16,384, a flush, then 3,616 more. Mapping comes first because the
        // flush empties the array, and the texture is set again because the flush forgets it.
        if (vertices_.size() + 4 > kMaxBatchVertices) {
            mapOntoPage(texture, from);
            flush();
            batchTexture_ = own;
            batchBlend_ = blend;
            from = 0;
        }
        auto base = uint16_t(vertices_.size());
        const Quad& q = quads[i];
        vertices_.insert(vertices_.end(), {q.bl, q.br, q.tl, q.tr});
        indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                         uint16_t(base + 3), uint16_t(base + 2)});
    }
    mapOntoPage(texture, from);
    quads_ += uint32_t(count);
}

void BatchRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                  const uint16_t* indices, size_t indexCount, const BlendFunc& blend) {
    if (!vertices || !indices || indexCount < 3) return;
    // An index past the vertices would read outside the caller's array: refuse the whole mesh.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logFormat("renderer: triangle index %u out of range (%zu vertices); mesh skipped", unsigned(indices[i]), vertexCount);
            return;
        }
    }
    const BackendTexture* own = nullptr;
    if (!prepare(texture, blend, vertexCount, &own)) return;
    // Fits 16 bits: prepare() left room for at least one more vertex, so base is at most 65,535.
    // Unlike a run of quads a mesh is not split, so one of more than 65,536 vertices is not drawn.
    auto base = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    mapOntoPage(texture, base);
    indexCount -= indexCount % 3;
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(uint16_t(base + indices[i]));
}

Rect BatchRenderer::visibleArea() const {
    const Surface& s = currentSurface();
    if (s.discard) return {};
    if (!s.clips.empty()) return s.clips.back();
    return {0, 0, s.design.width, s.design.height};
}

void BatchRenderer::pushClip(const Rect& rect) {
    // A batch takes its scissor when it closes, so it has to close while the old clip is still on
    // top.
    closeBatch();
    Surface& s = surfaces_.back();
    Rect r = rect;
    // x = 50 with width -30 becomes x = 20 with width 30. The origin moves first, while the width
    // is still negative.
    if (r.size.width < 0) r.origin.x += r.size.width, r.size.width = -r.size.width;
    if (r.size.height < 0) r.origin.y += r.size.height, r.size.height = -r.size.height;
    if (!s.clips.empty()) r = s.clips.back().intersection(r);
    s.clips.push_back(r);
}

void BatchRenderer::popClip() {
    Surface& s = surfaces_.back();
    if (s.clips.empty()) {
        logFormat("renderer: popClip without a pushed clip; ignored");
        return;
    }
    closeBatch();
    s.clips.pop_back();
}

std::optional<PixelRect> BatchRenderer::scissorOf(const Surface& s) const {
    if (s.clips.empty() || s.design.width <= 0 || s.design.height <= 0) return std::nullopt;
    const Rect& c = s.clips.back();
    const float kx = s.pixelWidth / s.design.width, ky = s.pixelHeight / s.design.height;
    auto px = [](float v, int hi) { return std::clamp(int(std::lround(v)), 0, hi); };
    // Edges are rounded, not sizes, so clips that touch in design space touch in pixels too. With
    // a 480-wide design on 720 pixels, a clip from 11 to 21 gives 16.5 and 31.5, rounded to 17 and
    // 32.
    int x0 = px(c.getMinX() * kx, s.pixelWidth), x1 = px(c.getMaxX() * kx, s.pixelWidth);
    int y0 = px(c.getMinY() * ky, s.pixelHeight), y1 = px(c.getMaxY() * ky, s.pixelHeight);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void BatchRenderer::closeBatch() {
    if (indices_.size() > batchStart_) {
        Batch b;
        b.texture = batchTexture_;
        b.blend = batchBlend_;
        b.scissor = scissorOf(currentSurface());
        b.firstIndex = batchStart_;
        b.indexCount = indices_.size() - batchStart_;
        // A clip that covers nothing draws nothing: no draw call either.
        if (!b.scissor || (b.scissor->w > 0 && b.scissor->h > 0)) {
            batches_.push_back(b);
            ++drawCalls_;
        }
    }
    // Moves on even when the batch was dropped: its indices stay in the array, but no batch refers
    // to them.
    batchStart_ = indices_.size();
    batchTexture_ = nullptr;
}

void BatchRenderer::flush() {
    closeBatch();
    if (!batches_.empty()) drawBatches(vertices_, indices_, batches_);
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    batchStart_ = 0;
    batchTexture_ = nullptr;
}

RenderStats BatchRenderer::stats() const {
    RenderStats s;
    s.drawCalls = drawCalls_;
    s.quads = quads_;
    s.culled = culled_;
    s.textureBytes = token_->liveBytes;
    return s;
}

}  // namespace engine::render_internal
