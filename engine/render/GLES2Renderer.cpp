// The GLES2 backend: one shader (texture × premultiplied vertex colour), one streamed vertex and
// index buffer, framebuffer objects for render targets, scissor for clips. Batching is the front end's.
#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/internal/BatchRenderer.h"

namespace engine {
namespace {

using namespace render_internal;

// Maps design units to GL's -1..1 range with one multiply and one add. With a surface 800 units
// wide, u_proj.x is 0.0025 and u_proj.z is -1, so x = 200 lands at -0.5 and x = 800 at 1. y = 0 is
// the bottom edge.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Texel and colour are both premultiplied, so their product is too: a half-transparent red texel
// (0.5, 0, 0, 0.5) under a half-transparent white (0.5, 0.5, 0.5, 0.5) gives (0.25, 0, 0, 0.25).
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

class GLTexture final : public BackendTexture {
public:
    using BackendTexture::BackendTexture;
    // Called in this destructor, not left to the base's: once this one has finished, a virtual
    // call no longer reaches the releaseHandles below.
    ~GLTexture() override { release(); }

protected:
    // A plain picture has framebuffer 0, so only its texture goes. For a render target the
    // framebuffer is deleted before the texture attached to it.
    void releaseHandles() override {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (handle_) glDeleteTextures(1, &handle_);
    }
};

// Returns 0 after logging the driver's message, with the failed shader already deleted, so a
// caller only has to clean up shaders that did compile.
GLuint compileShader(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        logFormat("renderer: shader does not compile: %s", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Keeps a small copy of GL's state (texture, framebuffer, blending, scissor) and skips calls that
// would change nothing. Code that sets such state directly must end with resetCache, or the copy
// and GL disagree and a later needed call is skipped.
class GLES2Renderer final : public BatchRenderer {
public:
    // Makes the program, white texel and buffers, and leaves them in use: drawBatches neither
    // selects the program nor binds the buffers again. Runs at creation and again from
    // invalidateDeviceState, which zeroes the old names first. On failure program_ is 0, which
    // turns drawBatches into a no-op.
    bool buildDeviceState() {
        GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return false;
        }
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        // Locations take effect at link time, so they are fixed before glLinkProgram. The
        // attribute pointers below use the same numbers without asking the program.
        glBindAttribLocation(program_, kPos, "a_pos");
        glBindAttribLocation(program_, kUv, "a_uv");
        glBindAttribLocation(program_, kColor, "a_color");
        glLinkProgram(program_);
        // GL only marks attached shaders for deletion; they go when the program does.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[512] = {};
            glGetProgramInfoLog(program_, sizeof info, nullptr, info);
            logFormat("renderer: shader program does not link: %s", info);
            glDeleteProgram(program_);
            program_ = 0;
            return false;
        }
        projLoc_ = glGetUniformLocation(program_, "u_proj");
        glUseProgram(program_);
        // The sampler reads texture unit 0, GL's initial active unit, and nothing in this class
        // selects another.
        glUniform1i(glGetUniformLocation(program_, "u_tex"), 0);

        // Untextured draws sample one white texel.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        // Bound past the boundTexture_ copy, which the resetCache at the end of this method makes
        // good.
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        setSampling();

        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        // Each attribute pointer remembers the array buffer bound when it is set, so the vertex
        // buffer must be bound before the three pointer calls. Later uploads refill the same
        // buffer, which keeps the pointers valid.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(kPos);
        glEnableVertexAttribArray(kUv);
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void*)offsetof(Vertex, x));
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void*)offsetof(Vertex, u));
        // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0 and 128 as
        // about 0.5.
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (const void*)offsetof(Vertex, r));

        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
        // With no depth test, what is drawn later covers what came earlier. With no culling, a
        // mirrored quad, whose corners run the other way round, still shows.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // Image rows are passed without padding. An alignment of 8 left in a shared context would
        // make GL step 16 bytes for a 3-pixel row that holds 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        resetCache();
        return true;
    }

    // Accepts straight or premultiplied images. A straight one is converted in a local copy, so
    // the caller's image stays as it was. Returns null for an empty or oversized image.
    std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) override {
        if (!image.isValid()) {
            logFormat("renderer: cannot make texture '%s' from an empty image", name.c_str());
            return nullptr;
        }
        if (!sizeFits(image.width(), image.height(), name)) return nullptr;
        const Image* pixels = &image;
        Image premultiplied;
        if (!image.premultiplied()) {
            premultiplied = image;
            premultiplied.premultiply();
            pixels = &premultiplied;
        }
        flush();
        // The token ties the texture to this renderer; restoreTexture and uploadRows refuse a
        // texture made with another one.
        auto t = std::make_shared<GLTexture>(image.width(), image.height(), upload(*pixels), false, token());
        t->setName(name);
        return t;
    }

    // The new target starts fully transparent. Null when a side is zero or negative, when it
    // exceeds the texture limit, or when the driver cannot draw into it.
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override {
        std::string name = "render target " + std::to_string(width) + "x" + std::to_string(height);
        if (width <= 0 || height <= 0) {
            logFormat("renderer: cannot make a %dx%d render target", width, height);
            return nullptr;
        }
        if (!sizeFits(width, height, name)) return nullptr;
        flush();
        GLuint tex = 0, fbo = 0;
        if (!makeTargetStorage(width, height, name, tex, fbo)) return nullptr;
        auto t = std::make_shared<GLTexture>(width, height, tex, true, token());
        t->framebuffer = fbo;
        t->setName(name);
        return t;
    }

    void finish() override {
        settle();
        glFinish();
    }

    // Fills `out` only on success; on false the caller's image is untouched. False means the
    // current surface is a discarding one or has no pixels.
    bool readPixels(Image& out) override {
        settle();
        const Surface& s = currentSurface();
        if (s.discard || s.pixelWidth <= 0 || s.pixelHeight <= 0) return false;
        Image img(s.pixelWidth, s.pixelHeight);
        glReadPixels(s.originX, s.originY, s.pixelWidth, s.pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
        img.flipVertical();  // GL reads the bottom row first
        img.setPremultiplied(true);
        out = std::move(img);
        return true;
    }

    // The order matters: list the lost textures, drop the old device objects, rebuild, then rebind
    // the textures. The targets' new storage needs the state that buildDeviceState sets up, so it
    // comes after the rebuild.
    void invalidateDeviceState() override {
        settle();
        // Whatever the frame's buffer held may be gone with the context.
        requestFullRedraw();
        // Which textures went with a lost context? Asked before anything new is made in the current
        // one, so a fresh object cannot answer for an old name.
        std::vector<GLTexture*> lost;
        // A texture already without a handle, from an earlier loss that was never restored, is
        // listed again and so stays marked lost.
        for (BackendTexture* t : token()->live)
            if (!t->handle() || !glIsTexture(t->handle())) lost.push_back(static_cast<GLTexture*>(t));
        // The old names may belong to a lost context; delete only what the current one still knows.
        if (program_ && glIsProgram(program_)) glDeleteProgram(program_);
        if (white_ && glIsTexture(white_)) glDeleteTextures(1, &white_);
        if (vbo_ && glIsBuffer(vbo_)) glDeleteBuffers(1, &vbo_);
        if (ibo_ && glIsBuffer(ibo_)) glDeleteBuffers(1, &ibo_);
        // Zeroed so that a failed rebuild leaves no stale name behind for drawBatches or the next
        // invalidation to use.
        program_ = white_ = vbo_ = ibo_ = 0;
        bumpGeneration();
        if (!buildDeviceState()) logFormat("renderer: cannot rebuild the drawing state");
        // Survivors belong to the rebuilt device; lost targets get blank storage, lost pictures wait.
        for (BackendTexture* t : token()->live) t->rebind(t->handle(), t->framebuffer);
        // A render target gets new, transparent storage and counts as present again, though its
        // old contents are gone. A picture, or a target whose storage cannot be made, gets handle
        // 0 and stays lost until restoreTexture is given its pixels.
        for (GLTexture* t : lost) {
            GLuint tex = 0, fbo = 0;
            if (t->isRenderTarget() && makeTargetStorage(t->width(), t->height(), t->name(), tex, fbo)) {
                t->rebind(tex, fbo);
                t->lost = false;
            } else {
                t->rebind(0, 0);
                t->lost = true;
            }
        }
        // The rebuild left the default framebuffer bound, and a newly linked program starts with
        // u_proj at zero, which would collapse every vertex to one point. This sets framebuffer,
        // viewport and projection again.
        bindSurface(currentSurface());
    }

    // False for a texture of another renderer, as well as for one that is still there.
    bool isTextureLost(const Texture& texture) const override {
        auto* own = dynamic_cast<const BackendTexture*>(&texture);
        return own && own->madeWith(token().get()) && own->lost;
    }

    // Works only on a lost texture of this renderer, and only with a picture of the same size.
    // Existing holders of the texture keep their object; just the handle behind it is new.
    bool restoreTexture(Texture& texture, const Image& image) override {
        auto* own = dynamic_cast<BackendTexture*>(&texture);
        if (!own || !own->madeWith(token().get()) || !own->lost) return false;
        if (image.width() != own->width() || image.height() != own->height()) {
            logFormat("renderer: cannot restore '%s' from a %dx%d picture", own->name().c_str(), image.width(), image.height());
            return false;
        }
        const Image* pixels = &image;
        Image premultiplied;
        if (!image.premultiplied()) {
            premultiplied = image;
            premultiplied.premultiply();
            pixels = &premultiplied;
        }
        flush();
        own->rebind(upload(*pixels), 0);  // a new version of it
        own->lost = false;
        // The whole picture went up at once, so a texture lost halfway through its bands is now
        // complete, and uploadRows will refuse further bands for it.
        own->setReady(true);
        own->rowsUploaded = own->height();
        return true;
    }

    // Returns a texture marked not ready; uploadRows fills it band by band and marks it ready with
    // the last row.
    std::shared_ptr<Texture> createPendingTexture(int width, int height, const std::string& name) override {
        if (width <= 0 || height <= 0) {
            logFormat("renderer: cannot make a %dx%d texture for '%s'", width, height, name.c_str());
            return nullptr;
        }
        if (!sizeFits(width, height, name)) return nullptr;
        flush();
        // No storage yet: it is allocated with the first band of pixels, inside the frame's upload
        // budget, not by the screen that asks for the picture.
        GLuint tex = 0;
        glGenTextures(1, &tex);
        // A generated name becomes a texture object only when first bound; until then glIsTexture
        // would deny it and invalidateDeviceState would count it as lost. Sampling belongs to the
        // object, so it can be set before there is storage.
        bindTexture(tex);
        setSampling();
        auto t = std::make_shared<GLTexture>(width, height, tex, false, token());
        t->setName(name);
        t->setReady(false);
        return t;
    }

    // Bands must arrive in order, without gaps or repeats: for 100 rows, (0, 40), (40, 40), (80,
    // 20). Anything else returns false and changes nothing. `image` is the whole picture each
    // time, not just the band, and must already be premultiplied.
    bool uploadRows(Texture& texture, const Image& image, int firstRow, int rowCount) override {
        auto* own = dynamic_cast<BackendTexture*>(&texture);
        if (!own || !own->madeWith(token().get()) || own->lost || own->isRenderTarget()) return false;
        if (image.width() != own->width() || image.height() != own->height() || !image.premultiplied() ||
            firstRow != own->rowsUploaded || rowCount <= 0 || firstRow + rowCount > own->height())
            return false;
        flush();
        bindTexture(own->handle());
        if (firstRow == 0 && rowCount == own->height()) {
            // All at once: storage and pixels in one go.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image.data());
        } else {
            // The first band allocates storage for the full height. The rows below it are
            // undefined until their bands arrive, which is why the texture is not ready before the
            // last one.
            if (firstRow == 0)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Skips the rows already sent: for a picture 64 pixels wide, row 40 starts at byte 40
            // * 64 * 4 = 10240.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, image.width(), rowCount, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.data() + size_t(firstRow) * size_t(image.width()) * 4);
        }
        own->rowsUploaded += rowCount;
        ++own->version;
        if (own->rowsUploaded == own->height()) own->setReady(true);
        return true;
    }

    bool drawsPixels() const override { return true; }

    // The rasteriser builds its code for each combination of state on first use, which would land
    // in some later frame (a screen switch): every blending the game uses, with and without a
    // picture, into a render target and into the frame, is drawn once now (at start, under the splash).
    void warmUp() {
        const uint8_t texels[4 * 4 * 4] = {255, 255, 255, 255};
        GLuint pictures[2] = {};
        glGenTextures(2, pictures);
        for (int i = 0; i < 2; ++i) {
            bindTexture(pictures[i]);
            // One picture is 4x4 and one 3x3, a power-of-two size and one that is not. Both read
            // from the same 64 bytes; the smaller needs only 36.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, i ? 3 : 4, i ? 3 : 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
            setSampling();
        }
        GLuint tex = 0, fbo = 0;
        const BlendFunc blends[] = {BlendFunc::premultiplied(), BlendFunc::disabled(), BlendFunc::straightAlpha(),
                                    BlendFunc::additive(), {gl::ZERO, gl::ONE_MINUS_SRC_ALPHA}, {gl::ONE, gl::ONE}};
        // A quad one unit wide in a 4-unit projection on a 4-pixel viewport covers a single pixel,
        // the same one the scissor box below leaves open.
        const Vertex quad[4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
        const bool target = makeTargetStorage(4, 4, "warm-up target", tex, fbo);
        // Two surfaces, scissor off and on, six blendings and three textures make 72 draws. If the
        // target could not be made, the frame's own buffer is simply used twice.
        for (GLuint surface : {target ? fbo : 0u, 0u}) {
            glBindFramebuffer(GL_FRAMEBUFFER, surface);
            glViewport(0, 0, 4, 4);
            glUniform4f(projLoc_, 2.0f / 4, 2.0f / 4, -1.0f, -1.0f);
            for (bool scissor : {false, true}) {
                scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
                glScissor(0, 0, 1, 1);
                for (const BlendFunc& b : blends) {
                    b == BlendFunc::disabled() ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
                    glBlendFunc(b.src, b.dst);
                    for (GLuint picture : {white_, pictures[0], pictures[1]}) {
                        glBindTexture(GL_TEXTURE_2D, picture);
                        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
                    }
                }
            }
        }
        // Waits until the draws have really run, so their cost falls here and not in a later
        // frame.
        glFinish();
        // The scissor would confine the clear to one pixel. The default framebuffer is the last
        // one bound, so this leaves the frame opaque black without the test quads.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (target) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &tex);
        }
        glDeleteTextures(2, pictures);
        // The loops bound textures, framebuffers and blending directly. The copy may also hold the
        // name of a picture just deleted, which GL can hand out again; bindTexture would then skip
        // binding the new texture.
        resetCache();
    }

protected:
    // No target means framebuffer 0. Viewport and projection are set even when the framebuffer is
    // unchanged, since two surfaces can share one and differ in place or size. The origin is kept
    // for setScissor.
    void bindSurface(const Surface& s) override {
        GLuint fbo = s.target ? s.target->framebuffer : 0;
        if (fbo != boundFbo_) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            boundFbo_ = fbo;
        }
        glViewport(s.originX, s.originY, s.pixelWidth, s.pixelHeight);
        originX_ = s.originX;
        originY_ = s.originY;
        if (s.design.width > 0 && s.design.height > 0)
            glUniform4f(projLoc_, 2.0f / s.design.width, 2.0f / s.design.height, -1.0f, -1.0f);
    }

    void clearSurface(const Color4F& c) override {
        // glClear obeys the scissor but not the viewport, so with the scissor off it clears the
        // whole framebuffer.
        setScissor(std::nullopt);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The scissor is what limits the clear to the rectangle. It may stay on, because each batch
    // and each full clear sets its own.
    void clearSurfaceRect(const Color4F& c, const PixelRect& r) override {
        setScissor(r);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Indices are 16-bit, so one run can address at most 65536 vertices; the caller has to split
    // longer ones.
    void drawBatches(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices,
                     const std::vector<Batch>& batches) override {
        if (!program_) return;
        // One upload for every batch of the run; each batch then draws its own range of indices.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STREAM_DRAW);
        for (const Batch& b : batches) {
            setScissor(b.scissor);
            // Factors read from files may be anything; GL would keep the previous ones, so say which.
            BlendFunc blend = b.blend;
            if (!validFactor(blend.src) || !validFactor(blend.dst)) {
                if (!warnedBlend_) logFormat("renderer: blend factors 0x%x/0x%x are not GL factors; drawing premultiplied", blend.src, blend.dst);
                warnedBlend_ = true;
                blend = BlendFunc::premultiplied();
            }
            if (blend != blend_) {
                // ONE/ZERO replaces what is there: blending off says so to the driver, which can
                // then skip reading the target and drop what the quad covers.
                const bool off = blend == BlendFunc::disabled();
                // GL_BLEND is switched only when crossing between replacing and blending. While it
                // is off the factors are not sent, but blend_ then holds ONE/ZERO, so the next
                // real blending differs from it and sends its own.
                if (off != (blend_ == BlendFunc::disabled())) off ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
                if (!off) glBlendFunc(blend.src, blend.dst);
                blend_ = blend;
            }
            bindTexture(b.texture ? b.texture->handle() : white_);
            // The filter is stored in the texture object, so the texture remembers which one it
            // has. This must follow bindTexture, as glTexParameteri acts on the bound texture. The
            // white texel looks the same under either filter.
            if (b.texture && b.texture->nearest != b.nearest) {
                const GLint filter = b.nearest ? GL_NEAREST : GL_LINEAR;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                b.texture->nearest = b.nearest;
            }
            // With an index buffer bound, the last argument is a byte offset into it, not an
            // address: a batch starting at index 6 passes 12.
            glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(b.firstIndex * sizeof(uint16_t)));
        }
    }

private:
    enum Attrib : GLuint { kPos = 0, kUv = 1, kColor = 2 };

    bool sizeFits(int w, int h, const std::string& name) const {
        if (w <= maxTextureSize_ && h <= maxTextureSize_) return true;
        logFormat("renderer: '%s' is %dx%d, larger than the %d pixels a texture may have", name.c_str(), w, h,
            maxTextureSize_);
        return false;
    }
    // A new texture holding premultiplied pixels.
    GLuint upload(const Image& pixels) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        bindTexture(tex);
        // GL copies the pixels during this call, so a caller's temporary premultiplied image may
        // go right after it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        setSampling();
        return tex;
    }
    // A texture with a framebuffer drawing into it, cleared to transparent. False (nothing kept) when
    // the driver cannot draw into it.
    bool makeTargetStorage(int width, int height, const std::string& name, GLuint& tex, GLuint& fbo) {
        glGenTextures(1, &tex);
        bindTexture(tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setSampling();
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            // A clip left from an earlier batch would leave part of the new target uncleared.
            setScissor(std::nullopt);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        // Restored before the status is acted on, so success and failure both leave bound the
        // framebuffer that boundFbo_ names.
        glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logFormat("renderer: %s is not drawable (framebuffer status 0x%x)", name.c_str(), unsigned(status));
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &tex);
            tex = fbo = 0;
            return false;
        }
        return true;
    }
    // The reset value 0xffffffff is not a valid factor, so the first batch after resetCache
    // differs from blend_ and sets its blending.
    static bool validFactor(uint32_t f) { return f == gl::ZERO || f == gl::ONE || (f >= 0x0300 && f <= 0x0308); }
    // Acts on the texture bound now. GL's default minifying filter needs mipmaps, which are not
    // made here, and ES 2 requires clamping for sizes that are not powers of two; without these
    // settings such textures would sample as black.
    static void setSampling() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    void bindTexture(GLuint tex) {
        if (tex != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture_ = tex;
        }
    }
    // Clip rectangles are relative to the surface, while GL counts from the framebuffer's corner:
    // with the origin at (100, 50), a clip at (10, 20) starts at (110, 70). No rectangle means no
    // clipping.
    void setScissor(const std::optional<PixelRect>& r) {
        if (!r) {
            if (scissorOn_) glDisable(GL_SCISSOR_TEST);
            scissorOn_ = false;
            return;
        }
        if (!scissorOn_) glEnable(GL_SCISSOR_TEST);
        scissorOn_ = true;
        glScissor(originX_ + r->x, originY_ + r->y, r->w, r->h);
    }
    // GL must have blending on and the scissor test off when this runs. The unknown factors count
    // as blending, so drawBatches would not enable GL_BLEND if it were off, and scissorOn_ false
    // would leave an active scissor in place. Both callers see to it first.
    void resetCache() {
        // Unknown values force the first use to set them.
        blend_ = {0xffffffff, 0xffffffff};
        boundTexture_ = 0xffffffff;
        boundFbo_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        scissorOn_ = false;
    }

    GLuint program_ = 0, white_ = 0, vbo_ = 0, ibo_ = 0;
    GLint projLoc_ = -1;
    // A stand-by until buildDeviceState asks the driver.
    GLint maxTextureSize_ = 2048;
    BlendFunc blend_;
    GLuint boundTexture_ = 0xffffffff;
    GLuint boundFbo_ = 0;
    bool scissorOn_ = false;
    int originX_ = 0, originY_ = 0;  // of the surface bound last
    bool warnedBlend_ = false;
};

}  // namespace

// Needs a current GL context. Null when the shaders do not build; otherwise the frame's buffer has
// been cleared to black by the warm-up.
std::unique_ptr<Renderer> createGLES2Renderer() {
    auto r = std::make_unique<GLES2Renderer>();
    if (!r->buildDeviceState()) return nullptr;
    r->warmUp();
    return r;
}

}  // namespace engine
