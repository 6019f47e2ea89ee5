#include "engine/render/internal/BatchRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"

namespace engine::render_internal {

BackendTexture::BackendTexture(int w, int h, uint32_t handle, bool target, std::shared_ptr<DeviceToken> token)
    : Texture(w, h, handle, target), token_(std::move(token)), generation_(token_->generation) {
    static uint64_t nextSerial = 0;
    serial_ = ++nextSerial;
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

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
PixelSpan spanOf(const PixelRect& r) { return {r.x, r.y, r.x + r.w - 1, r.y + r.h - 1}; }
PixelRect rectOf(const PixelSpan& s) { return {s.x0, s.y0, s.x1 - s.x0 + 1, s.y1 - s.y0 + 1}; }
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
    hidden_ = 0;
    drawnPixels_ = 0;
    frameClear_ = clearColor;
    frameItems_.clear();
    runs_.clear();
    if (fullRequested_) {
        damage_.forget();
        fullRequested_ = false;
    }
    bindSurface(frame);
    // Over a picture that is still there, the frame is kept until its end, when what changed is known.
    recording_ = tracking();
    if (!recording_) clearSurface(clearColor);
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
        drawRecorded();
    }
    if (!surfaces_[0].clips.empty()) {
        logFormat("renderer: %zu clip(s) still pushed at the end of a frame; dropped", surfaces_[0].clips.size());
        surfaces_[0].clips.clear();
    }
    if (!tracking()) return;
    const Surface& f = surfaces_[0];
    uint64_t params = 0;
    for (float v : {f.design.width, f.design.height, frameClear_.r, frameClear_.g, frameClear_.b, frameClear_.a}) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        params = params * 1000003u + bits;
    }
    params = params * 1000003u + uint64_t(uint32_t(f.originX)) * 65537u + uint32_t(f.originY);
    damage_.endFrame(frameItems_, f.pixelWidth, f.pixelHeight, params);
    frameItems_.clear();
    if (!recording_) return;
    // The draw calls the frame makes again: per tile, the batches whose items reach it.
    FrameCalls calls;
    const int tile = DamageTracker::kTile, cols = (f.pixelWidth + tile - 1) / tile;
    calls.perTile.assign(size_t(cols) * size_t((f.pixelHeight + tile - 1) / tile), 0);
    std::vector<int> seen(calls.perTile.size(), -1);
    const PixelSpan surface{0, 0, f.pixelWidth - 1, f.pixelHeight - 1};
    for (const Run& r : runs_) {
        size_t last = SIZE_MAX;
        for (const Kept& k : r.kept) {
            if (k.batch != last) last = k.batch, ++calls.total;
            const PixelSpan c = k.span.intersect(surface);
            if (c.empty()) continue;
            for (int ty = c.y0 / tile; ty <= c.y1 / tile; ++ty)
                for (int tx = c.x0 / tile; tx <= c.x1 / tile; ++tx) {
                    const size_t t = size_t(ty) * size_t(cols) + size_t(tx);
                    if (seen[t] != calls.total) seen[t] = calls.total, ++calls.perTile[t];
                }
        }
    }
    bool whole = false;
    std::vector<PixelSpan> dirty = damage_.dirty(bufferAge_, whole, &calls);
    if (whole) {
        drawRecorded();
        return;
    }
    recording_ = false;
    for (const PixelSpan& sp : dirty) clearSurfaceRect(frameClear_, rectOf(sp));
    for (const Run& r : runs_) drawRun(r, &dirty);
    runs_.clear();
}

void BatchRenderer::pushTarget(Texture* target, const Size& projection) {
    // What the frame holds so far is drawn first: the target may be drawn into after the frame
    // sampled it.
    settle();
    Surface s;
    auto* own = target ? ownTexture(target) : nullptr;
    if (!own || !own->isRenderTarget() || own->generation_ != token_->generation) {
        logFormat("renderer: cannot draw into '%s' (not a live render target of this renderer)",
            target ? target->name().c_str() : "(null)");
        s.discard = true;
    } else {
        s.target = own;
        ++const_cast<BackendTexture*>(own)->version;  // its picture changes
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
    settle();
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

bool BatchRenderer::prepare(const Texture* texture, const BlendFunc& blend, size_t vertexCount,
                            const BackendTexture** own, bool blendPerQuad) {
    if (currentSurface().discard || vertexCount == 0 || vertexCount > kMaxBatchVertices) return false;
    if (texture) texture = texture->page();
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
    if (vertices_.size() + vertexCount > kMaxBatchVertices) flush();
    else if (*own != batchTexture_ || (!blendPerQuad && (blend != batchBlend_ || batchNearest_))) closeBatch();
    batchTexture_ = *own;
    if (!blendPerQuad) batchBlend_ = blend, batchNearest_ = false;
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

namespace {
// Blending that leaves a source of alpha one as it is: such a quad over anything is just itself.
bool replacesWhenOpaque(const BlendFunc& b) {
    return b == BlendFunc::premultiplied() || b == BlendFunc::straightAlpha() || b == BlendFunc::disabled();
}
double quadArea(const Quad& q, float kx, float ky) {
    // Shoelace over bl, br, tr, tl.
    double a = (double(q.bl.x) * q.br.y - double(q.br.x) * q.bl.y) + (double(q.br.x) * q.tr.y - double(q.tr.x) * q.br.y) +
               (double(q.tr.x) * q.tl.y - double(q.tl.x) * q.tr.y) + (double(q.tl.x) * q.bl.y - double(q.bl.x) * q.tl.y);
    return std::abs(a) * 0.5 * double(kx) * double(ky);
}
// Corners on an upright rectangle (bl-tl and br-tr upright), mirrored or not.
bool uprightPlace(const Quad& q) { return q.bl.x == q.tl.x && q.br.x == q.tr.x && q.bl.y == q.br.y && q.tl.y == q.tr.y; }
// Showing an upright rectangle of its picture, mirrored or not.
bool uprightPicture(const Quad& q) { return q.bl.u == q.tl.u && q.br.u == q.tr.u && q.bl.v == q.br.v && q.tl.v == q.tr.v; }
// The same colour at every corner: any part of it is coloured as the whole.
bool oneColour(const Quad& q) {
    auto rgba = [](const Vertex& v) { return uint32_t(v.r) | uint32_t(v.g) << 8 | uint32_t(v.b) << 16 | uint32_t(v.a) << 24; };
    return rgba(q.bl) == rgba(q.br) && rgba(q.bl) == rgba(q.tl) && rgba(q.bl) == rgba(q.tr);
}
}  // namespace

void BatchRenderer::addItem(size_t firstIndex, size_t from, size_t to, bool quad) {
    const Surface& s = currentSurface();
    const float kx = s.design.width > 0 ? float(s.pixelWidth) / s.design.width : 0.0f;
    const float ky = s.design.height > 0 ? float(s.pixelHeight) / s.design.height : 0.0f;
    DrawItem it;
    it.firstIndex = firstIndex;
    it.indexCount = indices_.size() - firstIndex;
    it.x0 = it.y0 = std::numeric_limits<float>::max();
    it.x1 = it.y1 = std::numeric_limits<float>::lowest();
    for (size_t i = from; i < to; ++i) {
        it.x0 = std::min(it.x0, vertices_[i].x * kx), it.x1 = std::max(it.x1, vertices_[i].x * kx);
        it.y0 = std::min(it.y0, vertices_[i].y * ky), it.y1 = std::max(it.y1, vertices_[i].y * ky);
    }
    if (quad) {
        const Quad q{vertices_[from], vertices_[from + 1], vertices_[from + 2], vertices_[from + 3]};
        it.area = quadArea(q, kx, ky);
        // Both pairs of opposite sides on the box: bl-tl and br-tr upright, or turned a quarter.
        const bool upright = uprightPlace(q);
        it.rectangle = upright || (q.bl.y == q.tl.y && q.br.y == q.tr.y && q.bl.x == q.br.x && q.tl.x == q.tr.x);
        it.trimmable = upright && uprightPicture(q) && oneColour(q) && q.bl.x != q.br.x && q.bl.y != q.tl.y;
        it.firstVertex = from;
    } else {
        for (size_t i = firstIndex; i + 2 < indices_.size(); i += 3) {
            const Vertex &a = vertices_[indices_[i]], &b = vertices_[indices_[i + 1]], &c = vertices_[indices_[i + 2]];
            it.area += std::abs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) *
                       0.5 * double(kx) * double(ky);
        }
    }
    items_.push_back(it);
}

namespace {
// True when an upright quad shows its texture texel for pixel, texel centres on pixel centres
// (mirrored or not): sampling the nearest texel gives exactly what the linear filter gives.
bool pixelExact(const Quad& q, int texW, int texH, float kx, float ky) {
    if (!uprightPlace(q) || !uprightPicture(q)) return false;
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
    auto axis = [&](float p0, float p1, float c0, float c1, float k, int texels) {
        const double a = double(p0) * k, b = double(p1) * k, s = double(c0) * texels, t = double(c1) * texels;
        return std::abs(std::abs(b - a) - std::abs(t - s)) < 1e-3 && whole(a) && whole(s) && whole(b - a);
    };
    return axis(q.bl.x, q.br.x, q.bl.u, q.br.u, kx, texW) && axis(q.bl.y, q.tl.y, q.bl.v, q.tl.v, ky, texH);
}

// Blending under which a source of zero leaves the destination as it is.
bool zeroKeeps(const BlendFunc& b) {
    return b.dst == gl::ONE || b.dst == gl::ONE_MINUS_SRC_ALPHA || b.dst == gl::ONE_MINUS_SRC_COLOR;
}

// From (p0, c0) to (p1, c1), with texture coordinates c in 0..1 over `texels`; false when the side
// is not worth cutting (no extent, or reaching outside the picture).
bool cutAlong(float p0, float p1, float c0, float c1, int texels, int cells, CellCuts& out) {
    out.pos.clear(), out.tex.clear(), out.cell.clear();
    if (!(c0 >= 0.0f && c0 <= 1.0f && c1 >= 0.0f && c1 <= 1.0f) || c0 == c1 || p0 == p1) return false;
    const double t0 = double(c0) * texels, t1 = double(c1) * texels;
    const int step = t1 > t0 ? 1 : -1;
    const int C = AlphaCells::kCell;
    // The cell boundaries strictly between the ends, in the side's direction.
    int k = step > 0 ? int(std::floor(t0 / C)) + 1 : int(std::ceil(t0 / C)) - 1;
    out.pos.push_back(p0), out.tex.push_back(c0);
    for (; step > 0 ? double(k) * C < t1 : double(k) * C > t1; k += step) {
        const double b = double(k) * C;
        out.pos.push_back(float(double(p0) + (b - t0) / (t1 - t0) * (double(p1) - double(p0))));
        out.tex.push_back(float(b / texels));
    }
    out.pos.push_back(p1), out.tex.push_back(c1);
    for (size_t i = 0; i + 1 < out.tex.size(); ++i) {
        const double mid = (double(out.tex[i]) + double(out.tex[i + 1])) * 0.5 * texels;
        out.cell.push_back(std::clamp(int(std::floor(mid / C)), 0, cells - 1));
    }
    return true;
}
}  // namespace

bool BatchRenderer::cutByCells(const Quad& q, const AlphaCells& cells, const BlendFunc& blend, float kx, float ky) {
    cellPieces_.clear();
    // Upright quads showing an upright rectangle of their picture in one colour only: their cuts
    // are straight lines shared exactly by the pieces on both sides.
    if (!uprightPlace(q) || !uprightPicture(q) || !oneColour(q)) return false;
    CellCuts& across = cutsAcross_;
    CellCuts& up = cutsUp_;
    if (!cutAlong(q.bl.x, q.br.x, q.bl.u, q.br.u, cells.width, cells.cols, across) ||
        !cutAlong(q.bl.y, q.tl.y, q.bl.v, q.tl.v, cells.height, cells.rows, up))
        return false;
    const bool skipClear = zeroKeeps(blend);
    const bool solidGoesUnblended = q.bl.a == 255 && replacesWhenOpaque(blend);
    // Pieces: runs of one kind along each row of cells, a run joined with the same one of the rows
    // below it (at most kBand rows, so that a layer further down can still be hidden band by band).
    constexpr size_t kBand = 4;
    using Piece = CellPiece;
    std::vector<Piece>& pieces = pieces_;
    pieces.clear();
    size_t openFrom = 0;  // pieces of the row below start here
    for (size_t j = 0; j + 1 < up.pos.size(); ++j) {
        const size_t rowFrom = pieces.size();
        for (size_t i = 0; i + 1 < across.pos.size();) {
            const AlphaCells::Kind kind = cells.at(across.cell[i], up.cell[j]);
            size_t e = i + 1;
            while (e + 1 < across.pos.size() && cells.at(across.cell[e], up.cell[j]) == kind) ++e;
            if (!(kind == AlphaCells::Clear && skipClear)) {
                bool joined = false;
                for (size_t o = openFrom; o < rowFrom && !joined; ++o) {
                    Piece& p = pieces[o];
                    if (p.i0 == i && p.i1 == e && p.kind == kind && p.j1 == j && p.j1 - p.j0 < kBand) p.j1 = j + 1, joined = true;
                }
                if (!joined) pieces.push_back({i, e, j, j + 1, kind});
            }
            i = e;
        }
        // Pieces that grew into this row stay open; the others are finished.
        std::stable_partition(pieces.begin() + std::ptrdiff_t(openFrom), pieces.end(),
                              [&](const Piece& p) { return p.j1 != j + 1; });
        openFrom = size_t(std::find_if(pieces.begin() + std::ptrdiff_t(openFrom), pieces.end(),
                                       [&](const Piece& p) { return p.j1 == j + 1; }) - pieces.begin());
    }
    // The pieces do not overlap, so their order is free: blended ones first, then the solid ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Piece& p : pieces) {
            Quad piece = q;
            auto place = [&](Vertex& v, size_t i, size_t j) {
                v.x = across.pos[i], v.u = across.tex[i];
                v.y = up.pos[j], v.v = up.tex[j];
            };
            place(piece.bl, p.i0, p.j0), place(piece.br, p.i1, p.j0);
            place(piece.tl, p.i0, p.j1), place(piece.tr, p.i1, p.j1);
            BlendFunc b = blend;
            if (p.kind == AlphaCells::Solid && solidGoesUnblended && quadArea(piece, kx, ky) >= kUnblendedMinPixels)
                b = BlendFunc::disabled();
            if ((b == BlendFunc::disabled()) != (pass == 1)) continue;
            cellPieces_.push_back({piece, b});
        }
    }
    return true;
}

void BatchRenderer::drawQuads(const Texture* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
    const BackendTexture* own = nullptr;
    if (!quads || !prepare(texture, blend, std::min(count, kMaxBatchVertices / 4) * 4, &own, true)) return;
    // Large quads that let nothing through draw with blending off: the rasteriser then skips the
    // read of what is under them, and the cover test can drop what they hide. Large quads of a
    // picture whose cells are known go by cells: clear ones are left out, solid ones unblended.
    const Surface& s = currentSurface();
    const float kx = s.design.width > 0 ? float(s.pixelWidth) / s.design.width : 0.0f;
    const float ky = s.design.height > 0 ? float(s.pixelHeight) / s.design.height : 0.0f;
    const bool opaqueTexture = !texture || texture->isOpaque();
    const bool mayGoUnblended = opaqueTexture && replacesWhenOpaque(blend) && blend != BlendFunc::disabled();
    const Texture* page = texture ? texture->page() : nullptr;
    const AlphaCells* cells = texture ? texture->pageCells() : nullptr;
    const Texture::UVMap m = texture ? texture->uvMap() : Texture::UVMap{};
    const bool mapped = texture && page != texture;
    const int texW = page ? page->width() : 0, texH = page ? page->height() : 0;
    auto emit = [&](const Quad& q, const BlendFunc& b) {
        const bool nearest = own && pixelExact(q, texW, texH, kx, ky);
        if (vertices_.size() + 4 > kMaxBatchVertices) flush();
        else if (b != batchBlend_ || batchTexture_ != own || nearest != batchNearest_) closeBatch();
        batchTexture_ = own;
        batchBlend_ = b;
        batchNearest_ = nearest;
        auto base = uint16_t(vertices_.size());
        size_t firstIndex = indices_.size();
        vertices_.insert(vertices_.end(), {q.bl, q.br, q.tl, q.tr});
        indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                         uint16_t(base + 3), uint16_t(base + 2)});
        addItem(firstIndex, base, vertices_.size(), true);
    };
    for (size_t i = 0; i < count; ++i) {
        Quad q = quads[i];
        // Frames draw from their page.
        if (mapped)
            for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->u = m.u0 + v->u * m.du, v->v = m.v0 + v->v * m.dv;
        const double area = quadArea(q, kx, ky);
        if (cells && area >= kUnblendedMinPixels && cutByCells(q, *cells, blend, kx, ky)) {
            for (const auto& [piece, b] : cellPieces_) emit(piece, b);
            continue;
        }
        BlendFunc b = blend;
        if (mayGoUnblended && q.bl.a == 255 && q.br.a == 255 && q.tl.a == 255 && q.tr.a == 255 && area >= kUnblendedMinPixels)
            b = BlendFunc::disabled();
        emit(q, b);
    }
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
    auto base = uint16_t(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    mapOntoPage(texture, base);
    indexCount -= indexCount % 3;
    size_t firstIndex = indices_.size();
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(uint16_t(base + indices[i]));
    addItem(firstIndex, base, vertices_.size(), false);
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
        b.nearest = batchNearest_;
        b.scissor = scissorOf(currentSurface());
        b.firstIndex = batchStart_;
        b.indexCount = indices_.size() - batchStart_;
        b.firstItem = batchFirstItem_;
        b.itemCount = items_.size() - batchFirstItem_;
        // A clip that covers nothing draws nothing: no draw call either.
        if (!b.scissor || (b.scissor->w > 0 && b.scissor->h > 0)) batches_.push_back(b);
    }
    batchStart_ = indices_.size();
    batchFirstItem_ = items_.size();
    batchTexture_ = nullptr;
}

namespace {
// What is left of `r` outside `c`: up to four spans, appended to `out`.
void subtract(const PixelSpan& r, const PixelSpan& c, std::vector<PixelSpan>& out) {
    const PixelSpan both = r.intersect(c);
    if (both.empty()) {
        out.push_back(r);
        return;
    }
    if (r.y0 < both.y0) out.push_back({r.x0, r.y0, r.x1, both.y0 - 1});
    if (both.y1 < r.y1) out.push_back({r.x0, both.y1 + 1, r.x1, r.y1});
    if (r.x0 < both.x0) out.push_back({r.x0, both.y0, both.x0 - 1, both.y1});
    if (both.x1 < r.x1) out.push_back({both.x1 + 1, both.y0, r.x1, both.y1});
}

// The value at `x` of what runs from va at xa to vb at xb, the ends exactly.
float along(float x, float xa, float xb, float va, float vb) {
    if (x == xa) return va;
    if (x == xb) return vb;
    return float(double(va) + (double(x) - xa) / (double(xb) - xa) * (double(vb) - va));
}
}  // namespace

void BatchRenderer::cover(Run& run) {
    const Surface& s = currentSurface();
    const PixelSpan surface{0, 0, s.pixelWidth - 1, s.pixelHeight - 1};
    const float kx = s.design.width > 0 ? float(s.pixelWidth) / s.design.width : 0.0f;
    const float ky = s.design.height > 0 ? float(s.pixelHeight) / s.design.height : 0.0f;
    auto clipTo = [&](PixelSpan r, const std::optional<PixelRect>& sc) {
        r = r.intersect(surface);
        return sc ? r.intersect(spanOf(*sc)) : r;
    };
    auto clampInt = [](double v) { return int(std::clamp(v, -1.0e8, 1.0e8)); };
    constexpr size_t kMaxCovers = 96;
    // Beyond this many pieces what is left of a quad is drawn whole; beyond kMaxLeft, the search
    // for whether anything is left gives up (and it is drawn whole).
    constexpr size_t kMaxPieces = 16, kMaxLeft = 64;
    PixelSpan covers[kMaxCovers];
    size_t coverCount = 0;
    std::vector<Kept>& kept = keptScratch_;
    kept.clear();
    std::vector<PixelSpan>& pieces = piecesScratch_;
    pieces.clear();
    std::vector<PixelSpan>& left = leftScratch_;
    std::vector<PixelSpan>& next = nextScratch_;
    size_t extraVertices = 0;
    bool rebuild = false;
    // From the last drawn back: whatever later rectangles without blending cover cannot show. A
    // quad they hide wholly is left out; one they hide in part is cut to what is left of it.
    for (size_t bi = batches_.size(); bi-- > 0;) {
        const Batch& b = batches_[bi];
        const bool covering = b.blend == BlendFunc::disabled();
        for (size_t ii = b.firstItem + b.itemCount; ii-- > b.firstItem;) {
            const DrawItem& it = items_[ii];
            // Every pixel whose centre the item could reach (edges count, so this is never too small).
            PixelSpan touched = clipTo({clampInt(std::ceil(it.x0 - 0.5)), clampInt(std::ceil(it.y0 - 0.5)),
                                        clampInt(std::floor(it.x1 - 0.5)), clampInt(std::floor(it.y1 - 0.5))},
                                       b.scissor);
            if (touched.empty()) {
                rebuild = true;
                continue;
            }
            left.assign(1, touched);
            bool many = false;
            for (size_t c = 0; c < coverCount && !left.empty() && !many; ++c) {
                if (touched.intersect(covers[c]).empty()) continue;
                next.clear();
                for (const PixelSpan& r : left) subtract(r, covers[c], next);
                many = next.size() > kMaxLeft;
                if (!many) left.swap(next);
            }
            if (!many && left.empty()) {
                rebuild = true;
                ++hidden_;
                continue;
            }
            // What is drawn: its area, or when the clip or the surface cuts its box, at most what is left of that.
            double boxArea = double(it.x1 - it.x0) * double(it.y1 - it.y0);
            double keptArea = double(touched.area());
            Kept k;
            k.batch = bi;
            k.item = ii;
            k.span = touched;
            k.pixels = keptArea >= boxArea ? it.area : std::min(it.area, keptArea);
            if (!many && left.size() <= kMaxPieces && it.trimmable && left.size() * 4 + extraVertices + vertices_.size() <= kMaxBatchVertices) {
                long long leftArea = 0;
                for (const PixelSpan& r : left) leftArea += r.area();
                if (double(touched.area() - leftArea) >= kUnblendedMinPixels && leftArea * 10 <= touched.area() * 9) {
                    k.firstPiece = pieces.size();
                    k.pieceCount = left.size();
                    pieces.insert(pieces.end(), left.begin(), left.end());
                    k.pixels = std::min(k.pixels, double(leftArea));
                    extraVertices += left.size() * 4;
                    rebuild = true;
                }
            }
            kept.push_back(k);
            if (covering && it.rectangle && coverCount < kMaxCovers) {
                // Only the pixels whose centres lie strictly inside are surely covered.
                PixelSpan inner = clipTo({clampInt(std::floor(it.x0 - 0.5)) + 1, clampInt(std::floor(it.y0 - 0.5)) + 1,
                                          clampInt(std::ceil(it.x1 - 0.5)) - 1, clampInt(std::ceil(it.y1 - 0.5)) - 1},
                                         b.scissor);
                if (!inner.empty()) covers[coverCount++] = inner;
            }
        }
    }
    std::reverse(kept.begin(), kept.end());
    // What the frame's changes are found from: each draw's content and the pixels it may touch.
    if (tracking() && surfaces_.size() == 1) {
        for (const Kept& k : kept) {
            const Batch& b = batches_[k.batch];
            const DrawItem& it = items_[k.item];
            uint64_t h = mix(b.texture ? b.texture->serial() : 0, b.texture ? b.texture->version : 0);
            h = mix(h, (uint64_t(b.blend.src) << 32) | b.blend.dst);
            if (b.scissor) h = mix(mix(h, (uint64_t(uint32_t(b.scissor->x)) << 32) | uint32_t(b.scissor->y)),
                                   (uint64_t(uint32_t(b.scissor->w)) << 32) | uint32_t(b.scissor->h));
            for (size_t i = it.firstIndex; i < it.firstIndex + it.indexCount; ++i) {
                uint32_t words[5];
                std::memcpy(words, &vertices_[indices_[i]], sizeof words);
                for (uint32_t w : words) h = mix(h, w);
            }
            frameItems_.push_back({h, k.span});
        }
    }
    // The run: its indices without the hidden items and with the cut ones' pieces (batches left
    // empty go), each batch's box.
    run.batches.clear();
    run.boxes.clear();
    run.kept.clear();
    if (rebuild) kept_.clear();
    for (size_t bi = 0, k = 0; bi < batches_.size(); ++bi) {
        Batch b = batches_[bi];
        size_t first = kept_.size();
        PixelSpan box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        size_t count = 0;
        auto grow = [&](const PixelSpan& sp) {
            box = {std::min(box.x0, sp.x0), std::min(box.y0, sp.y0), std::max(box.x1, sp.x1), std::max(box.y1, sp.y1)};
        };
        for (; k < kept.size() && kept[k].batch == bi; ++k) {
            const Kept& kk = kept[k];
            const DrawItem& it = items_[kk.item];
            ++count;
            if (kk.pieceCount == 0) {
                const size_t at = rebuild ? kept_.size() : it.firstIndex;
                if (rebuild)
                    kept_.insert(kept_.end(), indices_.begin() + ptrdiff_t(it.firstIndex),
                                 indices_.begin() + ptrdiff_t(it.firstIndex + it.indexCount));
                grow(kk.span);
                run.kept.push_back({run.batches.size(), kk.item, kk.span, kk.pixels});
                run.kept.back().firstIndex = at, run.kept.back().indexCount = it.indexCount;
                continue;
            }
            // The pieces keep the quad's own edges where they reach them and end on pixel edges
            // where a cover takes over, so every pixel is drawn by the same quad as before.
            const Vertex bl = vertices_[it.firstVertex], br = vertices_[it.firstVertex + 1], tl = vertices_[it.firstVertex + 2];
            const float xlo = std::min(bl.x, br.x), xhi = std::max(bl.x, br.x);
            const float ylo = std::min(bl.y, tl.y), yhi = std::max(bl.y, tl.y);
            for (size_t p = kk.firstPiece; p < kk.firstPiece + kk.pieceCount; ++p) {
                const PixelSpan& sp = pieces[p];
                const float x0 = sp.x0 == kk.span.x0 ? xlo : float(sp.x0) / kx;
                const float x1 = sp.x1 == kk.span.x1 ? xhi : float(sp.x1 + 1) / kx;
                const float y0 = sp.y0 == kk.span.y0 ? ylo : float(sp.y0) / ky;
                const float y1 = sp.y1 == kk.span.y1 ? yhi : float(sp.y1 + 1) / ky;
                auto corner = [&](float x, float y) {
                    Vertex v = bl;
                    v.x = x, v.y = y;
                    v.u = along(x, bl.x, br.x, bl.u, br.u);
                    v.v = along(y, bl.y, tl.y, bl.v, tl.v);
                    return v;
                };
                auto base = uint16_t(vertices_.size());
                const size_t at = kept_.size();
                vertices_.insert(vertices_.end(), {corner(x0, y0), corner(x1, y0), corner(x0, y1), corner(x1, y1)});
                kept_.insert(kept_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                           uint16_t(base + 3), uint16_t(base + 2)});
                grow(sp);
                run.kept.push_back({run.batches.size(), kk.item, sp, double(sp.area())});
                run.kept.back().firstIndex = at, run.kept.back().indexCount = 6;
            }
        }
        if (count == 0) continue;
        if (rebuild) {
            b.firstIndex = first;
            b.indexCount = kept_.size() - first;
        }
        run.batches.push_back(b);
        run.boxes.push_back(box);
    }
    if (rebuild) indices_.swap(kept_);
}

void BatchRenderer::drawRun(const Run& run, const std::vector<PixelSpan>* spans) {
    if (run.batches.empty()) return;
    if (!spans) {
        for (const Kept& k : run.kept) drawnPixels_ += k.pixels;
        drawCalls_ += uint32_t(run.batches.size());
        drawBatches(run.vertices, run.indices, run.batches);
        return;
    }
    // Only the dirty spans: each batch once for every span one of its items reaches, clipped to it,
    // with only the items that reach it. The spans never overlap, so the order among them does not
    // matter; batch by batch keeps the texture and blending of consecutive draws.
    const size_t n = spans->size();
    std::vector<bool>& reached = spanReached_;
    reached.assign(run.kept.size() * n, false);
    for (size_t i = 0; i < run.kept.size(); ++i) {
        const Kept& k = run.kept[i];
        long long in = 0, all = k.span.area();
        for (size_t s = 0; s < n; ++s) {
            const long long a = k.span.intersect((*spans)[s]).area();
            if (a > 0) reached[i * n + s] = true;
            in += a;
        }
        drawnPixels_ += in >= all ? k.pixels : std::min(k.pixels, double(in));
    }
    // The kept items of each batch, in drawing order.
    std::vector<size_t>& order = spanOrder_;
    std::vector<size_t>& from = spanFrom_;
    from.assign(run.batches.size() + 1, 0);
    for (const Kept& k : run.kept) ++from[k.batch + 1];
    for (size_t b = 0; b < run.batches.size(); ++b) from[b + 1] += from[b];
    order.resize(run.kept.size());
    std::vector<size_t>& next = spanNext_;
    next.assign(from.begin(), from.end() - 1);
    for (size_t i = 0; i < run.kept.size(); ++i) order[next[run.kept[i].batch]++] = i;
    std::vector<Batch>& out = spanBatches_;
    std::vector<uint16_t>& idx = spanIndices_;
    out.clear();
    idx.clear();
    for (size_t bi = 0; bi < run.batches.size(); ++bi) {
        const Batch& batch = run.batches[bi];
        for (size_t s = 0; s < n; ++s) {
            const size_t start = idx.size();
            for (size_t o = from[bi]; o < from[bi + 1]; ++o) {
                const Kept& k = run.kept[order[o]];
                if (!reached[order[o] * n + s]) continue;
                idx.insert(idx.end(), run.indices.begin() + ptrdiff_t(k.firstIndex),
                           run.indices.begin() + ptrdiff_t(k.firstIndex + k.indexCount));
            }
            if (idx.size() == start) continue;
            PixelSpan clip = batch.scissor ? spanOf(*batch.scissor).intersect((*spans)[s]) : (*spans)[s];
            if (clip.empty()) {
                idx.resize(start);
                continue;
            }
            Batch b = batch;
            b.scissor = rectOf(clip);
            b.firstIndex = start;
            b.indexCount = idx.size() - start;
            out.push_back(b);
        }
    }
    drawCalls_ += uint32_t(out.size());
    if (!out.empty()) drawBatches(run.vertices, idx, out);
}

void BatchRenderer::flush() {
    closeBatch();
    if (!batches_.empty()) {
        Run& run = recording_ && surfaces_.size() == 1 ? runs_.emplace_back() : scratchRun_;
        cover(run);
        run.vertices.swap(vertices_);
        run.indices.swap(indices_);
        if (&run == &scratchRun_) {
            drawRun(run, nullptr);
            // The arrays go back, so their room is kept.
            run.vertices.swap(vertices_);
            run.indices.swap(indices_);
        }
    }
    batches_.clear();
    vertices_.clear();
    indices_.clear();
    items_.clear();
    batchStart_ = 0;
    batchFirstItem_ = 0;
    batchTexture_ = nullptr;
}

void BatchRenderer::drawRecorded() {
    if (!recording_) return;
    recording_ = false;
    bindSurface(surfaces_[0]);
    clearSurface(frameClear_);
    for (const Run& r : runs_) drawRun(r, nullptr);
    runs_.clear();
    if (surfaces_.size() > 1 && !currentSurface().discard) bindSurface(currentSurface());
}

void BatchRenderer::settle() {
    flush();
    if (surfaces_.size() == 1) drawRecorded();
}

RenderStats BatchRenderer::stats() const {
    RenderStats s;
    s.drawCalls = drawCalls_;
    s.quads = quads_;
    s.culled = culled_;
    s.hidden = hidden_;
    s.drawnPixels = drawnPixels_;
    s.framePixels = double(surfaces_[0].pixelWidth) * double(surfaces_[0].pixelHeight);
    s.textureBytes = token_->liveBytes;
    return s;
}

}  // namespace engine::render_internal
