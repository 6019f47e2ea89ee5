// Loads pictures by asset name once and shares them; can drop every texture no sprite holds.
// A missing or undecodable file gives a null texture and logs one line naming it (once per name).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Renderer.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(Renderer* renderer) : renderer_(renderer) {}

    // The texture of an asset file, loading it on first use. Null when missing.
    std::shared_ptr<Texture> addImage(const std::string& file);
    // A texture made from a picture in memory, cached under `key`.
    std::shared_ptr<Texture> addImage(const Image& image, const std::string& key);
    // The cached texture or null, without loading.
    std::shared_ptr<Texture> getTexture(const std::string& file) const;
    // Drops every texture nobody else holds.
    void removeUnusedTextures();
    // After the drawing context was lost: reloads every lost picture from its file into the same
    // texture, so the sprites that hold it draw again. Returns how many could not be restored.
    size_t restoreLostTextures();
    void removeAll();
    size_t textureCount() const { return textures_.size(); }
    size_t bytes() const;
    // Switches the backend (textures are dropped: they belong to the old one).
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }

private:
    Renderer* renderer_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
    std::unordered_map<std::string, Image> memoryImages_;  // pictures made in memory, kept to restore them
    std::unordered_set<std::string> missing_;
};

}  // namespace engine
