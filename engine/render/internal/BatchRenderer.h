// The front end both renderer backends share: batches quads and triangles by texture and blend
// function, keeps the target and clip stacks and counts draw calls; a backend only executes batches.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/internal/Damage.h"

namespace engine::render_internal {

// What a backend's textures share with their renderer: who made them, live bytes, and whether the
// device that holds their handles is still the one the renderer draws with.
class BatchRenderer;
struct DeviceToken {
    BatchRenderer* renderer = nullptr;  // valid while `alive`
    size_t liveBytes = 0;
    uint32_t generation = 0;  // bumped when the device state is rebuilt
    bool alive = true;        // false once the renderer is gone
    std::vector<class BackendTexture*> live;  // every texture of this renderer not yet destroyed
};

// A texture made by a BatchRenderer backend.
class BackendTexture : public Texture {
public:
    BackendTexture(int w, int h, uint32_t handle, bool target, std::shared_ptr<DeviceToken> token);
    ~BackendTexture() override;
    // True when made by the renderer that holds `token` (tokens outlive renderers, so never reused).
    bool madeWith(const DeviceToken* token) const { return token_.get() == token; }
    uint32_t framebuffer = 0;  // render targets: the GL framebuffer drawing into it
    bool lost = false;         // its pixels went with an old context; draws nothing until restored
    int rowsUploaded = 0;      // a pending texture: rows of its picture uploaded so far
    uint32_t version = 0;      // bumped whenever its pixels change (drawn into, uploaded, restored)
    mutable bool nearest = false;  // the backend samples it with the nearest texel now (else linearly)
    // Unique over the process's life (an address may be reused by a later texture).
    uint64_t serial() const { return serial_; }
    // Takes new backend storage (after a device rebuild) and belongs to the current device again.
    void rebind(uint32_t handle, uint32_t fbo) {
        ++version;
        nearest = false;
        handle_ = handle;
        framebuffer = fbo;
        generation_ = token_->generation;
    }

protected:
    // Backends' destructors call this: frees the handles when the device that made them still draws.
    void release();
    virtual void releaseHandles() {}
    std::shared_ptr<DeviceToken> token_;
    uint32_t generation_ = 0;
    uint64_t serial_ = 0;

    friend class BatchRenderer;
};

// A rectangle in pixels of the current surface, origin bottom left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One drawing surface: the frame or a render target.
struct Surface {
    const BackendTexture* target = nullptr;  // null: the frame
    int pixelWidth = 0, pixelHeight = 0;
    int originX = 0, originY = 0;             // the frame's place in the window's framebuffer
    Size design;                              // design space mapped onto the pixels (exact fit)
    std::vector<Rect> clips;                  // clip stack in design space, each already intersected
    bool discard = false;                     // a bad target: draws go nowhere
};

// A batch ready to draw: one texture, one blend function, one clip, a range of the run's indices.
struct Batch {
    const BackendTexture* texture = nullptr;
    BlendFunc blend;
    std::optional<PixelRect> scissor;
    // Every quad shows its texture texel for pixel on whole pixels: the nearest texel is what the
    // linear filter would give, and costs the rasteriser less.
    bool nearest = false;
    size_t firstIndex = 0, indexCount = 0;
    size_t firstItem = 0, itemCount = 0;  // the quads and meshes it holds (the run's items)
};

// The places along one side of a quad where it crosses from one cell of its picture into the next.
struct CellCuts {
    std::vector<float> pos, tex;  // design position and texture coordinate at each cut, both ends included
    std::vector<int> cell;        // per stretch between two cuts: the cell it lies in
};
// A piece of a quad cut by cells: the stretches [i0, i1) across and [j0, j1) up, of one kind.
struct CellPiece {
    size_t i0, i1, j0, j1;
    AlphaCells::Kind kind;
};

// One quad or mesh of a run, as the cover test and the pixel count see it.
struct DrawItem {
    size_t firstIndex = 0, indexCount = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box in surface pixels (origin bottom left)
    double area = 0;                       // pixels its triangles cover (before clipping)
    bool rectangle = false;                // an axis-aligned quad: it covers exactly its box
    // An upright quad of one colour showing an upright rectangle of its picture: what later quads
    // hide of it can be cut away. Its vertices are bl, br, tl, tr from `firstVertex`.
    bool trimmable = false;
    size_t firstVertex = 0;
};

class BatchRenderer : public Renderer {
public:
    BatchRenderer();
    ~BatchRenderer() override;

    void beginFrame(int viewportWidth, int viewportHeight, const Size& design, const Color4F& clear) override;
    void setFrameOrigin(int x, int y) override {
        if (x != surfaces_[0].originX || y != surfaces_[0].originY) fullRequested_ = true;
        surfaces_[0].originX = x;
        surfaces_[0].originY = y;
    }
    void endFrame() override;
    void pushTarget(Texture* target, const Size& projection) override;
    void popTarget() override;
    void clear(const Color4F& color) override;
    void drawQuads(const Texture* texture, const Quad* quads, size_t count, const BlendFunc& blend) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, const BlendFunc& blend) override;
    void pushClip(const Rect& rect) override;
    // Quads at least this many pixels large that let nothing through are drawn without blending
    // (smaller ones keep their batch's blending: a state change costs more than they save).
    static constexpr double kUnblendedMinPixels = 64.0 * 64.0;
    void popClip() override;
    void flush() override;
    RenderStats stats() const override;
    Rect visibleArea() const override;
    void countCulled() override { ++culled_; }
    // A texture is being destroyed: what is batched or kept with it is drawn first.
    void textureGoing(const BackendTexture* t) {
        if (!indices_.empty() || !runs_.empty()) settle();
    }
    // Frames since the frame's buffer was last drawn into (0: unknown, the default): over a
    // picture that is still there only what changed is drawn again.
    void setBufferAge(int age) override { bufferAge_ = std::max(0, age); }
    void requestFullRedraw() override { fullRequested_ = true; }

protected:
    // --- what a backend executes -------------------------------------------------------------
    // Makes `surface` the one drawn into (framebuffer and viewport).
    virtual void bindSurface(const Surface& surface) = 0;
    // Clears the whole bound surface.
    virtual void clearSurface(const Color4F& color) = 0;
    // Clears a rectangle of the bound surface.
    virtual void clearSurfaceRect(const Color4F& color, const PixelRect& rect) = 0;
    // Draws a run of batches into the bound surface, in order; they share one vertex and index array.
    virtual void drawBatches(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                             const std::vector<Batch>& batches) = 0;

    const Surface& currentSurface() const { return surfaces_.back(); }
    // The texture as this renderer's own, or null (and one log line) when another renderer made it.
    const BackendTexture* ownTexture(const Texture* texture);
    const std::shared_ptr<DeviceToken>& token() const { return token_; }
    // Called by backends when their device state is rebuilt: textures made before are abandoned.
    void bumpGeneration() { ++token_->generation; }

private:
    // Checks a draw and ends the batch being filled when it cannot take it; with `blendPerQuad` the
    // caller decides the blending of each quad (and ends the batch when it changes).
    bool prepare(const Texture* texture, const BlendFunc& blend, size_t vertexCount, const BackendTexture** own,
                 bool blendPerQuad = false);
    // Ends the batch being filled (its texture, blend and clip are fixed); it draws at the next flush.
    void closeBatch();
    // Frames draw from their page: maps the texture coordinates of vertices [from, end) onto it.
    void mapOntoPage(const Texture* texture, size_t from);
    std::optional<PixelRect> scissorOf(const Surface& s) const;
    // Cuts an upright quad of a picture with known cells into the pieces to draw (cellPieces_):
    // clear pieces left out (when the blending lets a clear source change nothing), solid ones
    // without blending. False when the quad does not lend itself (turned, several colours, reaching
    // outside its picture).
    bool cutByCells(const Quad& q, const AlphaCells& cells, const BlendFunc& blend, float kx, float ky);
    // Appends an item for the indices from `firstIndex` to the end, over vertices [from, to).
    void addItem(size_t firstIndex, size_t from, size_t to, bool quad);

    // A drawn item of a run: its batch, the pixels it may touch and the pixels it covers; when
    // later quads hide part of it, the pieces left to draw (pieceCount spans from firstPiece).
    struct Kept {
        size_t batch = 0, item = 0;
        PixelSpan span;
        double pixels = 0;
        size_t firstPiece = 0, pieceCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // in a run: its triangles' indices
    };
    // A run of batches ready to draw, with one vertex and index array.
    struct Run {
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<Batch> batches;
        std::vector<PixelSpan> boxes;  // per batch: the pixels its items may touch
        std::vector<Kept> kept;
    };
    // Drops the batched items wholly hidden behind blending-off rectangles drawn after them and
    // fills `run` with the rest (the indices stay in indices_); notes the frame's draws for the
    // comparison with the next frame.
    void cover(Run& run);
    // Draws a run, whole or only within `spans`, and counts its pixels and draw calls.
    void drawRun(const Run& run, const std::vector<PixelSpan>* spans);
    // A frame being kept: cleared and drawn whole now, and drawn straight on from here.
    void drawRecorded();
    bool tracking() const { return bufferAge_ > 0; }

protected:
    // Issues what is batched and what the frame keeps (before reading pixels, waiting, switching surface).
    void settle();

private:
    std::shared_ptr<DeviceToken> token_;
    std::vector<Surface> surfaces_;  // [0] is the frame
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;   // closed batches of the run waiting for the flush
    std::vector<DrawItem> items_;  // the run's quads and meshes, in order
    size_t batchFirstItem_ = 0;    // first item of the batch being filled
    std::vector<uint16_t> kept_;   // scratch: the run's indices after the cover test
    std::vector<Kept> keptScratch_;
    std::vector<PixelSpan> piecesScratch_, leftScratch_, nextScratch_;
    std::vector<Batch> spanBatches_;
    std::vector<uint16_t> spanIndices_;
    std::vector<size_t> spanOrder_, spanFrom_, spanNext_;
    std::vector<bool> spanReached_;
    CellCuts cutsAcross_, cutsUp_;
    std::vector<CellPiece> pieces_;
    struct DrawnPiece {
        Quad quad;
        BlendFunc blend;
    };
    std::vector<DrawnPiece> cellPieces_;
    Run scratchRun_;
    // Redrawing only what changed.
    DamageTracker damage_;
    int bufferAge_ = 0;
    bool fullRequested_ = false;
    bool recording_ = false;        // the frame's runs are kept until its end
    std::vector<Run> runs_;         // the frame's runs, while recording
    std::vector<FrameItem> frameItems_;
    Color4F frameClear_;
    size_t batchStart_ = 0;        // first index of the batch being filled
    const BackendTexture* batchTexture_ = nullptr;
    BlendFunc batchBlend_;
    bool batchNearest_ = false;
    uint32_t drawCalls_ = 0;
    uint32_t quads_ = 0;
    uint32_t culled_ = 0;
    uint32_t hidden_ = 0;
    double drawnPixels_ = 0;
    bool warnedForeign_ = false;
    int nestedFrames_ = 0;  // frames begun while a render target was pushed
};

}  // namespace engine::render_internal
