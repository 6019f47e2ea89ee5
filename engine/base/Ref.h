// Intrusive reference counting for engine objects (nodes, actions), a per-frame release pool,
// strong (RefPtr) and weak (WeakRef) handles. A weak handle reads as none once its object is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands one reference to the release pool, which drops it at the end of the frame.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return refCount_; }

    // Shared liveness flag for weak handles; created on first use.
    const std::shared_ptr<bool>& aliveFlag();

private:
    uint32_t refCount_ = 1;
    std::shared_ptr<bool> alive_;
};

// Drops the references handed over by autorelease(); the director drains it once a frame.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* r) { objects_.push_back(r); }
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Strong handle: retains while held.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Weak handle: never keeps its object alive, reads as nullptr once the object is deleted.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // needs no complete T, so a table of handles can start empty
    WeakRef(T* p) { reset(p); }
    WeakRef& operator=(T* p) { reset(p); return *this; }
    WeakRef& operator=(std::nullptr_t) { p_ = nullptr; alive_.reset(); return *this; }
    void reset(T* p = nullptr) {
        p_ = p;
        if (p) alive_ = p->aliveFlag(); else alive_.reset();
    }
    T* get() const { return (p_ && alive_ && *alive_) ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

private:
    T* p_ = nullptr;
    std::shared_ptr<bool> alive_;
};

template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    p->autorelease();
    return p;
}

}  // namespace engine
