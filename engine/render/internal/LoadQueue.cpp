/*
 * Ties cache keys to ImageLoader jobs and keeps the order of pictures waiting for upload. jobs_
 * and keys_ are inverse maps and must change together. The loader is created by the first request,
 * so a non-empty jobs_ implies that loader_ exists.
 */
#include "engine/render/internal/LoadQueue.h"

#include "engine/render/internal/ImageLoader.h"

namespace engine::render_internal {

LoadQueue::LoadQueue() = default;
LoadQueue::~LoadQueue() = default;

void LoadQueue::request(const std::string& key, const std::string& path) {
    // Cancelling first keeps one job per key and takes an older picture of that key out of the
    // upload order.
    cancel(key);
    if (!loader_) loader_ = std::make_unique<ImageLoader>();
    uint64_t job = loader_->request(path);
    jobs_[key] = job;
    keys_[job] = key;
}

void LoadQueue::cancel(const std::string& key) {
    if (auto it = jobs_.find(key); it != jobs_.end()) {
        loader_->cancel(it->second);
        keys_.erase(it->second);
        jobs_.erase(it);
    }
    dropUpload(key);
}

std::vector<LoadQueue::Decoded> LoadQueue::takeFinished() {
    std::vector<Decoded> out;
    if (!loader_) return out;
    for (auto& r : loader_->takeFinished()) {
        auto it = keys_.find(r.id);
        if (it == keys_.end()) continue;
        // The key is copied out before the erasures below, because it->second lives in the entry
        // being erased.
        out.push_back({it->second, std::move(r.image), std::move(r.error), std::move(r.cells)});
        jobs_.erase(it->second);
        keys_.erase(it);
    }
    return out;
}

LoadQueue::Decoded LoadQueue::takeNow(const std::string& key) {
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return {key, Image(), "not loading"};
    uint64_t job = it->second;
    // Both entries go before take(), which may block, so takeFinished() no longer knows this job.
    jobs_.erase(it);
    keys_.erase(job);
    auto r = loader_->take(job);
    return {key, std::move(r.image), std::move(r.error), std::move(r.cells)};
}

void LoadQueue::waitIdle() {
    if (loader_) loader_->waitIdle();
}

void LoadQueue::clear() {
    for (auto& [key, job] : jobs_) loader_->cancel(job);
    jobs_.clear();
    keys_.clear();
    uploads_.clear();
}

}  // namespace engine::render_internal
