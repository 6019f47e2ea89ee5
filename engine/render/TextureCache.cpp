#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

std::shared_ptr<Texture> TextureCache::addImage(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    if (file.empty() || missing_.count(file)) return nullptr;
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty()) {
        logFormat("texture: image '%s' not found", file.c_str());
        missing_.insert(file);
        return nullptr;
    }
    Image image = Image::load(path);  // logs the file when it cannot be decoded
    std::shared_ptr<Texture> tex = image.isValid() && renderer_ ? renderer_->createTexture(image, file) : nullptr;
    if (!tex) {
        missing_.insert(file);
        return nullptr;
    }
    textures_.emplace(file, tex);
    return tex;
}

std::shared_ptr<Texture> TextureCache::addImage(const Image& image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    std::shared_ptr<Texture> tex = renderer_ ? renderer_->createTexture(image, key) : nullptr;
    if (tex) {
        textures_.emplace(key, tex);
        memoryImages_[key] = image;
    }
    return tex;
}

size_t TextureCache::restoreLostTextures() {
    if (!renderer_) return 0;
    size_t failed = 0;
    for (auto& [key, tex] : textures_) {
        if (!renderer_->isTextureLost(*tex)) continue;
        bool ok = false;
        if (auto mem = memoryImages_.find(key); mem != memoryImages_.end()) {
            ok = renderer_->restoreTexture(*tex, mem->second);
        } else {
            std::string path = FileUtils::instance().fullPath(key);
            Image image = path.empty() ? Image() : Image::load(path);
            ok = image.isValid() && renderer_->restoreTexture(*tex, image);
        }
        if (!ok) {
            logFormat("texture: '%s' could not be restored after the drawing context was lost", key.c_str());
            ++failed;
        }
    }
    return failed;
}

std::shared_ptr<Texture> TextureCache::getTexture(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1) {
            memoryImages_.erase(it->first);
            it = textures_.erase(it);
        } else
            ++it;
    }
}

void TextureCache::removeAll() {
    textures_.clear();
    memoryImages_.clear();
    missing_.clear();
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (auto& [name, tex] : textures_) total += tex->bytes();
    return total;
}

void TextureCache::setRenderer(Renderer* renderer) {
    textures_.clear();
    memoryImages_.clear();
    renderer_ = renderer;
}

}  // namespace engine
