// Loads pictures by asset name once and shares them. Pictures packed on atlas pages (listed in
// "atlas/pages.txt") come back as frames of their page, still known by their own name. After a
// scene change the pictures no live node holds are let go down to a byte budget: those of fewer
// screen visits first (the map that every activity returns to stays), least recently used first
// among equals. With background loading on, a picture's texture is handed out at once with its size
// and fills in when the loader thread has decoded it (uploads are spread over frames).
// A missing or undecodable file draws nothing and logs one line naming it (once per name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/AtlasPageIndex.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace render_internal {
class LoadQueue;
}

class TextureCache {
public:
    // The list of atlas pages the asset generator writes: one ".atlas" file name a line.
    static constexpr const char* kPageList = AtlasPageIndex::kPageList;
    // Bytes of pictures kept for later although no node holds them (the map, between two visits).
    static constexpr size_t kDefaultUnusedBudget = 24u << 20;
    // Bytes of pixels uploaded per frame while pictures load in the background.
    static constexpr size_t kDefaultUploadBudget = 4u << 20;
    // Milliseconds of a frame spent uploading at most (one band may run over).
    static constexpr int kUploadMilliseconds = 4;

    explicit TextureCache(Renderer* renderer);
    ~TextureCache();

    // The texture of an asset file (a frame of its atlas page when a page holds it), loading it on
    // first use. Null when missing.
    std::shared_ptr<Texture> addImage(const std::string& file);
    // A texture made from a picture in memory, cached under `key`.
    std::shared_ptr<Texture> addImage(const Image& image, const std::string& key);
    // The cached texture or null, without loading.
    std::shared_ptr<Texture> getTexture(const std::string& file);
    // Drops every texture nobody else holds.
    void removeUnusedTextures();
    // Drops textures nobody else holds until those left unheld fit in the budget: the pictures held
    // at fewer scene changes go first, the least recently used first among equals. Pictures still
    // loading that nobody holds are abandoned. Called after a scene change.
    void releaseUnused();
    void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
    size_t unusedBudget() const { return unusedBudget_; }

    // Background loading: files are decoded on a loader thread and uploaded over the next frames.
    // Off (the default), a picture is decoded and uploaded when it is asked for.
    void setBackgroundLoading(bool on);
    bool backgroundLoading() const { return background_; }
    void setUploadBudget(size_t bytesPerFrame) { uploadBudget_ = bytesPerFrame; }
    // Once a frame: takes what the loader has decoded and uploads up to the budget.
    void update();
    // Waits for the loader and uploads everything it was asked for (screenshots, tests).
    void finishLoading();
    // Brings one texture's pixels in now (decoding it here if the loader has not started on it):
    // for drawing outside the frame, into a render texture, what has just been built.
    void makeReady(const Texture* texture);
    // Pictures asked for whose pixels are not uploaded yet.
    size_t loadingCount() const;

    // After the drawing context was lost: reloads every lost picture from its file into the same
    // texture, so the sprites that hold it draw again. Returns how many could not be restored.
    size_t restoreLostTextures();
    void removeAll();
    size_t textureCount() const { return pictures_.size(); }
    // Bytes of texture memory of the cached textures (atlas pages count once).
    size_t bytes() const;
    // Switches the backend (textures are dropped: they belong to the old one).
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }

    using Placement = AtlasPageIndex::Placement;
    // Where a picture lives on an atlas page, when one holds it.
    const Placement* findPlacement(const std::string& name) { return pages_.find(name); }

private:
    // One cached picture (a file, an atlas page or a picture made in memory).
    struct Picture {
        enum class State {
            Ready,      // its pixels are in the texture
            Decoding,   // on the loader thread
            Uploading,  // decoded; `pixels` go up a band of rows a frame
            Failed,     // unreadable: the sprites that hold it keep their size and draw nothing
        };
        std::shared_ptr<Texture> texture;
        State state = State::Ready;
        Image pixels;      // Uploading: the decoded picture; made in memory: kept to restore it
        int nextRow = 0;   // Uploading: the first row not uploaded yet
        bool inMemory = false;
        uint64_t lastUse = 0;
        bool heldAtLastRelease = false;
        // An atlas page: its frames listed opaque whose pixels were found so.
        std::unordered_set<std::string> opaqueFrames;
    };
    std::shared_ptr<Texture> loadFile(const std::string& file);
    std::shared_ptr<Texture> frameOf(const std::string& name, const Placement& at);
    // Pictures are cached (and found missing) by name in the asset folders of one search-path
    // version: when the folders change, the cache starts over as at a restart.
    void startOverForNewFolders();
    Picture& remember(const std::string& key, std::shared_ptr<Texture> texture);
    void forget(const std::string& key);
    void collectLoaded();
    // Takes a decoded result into its picture (false and one log line when it failed).
    bool accept(const std::string& key, Picture& p, Image image, const std::string& error,
                std::shared_ptr<const AlphaCells> cells);
    // Uploads up to `rows` more rows of an uploading picture; false (and it failed) when the backend refused.
    bool uploadRows(const std::string& key, Picture& p, int rows);
    void releaseDownTo(size_t budget);
    // Marks the texture (or, for a page, its frames) opaque where the list says so and the decoded
    // pixels agree; `image` null: nothing is drawn, the list is taken as it stands.
    // Also gives the texture its cells (what is clear, solid or between).
    void checkOpacity(const std::string& key, Picture& p, const Image* image, std::shared_ptr<const AlphaCells> cells);

    Renderer* renderer_;
    AtlasPageIndex pages_;
    std::unique_ptr<render_internal::LoadQueue> queue_;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<std::string, std::weak_ptr<Texture>> frames_;   // frames handed out, by picture
    std::unordered_map<std::string, std::weak_ptr<Texture>> orphans_;  // dropped by removeAll, still held
    std::unordered_set<std::string> missing_;
    // Per file: the scene changes it arrived held at (a screen's visits), kept after it is let go.
    std::unordered_map<std::string, uint32_t> visits_;
    uint64_t foldersVersion_ = 0;  // FileUtils::searchPathsVersion() the names were looked up under
    bool background_ = false;
    size_t unusedBudget_ = kDefaultUnusedBudget;
    size_t uploadBudget_ = kDefaultUploadBudget;
    uint64_t useClock_ = 0;
};

}  // namespace engine
