/*
 * Decodes picture files in the background and hands the results back by job id. With threads,
 * run() moves a job from queue_ through working_ into done_, and takeFinished() or take() collects
 * it there. With PENNYFIELD_NO_THREADS, the collecting calls decode the queue themselves. mutex_
 * guards all the shared state, but the worker releases it while it decodes, so callers are not
 * held up by a slow file.
 */
#include "engine/render/internal/ImageLoader.h"

#include <algorithm>
#include <chrono>

namespace engine::render_internal {

ImageLoader::~ImageLoader() {
    {
        // Setting stop_ under the lock keeps the worker from missing the wake-up between testing
        // its condition and going to sleep. A decode under way still runs to its end before join()
        // returns.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

uint64_t ImageLoader::request(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids start at 1, which leaves 0 free to mean "no job" in working_.
    uint64_t id = nextId_++;
    queue_.push_back({id, path});
#ifndef PENNYFIELD_NO_THREADS
    // The thread starts with the first job, so a run that never loads in the background has none.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
#endif
    wake_.notify_one();
    return id;
}

void ImageLoader::cancel(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [id](const Job& j) { return j.id == id; });
    if (queued != queue_.end()) {
        queue_.erase(queued);
        return;
    }
    auto finished = std::find_if(done_.begin(), done_.end(), [id](const Result& r) { return r.id == id; });
    if (finished != done_.end()) {
        done_.erase(finished);
        return;
    }
    // Only the job being decoded is marked, since run() clears the mark when it finishes; marking
    // any other id would leave it in the set for good.
    if (working_ == id) cancelled_.insert(id);
}

#ifdef PENNYFIELD_NO_THREADS
// Without threads (the browser) the jobs are decoded here, on the caller's thread, a few
// milliseconds' worth each call (at least one job), so one frame never waits for a whole screen.
void ImageLoader::decodeQueued(double budgetMs) {
    auto start = std::chrono::steady_clock::now();
    while (!queue_.empty()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        done_.push_back(decode(job.id, job.path));
        // Checked after each decode: with a budget of 6 ms and jobs of 4 ms, the second ends at 8
        // ms and the loop stops.
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= budgetMs) break;
    }
}
#endif

std::vector<ImageLoader::Result> ImageLoader::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
#ifdef PENNYFIELD_NO_THREADS
    decodeQueued(kFrameBudgetMs);
#endif
    std::vector<Result> out;
    out.swap(done_);
    return out;
}

void ImageLoader::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
#ifdef PENNYFIELD_NO_THREADS
    decodeQueued(1e300);
#endif
    idle_.wait(lock, [this] { return queue_.empty() && working_ == 0; });
}

ImageLoader::Result ImageLoader::decode(uint64_t id, const std::string& path) {
    Result r;
    r.id = id;
    r.image = Image::decode(path, r.error);
    // Pictures stored straight are premultiplied here, not at the upload.
    if (r.image.isValid() && !r.image.premultiplied()) r.image.premultiply();
    r.cells = AlphaCells::of(r.image);
    return r;
}

ImageLoader::Result ImageLoader::take(uint64_t id) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [id](const Job& j) { return j.id == id; });
    if (queued != queue_.end()) {
        std::string path = queued->path;
        queue_.erase(queued);
        // The job has already left the queue, so the worker cannot pick it up too, and the lock is
        // free during the decode.
        lock.unlock();
        return decode(id, path);
    }
    // Passes at once unless this very job is being decoded. run() clears working_ and stores the
    // result under one lock, so the search below cannot fall between the two.
    idle_.wait(lock, [this, id] { return working_ != id; });
    auto finished = std::find_if(done_.begin(), done_.end(), [id](const Result& r) { return r.id == id; });
    if (finished == done_.end()) {
        Result none;
        none.id = id;
        none.error = "not loading";
        return none;
    }
    Result r = std::move(*finished);
    done_.erase(finished);
    return r;
}

void ImageLoader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        working_ = job.id;
        lock.unlock();
        Result r = decode(job.id, job.path);
        lock.lock();
        working_ = 0;
        // erase() returns 1 for a job cancelled during its decode, which drops the result and
        // clears the mark in one step.
        if (!cancelled_.erase(r.id)) done_.push_back(std::move(r));
        idle_.notify_all();
    }
    working_ = 0;
    idle_.notify_all();
}

}  // namespace engine::render_internal
