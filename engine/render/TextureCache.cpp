#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/internal/LoadQueue.h"

namespace engine {

TextureCache::TextureCache(Renderer* renderer)
    : renderer_(renderer), queue_(std::make_unique<render_internal::LoadQueue>()) {}

TextureCache::~TextureCache() = default;

namespace {
// True when no pixel of `image` inside the rectangle (pixels, top left) lets anything through.
bool opaqueIn(const Image& image, int x0, int y0, int w, int h) {
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > image.width() || y0 + h > image.height()) return false;
    for (int y = y0; y < y0 + h; ++y) {
        const uint8_t* row = image.data() + (size_t(y) * size_t(image.width()) + size_t(x0)) * 4;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
}  // namespace

void TextureCache::checkOpacity(const std::string& key, Picture& p, const Image* image,
                                std::shared_ptr<const AlphaCells> cells) {
    p.texture->setAlphaCells(std::move(cells));
    p.opaqueFrames.clear();
    bool whole = pages_.listedOpaque(key);
    if (whole && image) whole = opaqueIn(*image, 0, 0, image->width(), image->height());
    p.texture->setOpaque(whole);
    if (key.rfind("atlas/", 0) != 0) return;
    for (auto& [name, at] : pages_.framesOn(key)) {
        if (!pages_.listedOpaque(name)) continue;
        if (image && !opaqueIn(*image, int(at->rect.getMinX()), int(at->rect.getMinY()), int(at->rect.size.width),
                               int(at->rect.size.height)))
            continue;
        p.opaqueFrames.insert(name);
        if (auto it = frames_.find(name); it != frames_.end())
            if (auto frame = it->second.lock()) frame->setOpaque(true);
    }
}

TextureCache::Picture& TextureCache::remember(const std::string& key, std::shared_ptr<Texture> texture) {
    Picture& p = pictures_[key];
    p.texture = std::move(texture);
    p.lastUse = ++useClock_;
    return p;
}

// --- frames on atlas pages ------------------------------------------------------------------

std::shared_ptr<Texture> TextureCache::frameOf(const std::string& name, const Placement& at) {
    if (auto it = frames_.find(name); it != frames_.end())
        if (auto frame = it->second.lock()) return frame;
    std::shared_ptr<Texture> page = loadFile(at.page);
    if (!page) return nullptr;
    if (at.rect.getMaxX() > float(page->width()) || at.rect.getMaxY() > float(page->height())) {
        logFormat("texture: '%s' lies outside its page '%s'", name.c_str(), at.page.c_str());
        missing_.insert(name);
        return nullptr;
    }
    auto frame = std::make_shared<TextureFrame>(page, at.rect, name);
    if (auto it = pictures_.find(at.page); it != pictures_.end()) frame->setOpaque(it->second.opaqueFrames.count(name) != 0);
    frames_[name] = frame;
    return frame;
}

// --- loading --------------------------------------------------------------------------------

void TextureCache::startOverForNewFolders() {
    const uint64_t now = FileUtils::instance().searchPathsVersion();
    if (now == foldersVersion_) return;
    foldersVersion_ = now;
    removeAll();
    orphans_.clear();  // held pictures of the old folders are not handed out again by name
    frames_.clear();
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    startOverForNewFolders();
    if (auto it = pictures_.find(file); it != pictures_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    if (file.empty() || missing_.count(file)) return nullptr;
    if (const Placement* at = pages_.find(file)) {
        if (auto frame = frameOf(file, *at)) return frame;
        // The page is unusable (and said so): the picture's own file stands in when there is one.
        if (!FileUtils::instance().exists(file)) {
            missing_.insert(file);
            return nullptr;
        }
    }
    return loadFile(file);
}

std::shared_ptr<Texture> TextureCache::loadFile(const std::string& file) {
    startOverForNewFolders();
    if (auto it = pictures_.find(file); it != pictures_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    if (missing_.count(file)) return nullptr;
    if (auto it = orphans_.find(file); it != orphans_.end()) {
        // Forgotten by removeAll while sprites still held it: taken back instead of loaded twice.
        auto tex = it->second.lock();
        orphans_.erase(it);
        if (tex) return remember(file, tex).texture;
    }
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty()) {
        logFormat("texture: image '%s' not found", file.c_str());
        missing_.insert(file);
        return nullptr;
    }
    if (!renderer_) return nullptr;
    std::shared_ptr<Texture> tex;
    int w = 0, h = 0;
    const bool paged = pages_.hasPages() && file.rfind("atlas/", 0) == 0;
    if (renderer_->drawsPixels() && background_ && Image::readPngSize(path, w, h)) {
        // Handed out at its size now; the loader decodes it and update() uploads it.
        tex = renderer_->createPendingTexture(w, h, file);
        if (tex) {
            remember(file, tex).state = Picture::State::Decoding;
            queue_->request(file, path);
            return tex;
        }
    } else if (!renderer_->drawsPixels() && paged && Image::readPngSize(path, w, h)) {
        // Nothing is drawn: a page needs its size only.
        tex = renderer_->createPendingTexture(w, h, file);
        if (tex) {
            tex->setReady(true);
            checkOpacity(file, remember(file, tex), nullptr, nullptr);
            return tex;
        }
    } else {
        Image image = Image::load(path);  // logs the file when it cannot be decoded
        if (image.isValid()) tex = renderer_->createTexture(image, file);
        if (tex) {
            checkOpacity(file, remember(file, tex), &image, AlphaCells::of(image));
            return tex;
        }
    }
    missing_.insert(file);
    return nullptr;
}

std::shared_ptr<Texture> TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    std::shared_ptr<Texture> tex = renderer_ ? renderer_->createTexture(image, key) : nullptr;
    if (tex) {
        Picture& p = remember(key, tex);
        p.pixels = image;
        p.inMemory = true;
    }
    return tex;
}

std::shared_ptr<Texture> TextureCache::getTexture(const std::string& file) {
    if (auto it = pictures_.find(file); it != pictures_.end()) return it->second.texture;
    if (auto it = frames_.find(file); it != frames_.end()) return it->second.lock();
    return nullptr;
}

// --- background loading ---------------------------------------------------------------------

void TextureCache::setBackgroundLoading(bool on) {
    // Work already under way is completed first, since the textures handed out for it are waiting
    // for their pixels.
    if (!on) finishLoading();
    background_ = on;
}

bool TextureCache::accept(const std::string& key, Picture& p, Image image, const std::string& error,
                          std::shared_ptr<const AlphaCells> cells) {
    if (!image.isValid() || image.width() != p.texture->width() || image.height() != p.texture->height()) {
        logFormat("texture: cannot load '%s': %s", key.c_str(),
                  image.isValid() ? "its size changed while it loaded" : error.c_str());
        p.state = Picture::State::Failed;
        // Remembered as a missing file is: asked for again (a later screen), it is not decoded
        // and named again.
        missing_.insert(key);
        return false;
    }
    p.pixels = std::move(image);
    p.nextRow = 0;
    p.state = Picture::State::Uploading;
    checkOpacity(key, p, &p.pixels, std::move(cells));
    return true;
}

void TextureCache::collectLoaded() {
    for (auto& d : queue_->takeFinished()) {
        auto it = pictures_.find(d.key);
        if (it == pictures_.end()) continue;
        if (accept(d.key, it->second, std::move(d.image), d.error, std::move(d.cells))) queue_->queueUpload(d.key);
    }
}

bool TextureCache::uploadRows(const std::string& key, Picture& p, int rows) {
    rows = std::min(rows, p.pixels.height() - p.nextRow);
    if (!renderer_->uploadRows(*p.texture, p.pixels, p.nextRow, rows)) {
        logFormat("texture: cannot upload '%s'", key.c_str());
        p.state = Picture::State::Failed;
        p.pixels = Image();
        return false;
    }
    p.nextRow += rows;
    if (p.nextRow == p.pixels.height()) {
        p.state = Picture::State::Ready;
        p.pixels = Image();  // the pixels live in the texture now
    }
    return true;
}

void TextureCache::makeReady(const Texture* texture) {
    if (!texture || texture->isReady()) return;
    const Texture* page = texture->page();
    for (auto& [key, p] : pictures_) {
        if (p.texture.get() != page) continue;
        if (p.state == Picture::State::Decoding) {
            auto d = queue_->takeNow(key);
            if (!accept(key, p, std::move(d.image), d.error, std::move(d.cells))) return;
        }
        if (p.state == Picture::State::Uploading) uploadRows(key, p, p.pixels.height());
        queue_->dropUpload(key);
        return;
    }
}

void TextureCache::update() {
    collectLoaded();
    size_t budget = uploadBudget_;
    // Bytes bound the upload, and so does time on a machine where copying is slow today.
    const auto start = std::chrono::steady_clock::now();
    const bool timed = uploadBudget_ != SIZE_MAX;
    while (!queue_->uploadsEmpty() && budget > 0 &&
           (!timed || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kUploadMilliseconds))) {
        const std::string key = queue_->nextUpload();
        auto it = pictures_.find(key);
        if (it == pictures_.end() || it->second.state != Picture::State::Uploading) {
            queue_->popUpload();
            continue;
        }
        Picture& p = it->second;
        const size_t rowBytes = size_t(p.pixels.width()) * 4;
        // In bands of at most 1 MB, so the time limit is looked at often enough.
        int rows = std::clamp(int(std::min(budget, size_t(1) << 20) / rowBytes), 1, p.pixels.height() - p.nextRow);
        if (!uploadRows(key, p, rows)) {
            queue_->popUpload();
            continue;
        }
        budget -= std::min(budget, size_t(rows) * rowBytes);
        if (p.state == Picture::State::Ready) queue_->popUpload();
    }
}

void TextureCache::finishLoading() {
    queue_->waitIdle();
    collectLoaded();
    size_t saved = uploadBudget_;
    uploadBudget_ = SIZE_MAX;
    update();
    uploadBudget_ = saved;
}

size_t TextureCache::loadingCount() const { return queue_->size(); }

// --- letting go -----------------------------------------------------------------------------

void TextureCache::forget(const std::string& key) { queue_->cancel(key); }

void TextureCache::releaseDownTo(size_t budget) {
    // Textures held by someone else (a sprite, a frame of a page) are in use: they count as used now.
    // A picture held again after a release that found it free counts one more visit of its screen.
    struct Unheld {
        uint32_t visits;
        uint64_t lastUse;
        std::string key;
    };
    std::vector<Unheld> unheld;
    for (auto& [key, p] : pictures_) {
        bool held = p.texture.use_count() > 1;
        if (held) {
            p.lastUse = ++useClock_;
            if (!p.heldAtLastRelease) ++visits_[key];
        } else {
            unheld.push_back({visits_[key], p.lastUse, key});
        }
        p.heldAtLastRelease = held;
    }
    // Kept first: the screens come back to most, then the most recently used.
    std::sort(unheld.begin(), unheld.end(), [](const Unheld& a, const Unheld& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.lastUse > b.lastUse;
    });
    size_t kept = 0;
    for (auto& [visits, use, key] : unheld) {
        Picture& p = pictures_[key];
        // A picture still on its way that nobody holds any more is not worth finishing.
        size_t b = p.texture->bytes();
        if (p.state == Picture::State::Ready && kept + b <= budget) {
            kept += b;
            continue;
        }
        forget(key);
        pictures_.erase(key);
    }
    std::erase_if(frames_, [](const auto& f) { return f.second.expired(); });
}

// Even with nothing to keep, this counts as a release: visits and last uses are updated.
void TextureCache::removeUnusedTextures() { releaseDownTo(0); }

void TextureCache::releaseUnused() { releaseDownTo(unusedBudget_); }

size_t TextureCache::restoreLostTextures() {
    if (!renderer_) return 0;
    size_t failed = 0;
    for (auto& [key, p] : pictures_) {
        Texture& tex = *p.texture;
        if (!renderer_->isTextureLost(tex)) continue;
        bool ok = false;
        if (p.inMemory) {
            ok = renderer_->restoreTexture(tex, p.pixels);
        } else {
            std::string path = FileUtils::instance().fullPath(key);
            Image image = path.empty() ? Image() : Image::load(path);
            ok = image.isValid() && renderer_->restoreTexture(tex, image);
            // The file may have changed since it first loaded: its cells are found again.
            if (ok) tex.setAlphaCells(AlphaCells::of(image));
        }
        if (ok) {
            // Whatever was on its way for it is no longer needed.
            forget(key);
            if (!p.inMemory) p.pixels = Image();
            p.state = Picture::State::Ready;
        } else {
            logFormat("texture: '%s' could not be restored after the drawing context was lost", key.c_str());
            ++failed;
        }
    }
    return failed;
}

void TextureCache::removeAll() {
    // Pictures on their way that sprites already hold are finished, so the sprites do not stay empty.
    for (auto& [key, p] : pictures_)
        if (p.texture.use_count() > 1 && !p.texture->isReady() && p.state != Picture::State::Failed) makeReady(p.texture.get());
    for (auto& [key, p] : pictures_)
        if (p.texture.use_count() > 1 && p.texture->isReady()) orphans_[key] = p.texture;
    pictures_.clear();
    queue_->clear();
    missing_.clear();
    std::erase_if(orphans_, [](const auto& o) { return o.second.expired(); });
    std::erase_if(frames_, [](const auto& f) { return f.second.expired(); });
    pages_.forget();
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (auto& [name, p] : pictures_) total += p.texture->bytes();
    return total;
}

void TextureCache::setRenderer(Renderer* renderer) {
    pictures_.clear();
    queue_->clear();
    frames_.clear();
    orphans_.clear();
    renderer_ = renderer;
}

}  // namespace engine
