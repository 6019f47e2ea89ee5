// The texture cache's loading queue: pictures being decoded on the loader thread (by cache key) and
// decoded pictures waiting for their upload, in the order they arrived.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/AlphaCells.h"
#include "engine/render/Image.h"

namespace engine::render_internal {

class ImageLoader;

class LoadQueue {
public:
    LoadQueue();
    ~LoadQueue();

    // Starts decoding the file at `path` for the picture `key` (the loader thread starts with the first).
    void request(const std::string& key, const std::string& path);
    // Forgets the picture: its decode is dropped and it leaves the upload order.
    void cancel(const std::string& key);

    struct Decoded {
        std::string key;
        Image image;        // premultiplied; empty on failure
        std::string error;  // why it failed
        std::shared_ptr<const AlphaCells> cells;
    };
    // The decodes finished since the last call, without waiting.
    std::vector<Decoded> takeFinished();
    // The picture's decode now: decoded here if the loader has not started on it, waited for if it
    // is being decoded. Empty (with an error) when it was not being decoded.
    Decoded takeNow(const std::string& key);
    bool decoding(const std::string& key) const { return jobs_.count(key) != 0; }
    // Waits until every decode has finished.
    void waitIdle();

    // The upload order: decoded pictures, oldest first.
    void queueUpload(const std::string& key) { uploads_.push_back(key); }
    bool uploadsEmpty() const { return uploads_.empty(); }
    const std::string& nextUpload() const { return uploads_.front(); }
    void popUpload() { uploads_.pop_front(); }
    void dropUpload(const std::string& key) { std::erase(uploads_, key); }
    template <class Pred>
    void dropUploadsIf(Pred pred) {
        std::erase_if(uploads_, pred);
    }

    // Pictures being decoded or waiting for their upload.
    size_t size() const { return jobs_.size() + uploads_.size(); }
    // Forgets everything (decodes under way are dropped when they finish).
    void clear();

private:
    std::unique_ptr<ImageLoader> loader_;
    std::unordered_map<std::string, uint64_t> jobs_;  // key → loader job
    std::unordered_map<uint64_t, std::string> keys_;  // loader job → key
    std::deque<std::string> uploads_;
};

}  // namespace engine::render_internal
