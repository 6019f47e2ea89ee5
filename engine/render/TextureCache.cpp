#include "engine/render/TextureCache.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/internal/ImageLoader.h"
#include "engine/skeleton/Atlas.h"

namespace engine {

TextureCache::TextureCache(Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() = default;

// --- the atlas pages ------------------------------------------------------------------------

void TextureCache::loadPageList() {
    const auto& paths = FileUtils::instance().searchPaths();
    if (pageListRead_ && paths == pageListPaths_) return;
    pageListRead_ = true;
    pageListPaths_ = paths;
    placements_.clear();
    auto list = FileUtils::instance().readFile(kPageList);
    if (!list) return;  // no pages: every picture is its own file
    size_t pos = 0;
    int line = 0;
    while (pos < list->size()) {
        size_t nl = list->find('\n', pos);
        if (nl == std::string::npos) nl = list->size();
        std::string name = list->substr(pos, nl - pos);
        pos = nl + 1;
        ++line;
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        if (name.empty()) continue;
        Atlas atlas = Atlas::load(name);
        if (!atlas.isValid()) {
            logFormat("texture: %s:%d: page index unusable: %s", kPageList, line, atlas.error.c_str());
            continue;
        }
        for (const AtlasRegion& r : atlas.regions)
            placements_[r.name] = {atlas.page, Rect(float(r.x), float(r.y), float(r.width), float(r.height))};
    }
}

const TextureCache::Placement* TextureCache::findPlacement(const std::string& name) {
    loadPageList();
    auto it = placements_.find(name);
    return it == placements_.end() ? nullptr : &it->second;
}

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
    if (auto it = entries_.find(file); it != entries_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    if (file.empty() || missing_.count(file)) return nullptr;
    if (const Placement* at = findPlacement(file)) {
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
    if (auto it = entries_.find(file); it != entries_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    if (missing_.count(file)) return nullptr;
    if (auto it = orphans_.find(file); it != orphans_.end()) {
        // Forgotten by removeAll while sprites still held it: taken back instead of loaded twice.
        auto tex = it->second.lock();
        orphans_.erase(it);
        if (tex) {
            Entry& e = entries_[file];
            e.texture = tex;
            e.lastUse = ++useClock_;
            return tex;
        }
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
    const bool paged = !placements_.empty() && file.rfind("atlas/", 0) == 0;
    if (renderer_->drawsPixels() && background_ && Image::readPngSize(path, w, h)) {
        // Handed out at its size now; the loader decodes it and update() uploads it.
        tex = renderer_->createPendingTexture(w, h, file);
        if (tex) {
            Entry& e = entries_[file];
            e.texture = tex;
            e.lastUse = ++useClock_;
            if (!loader_) loader_ = std::make_unique<render_internal::ImageLoader>();
            e.job = loader_->request(path);
            jobs_[e.job] = file;
            return tex;
        }
    } else if (!renderer_->drawsPixels() && paged && Image::readPngSize(path, w, h)) {
        // Nothing is drawn: a page needs its size only.
        tex = renderer_->createPendingTexture(w, h, file);
        if (tex) tex->setReady(true);
    } else {
        Image image = Image::load(path);  // logs the file when it cannot be decoded
        if (image.isValid()) tex = renderer_->createTexture(image, file);
    }
    if (!tex) {
        missing_.insert(file);
        return nullptr;
    }
    Entry& e = entries_[file];
    e.texture = tex;
    e.lastUse = ++useClock_;
    return tex;
}

std::shared_ptr<Texture> TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.texture;
    }
    std::shared_ptr<Texture> tex = renderer_ ? renderer_->createTexture(image, key) : nullptr;
    if (tex) {
        Entry& e = entries_[key];
        e.texture = tex;
        e.lastUse = ++useClock_;
        memoryImages_[key] = image;
    }
    return tex;
}

std::shared_ptr<Texture> TextureCache::getTexture(const std::string& file) {
    if (auto it = entries_.find(file); it != entries_.end()) return it->second.texture;
    if (auto it = frames_.find(file); it != frames_.end()) return it->second.lock();
    return nullptr;
}

// --- background loading ---------------------------------------------------------------------

void TextureCache::setBackgroundLoading(bool on) {
    if (!on) finishLoading();
    background_ = on;
}

bool TextureCache::accept(const std::string& key, Entry& e, Image image, const std::string& error) {
    e.job = 0;
    if (!image.isValid() || image.width() != e.texture->width() || image.height() != e.texture->height()) {
        // The sprites that hold it keep their size and draw nothing.
        logFormat("texture: cannot load '%s': %s", key.c_str(),
                  image.isValid() ? "its size changed while it loaded" : error.c_str());
        e.failed = true;
        // Remembered as a missing file is: asked for again (a later screen), it is not decoded
        // and named again.
        missing_.insert(key);
        return false;
    }
    e.decoded = std::move(image);
    e.rowsLeft = e.decoded.height();
    return true;
}

void TextureCache::collectLoaded() {
    if (!loader_) return;
    for (auto& r : loader_->takeFinished()) {
        auto job = jobs_.find(r.id);
        if (job == jobs_.end()) continue;
        std::string key = job->second;
        jobs_.erase(job);
        auto it = entries_.find(key);
        if (it == entries_.end()) continue;
        if (accept(key, it->second, std::move(r.image), r.error)) uploads_.push_back(key);
    }
}

void TextureCache::uploadAll(Entry& e) {
    if (!e.decoded.isValid() || e.rowsLeft <= 0) return;
    int from = e.decoded.height() - e.rowsLeft;
    if (!renderer_->uploadRows(*e.texture, e.decoded, from, e.rowsLeft)) {
        logFormat("texture: cannot upload '%s'", e.texture->name().c_str());
        e.failed = true;
    }
    e.rowsLeft = 0;
    e.decoded = Image();
}

void TextureCache::makeReady(const Texture* texture) {
    if (!texture || texture->isReady()) return;
    const Texture* page = texture->page();
    for (auto& [key, e] : entries_) {
        if (e.texture.get() != page) continue;
        if (e.job) {
            uint64_t job = e.job;
            jobs_.erase(job);
            auto r = loader_->take(job);
            if (!accept(key, e, std::move(r.image), r.error)) return;
        }
        uploadAll(e);
        std::erase(uploads_, key);
        return;
    }
}

void TextureCache::update() {
    collectLoaded();
    size_t budget = uploadBudget_;
    // Bytes bound the upload, and so does time on a machine where copying is slow today.
    const auto start = std::chrono::steady_clock::now();
    const bool timed = uploadBudget_ != SIZE_MAX;
    while (!uploads_.empty() && budget > 0 &&
           (!timed || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kUploadMilliseconds))) {
        auto it = entries_.find(uploads_.front());
        if (it == entries_.end() || !it->second.decoded.isValid()) {
            uploads_.pop_front();
            continue;
        }
        Entry& e = it->second;
        Image& img = e.decoded;
        const size_t rowBytes = size_t(img.width()) * 4;
        int from = img.height() - e.rowsLeft;
        // In bands of at most 1 MB, so the time limit is looked at often enough.
        int rows = std::clamp(int(std::min(budget, size_t(1) << 20) / rowBytes), 1, e.rowsLeft);
        if (!renderer_->uploadRows(*e.texture, img, from, rows)) {
            logFormat("texture: cannot upload '%s'", uploads_.front().c_str());
            e.failed = true;
            e.decoded = Image();
            uploads_.pop_front();
            continue;
        }
        e.rowsLeft -= rows;
        budget -= std::min(budget, size_t(rows) * rowBytes);
        if (e.rowsLeft == 0) {
            e.decoded = Image();  // the pixels live in the texture now
            uploads_.pop_front();
        }
    }
}

void TextureCache::finishLoading() {
    if (!loader_) return;
    loader_->waitIdle();
    collectLoaded();
    size_t saved = uploadBudget_;
    uploadBudget_ = SIZE_MAX;
    update();
    uploadBudget_ = saved;
}

size_t TextureCache::loadingCount() const { return jobs_.size() + uploads_.size(); }

// --- letting go -----------------------------------------------------------------------------

void TextureCache::forget(const std::string& key, Entry& e) {
    if (e.job) {
        loader_->cancel(e.job);
        jobs_.erase(e.job);
    }
    memoryImages_.erase(key);
}

void TextureCache::releaseDownTo(size_t budget) {
    // Textures held by someone else (a sprite, a frame of a page) are in use: they count as used now.
    // A picture held again after a release that found it free counts one more visit of its screen.
    struct Unheld {
        uint32_t visits;
        uint64_t lastUse;
        std::string key;
    };
    std::vector<Unheld> unheld;
    for (auto& [key, e] : entries_) {
        bool held = e.texture.use_count() > 1;
        if (held) {
            e.lastUse = ++useClock_;
            if (!e.heldAtLastRelease) ++visits_[key];
        } else {
            unheld.push_back({visits_[key], e.lastUse, key});
        }
        e.heldAtLastRelease = held;
    }
    // Kept first: the screens come back to most, then the most recently used.
    std::sort(unheld.begin(), unheld.end(), [](const Unheld& a, const Unheld& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.lastUse > b.lastUse;
    });
    size_t kept = 0;
    for (auto& [visits, use, key] : unheld) {
        Entry& e = entries_[key];
        // A picture still on its way that nobody holds any more is not worth finishing.
        bool loading = e.job || e.decoded.isValid();
        size_t b = e.texture->bytes();
        if (!loading && !e.failed && kept + b <= budget) {
            kept += b;
            continue;
        }
        forget(key, e);
        entries_.erase(key);
    }
    std::erase_if(uploads_, [this](const std::string& k) { return !entries_.count(k); });
    std::erase_if(frames_, [](const auto& f) { return f.second.expired(); });
}

void TextureCache::removeUnusedTextures() { releaseDownTo(0); }

void TextureCache::releaseUnused() { releaseDownTo(unusedBudget_); }

size_t TextureCache::restoreLostTextures() {
    if (!renderer_) return 0;
    size_t failed = 0;
    for (auto& [key, e] : entries_) {
        Texture& tex = *e.texture;
        if (!renderer_->isTextureLost(tex)) continue;
        bool ok = false;
        if (auto mem = memoryImages_.find(key); mem != memoryImages_.end()) {
            ok = renderer_->restoreTexture(tex, mem->second);
        } else {
            std::string path = FileUtils::instance().fullPath(key);
            Image image = path.empty() ? Image() : Image::load(path);
            ok = image.isValid() && renderer_->restoreTexture(tex, image);
        }
        if (ok) {
            // Whatever was on its way for it is no longer needed.
            forget(key, e);
            e.job = 0;
            e.decoded = Image();
        } else {
            logFormat("texture: '%s' could not be restored after the drawing context was lost", key.c_str());
            ++failed;
        }
    }
    std::erase_if(uploads_, [this](const std::string& k) {
        auto it = entries_.find(k);
        return it == entries_.end() || !it->second.decoded.isValid();
    });
    return failed;
}

void TextureCache::removeAll() {
    // Pictures on their way that sprites already hold are finished, so the sprites do not stay empty.
    for (auto& [key, e] : entries_)
        if (e.texture.use_count() > 1 && !e.texture->isReady() && !e.failed) makeReady(e.texture.get());
    for (auto& [key, e] : entries_) {
        forget(key, e);
        if (e.texture.use_count() > 1 && e.texture->isReady()) orphans_[key] = e.texture;
    }
    entries_.clear();
    uploads_.clear();
    jobs_.clear();
    memoryImages_.clear();
    missing_.clear();
    std::erase_if(orphans_, [](const auto& o) { return o.second.expired(); });
    std::erase_if(frames_, [](const auto& f) { return f.second.expired(); });
    pageListRead_ = false;
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (auto& [name, e] : entries_) total += e.texture->bytes();
    return total;
}

void TextureCache::setRenderer(Renderer* renderer) {
    for (auto& [key, e] : entries_) forget(key, e);
    entries_.clear();
    uploads_.clear();
    jobs_.clear();
    memoryImages_.clear();
    frames_.clear();
    orphans_.clear();
    renderer_ = renderer;
}

}  // namespace engine
