// The texture cache's loader thread: decodes picture files (and premultiplies the ones stored
// straight) off the main thread. Jobs are full paths resolved by the caller; results are collected
// without waiting. Nothing here logs: errors come back with the results.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/render/AlphaCells.h"
#include "engine/render/Image.h"

namespace engine::render_internal {

class ImageLoader {
public:
    ImageLoader() = default;
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Queues a decode of the file at `path`; returns the job's id (never 0).
    uint64_t request(const std::string& path);
    // Forgets a job: if it has not started it never will, and its result is dropped.
    void cancel(uint64_t id);

    struct Result {
        uint64_t id = 0;
        Image image;        // premultiplied; empty on failure
        std::shared_ptr<const AlphaCells> cells;
        std::string error;  // why it failed
    };
    // The jobs finished since the last call, without waiting.
    std::vector<Result> takeFinished();
    // Waits until every queued job has finished.
    void waitIdle();
    // The result of one job now: decoded on the calling thread if it had not started, waited for
    // if it is being decoded. A cancelled or unknown job gives an empty result with an error.
    Result take(uint64_t id);

private:
    struct Job {
        uint64_t id;
        std::string path;
    };
    void run();
#ifdef PENNYFIELD_NO_THREADS
    static constexpr double kFrameBudgetMs = 6.0;
    void decodeQueued(double budgetMs);
#endif
    static Result decode(uint64_t id, const std::string& path);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queue_;
    std::vector<Result> done_;
    std::unordered_set<uint64_t> cancelled_;
    uint64_t nextId_ = 1;
    uint64_t working_ = 0;  // id of the job being decoded, 0 when none
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine::render_internal
