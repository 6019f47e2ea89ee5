#include "engine/base/Ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() {
    if (alive_) *alive_ = false;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<bool>& Ref::aliveFlag() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

ReleasePool& ReleasePool::instance() {
    // Never destroyed: objects still waiting at exit stay reachable rather than dropped unreleased.
    static ReleasePool* pool = new ReleasePool();
    return *pool;
}

void ReleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others: drain until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

}  // namespace engine
