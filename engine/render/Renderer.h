// The renderer interface: a front end that nodes submit quads and triangles to, in design points.
// Backends: GLES2 (batches consecutive draws of one texture and blend function) and null (counts only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/Types.h"

namespace engine {

struct RenderStats {
    uint32_t drawCalls = 0;      // draw calls issued in the last frame
    uint32_t quads = 0;          // quads submitted in the last frame
    uint32_t culled = 0;         // sprites not submitted in the last frame (wholly outside the view)
    uint32_t hidden = 0;         // quads and meshes not drawn in the last frame (wholly behind opaque quads drawn later)
    double drawnPixels = 0;      // pixels rasterised in the last frame, every surface (what was drawn, clipped)
    double framePixels = 0;      // pixels of the frame's surface, so drawnPixels / framePixels is in screens
    size_t textureBytes = 0;     // bytes held by live textures of this renderer
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Makes a texture from a decoded picture (premultiplied on upload if it is not). Null on failure.
    virtual std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) = 0;
    // Makes a texture of that size whose pixels come later, a band of rows at a time, through
    // uploadRows (a picture still being decoded); it draws nothing until its last row is there.
    virtual std::shared_ptr<Texture> createPendingTexture(int width, int height, const std::string& name) = 0;
    // Uploads rows [firstRow, firstRow + rowCount) of `image` (the texture's size, premultiplied)
    // into a pending texture; the texture is ready once every row has arrived in order.
    virtual bool uploadRows(Texture& texture, const Image& image, int firstRow, int rowCount) = 0;
    // Makes a texture that can be drawn into, cleared to transparent. Null on failure.
    virtual std::shared_ptr<Texture> createRenderTarget(int width, int height) = 0;

    // Starts a frame on the window's framebuffer: viewport in pixels, showing design (0,0)-(design)
    // stretched over it (exact fit), cleared to `clear`. Begun while a render target is pushed (a
    // screenshot of a whole frame), it clears and draws into that target until the matching endFrame.
    virtual void beginFrame(int viewportWidth, int viewportHeight, const Size& design, const Color4F& clear) = 0;
    // Where the frame's viewport starts in the window's framebuffer, in pixels from its bottom left
    // ((0, 0) at first): a window that keeps the picture's shape draws it between bars.
    virtual void setFrameOrigin(int x, int y) {
        (void)x;
        (void)y;
    }
    // Flushes what is batched; the frame's stats are complete after this.
    virtual void endFrame() = 0;
    // How many frames ago the frame's buffer was last drawn into, told before each frame: 1 for a
    // surface that keeps its picture (headless), a window's buffer age where the platform says it,
    // 0 when unknown (the default: every frame is drawn whole). With a known age only what changed
    // since that picture is drawn again, scissored; the bytes are those of a whole redraw.
    virtual void setBufferAge(int age) { (void)age; }
    // The next frame is drawn whole (a new scene, a transition, a screenshot, a lost context).
    virtual void requestFullRedraw() {}

    // Redirects drawing into a render target whose design space is `projection` (usually its pixel size).
    // Targets nest; clip rectangles are per target.
    virtual void pushTarget(Texture* target, const Size& projection) = 0;
    virtual void popTarget() = 0;
    // Clears the current target (or the frame) to a colour.
    virtual void clear(const Color4F& color) = 0;

    // Submits quads; `texture` null draws them in plain vertex colour.
    virtual void drawQuads(const Texture* texture, const Quad* quads, size_t count, const BlendFunc& blend) = 0;
    // Submits an indexed triangle list (skeleton attachments, radial wipes).
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                               const uint16_t* indices, size_t indexCount, const BlendFunc& blend) = 0;

    // The part of the current design space that reaches pixels (the target's area within its clip):
    // nodes whose quads lie wholly outside it need not submit them.
    virtual Rect visibleArea() const = 0;

    // Restricts drawing to a rectangle in the current design space, intersected with the current clip.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;

    // Issues what is batched now (before reading pixels or switching state outside the renderer).
    virtual void flush() = 0;
    // Reads the current target (or the frame) into an image, top row first, premultiplied RGBA.
    // False when the backend has no pixels (null renderer).
    virtual bool readPixels(Image& out) = 0;
    // Waits until everything submitted so far is drawn (a headless frame loop calls it each frame, so
    // the driver's queue cannot grow without bound).
    virtual void finish() { flush(); }

    // Rebuilds shaders and cached GL state after the host re-created its drawing surface. Textures
    // that survived keep drawing; render targets lost with an old context come back blank; pictures
    // lost with it draw nothing until restoreTexture() gives them their pixels again.
    virtual void invalidateDeviceState() = 0;
    // True for a picture whose pixels were lost with the old context.
    virtual bool isTextureLost(const Texture& texture) const { return false; }
    // Uploads `image` (of the texture's size) into a lost texture, which then draws again.
    virtual bool restoreTexture(Texture& texture, const Image& image) { return false; }

    virtual RenderStats stats() const = 0;
    // A node counts a quad it left out because nothing of it would show.
    virtual void countCulled() = 0;
    // True for backends that really draw (pixel tests skip otherwise).
    virtual bool drawsPixels() const = 0;
};

// The GLES2 backend; needs a current GLES2 context. Null if shaders fail to build.
std::unique_ptr<Renderer> createGLES2Renderer();
// The null backend: draws nothing, keeps texture sizes, counts draw calls exactly as GLES2 batches them.
std::unique_ptr<Renderer> createNullRenderer();

}  // namespace engine
