// The renderer for logic runs and tests without a GPU: keeps texture sizes, counts draw calls
// through the shared batching front end, draws nothing.
#include "engine/base/Log.h"
#include "engine/render/internal/BatchRenderer.h"

namespace engine {
namespace {

using namespace render_internal;

class NullTexture final : public BackendTexture {
public:
    using BackendTexture::BackendTexture;
    // Runs release() while the whole object still exists, before any base destructor starts.
    ~NullTexture() override { release(); }
};

class NullRenderer final : public BatchRenderer {
public:
    std::shared_ptr<Texture> createTexture(const Image& image, const std::string& name) override {
        if (!image.isValid()) {
            logFormat("renderer: cannot make texture '%s' from an empty image", name.c_str());
            return nullptr;
        }
        // Only the size is taken from the image. Handle 0 means there is no GPU object behind it,
        // and token() ties the texture to this renderer for the check in uploadRows.
        auto t = std::make_shared<NullTexture>(image.width(), image.height(), 0, false, token());
        t->setName(name);
        return t;
    }
    std::shared_ptr<Texture> createPendingTexture(int width, int height, const std::string& name) override {
        if (width <= 0 || height <= 0) {
            logFormat("renderer: cannot make a %dx%d texture for '%s'", width, height, name.c_str());
            return nullptr;
        }
        auto t = std::make_shared<NullTexture>(width, height, 0, false, token());
        t->setName(name);
        // Stays not ready until uploadRows has taken the last row.
        t->setReady(false);
        return t;
    }
    // Checks the order of the bands without looking at the image's pixels. For a height of 10, (0,
    // 4) then (4, 6) makes the texture ready; sending (0, 4) twice, or leaving a gap, returns
    // false and changes nothing.
    bool uploadRows(Texture& texture, const Image& image, int firstRow, int rowCount) override {
        auto* own = dynamic_cast<BackendTexture*>(&texture);
        // The cast gives null for a texture that is no BackendTexture, such as a TextureFrame,
        // which is then refused.
        if (!own || !own->madeWith(token().get()) || firstRow != own->rowsUploaded || rowCount <= 0 ||
            firstRow + rowCount > own->height())
            return false;
        own->rowsUploaded += rowCount;
        if (own->rowsUploaded == own->height()) own->setReady(true);
        return true;
    }
    std::shared_ptr<Texture> createRenderTarget(int width, int height) override {
        if (width <= 0 || height <= 0) {
            logFormat("renderer: cannot make a %dx%d render target", width, height);
            return nullptr;
        }
        auto t = std::make_shared<NullTexture>(width, height, 0, true, token());
        t->setName("render target " + std::to_string(width) + "x" + std::to_string(height));
        return t;
    }
    // Still flushes, so a read-back ends the current batch here too; the image is left untouched.
    bool readPixels(Image&) override {
        flush();
        return false;
    }
    void invalidateDeviceState() override {}
    bool drawsPixels() const override { return false; }

protected:
    void bindSurface(const Surface&) override {}
    void clearSurface(const Color4F&) override {}
    // Adds nothing to the statistics, so the draw call counts must come from BatchRenderer.
    void drawBatches(const std::vector<Vertex>&, const std::vector<uint16_t>&, const std::vector<Batch>&) override {}
    void clearSurfaceRect(const Color4F&, const PixelRect&) override {}
};

}  // namespace

std::unique_ptr<Renderer> createNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace engine
