// Intrusive reference counting with a per-frame release pool, so that an
// object made by create() survives until the end of the frame unless something
// takes hold of it, and a node that removes itself is freed only after the
// callback or action that removed it has returned.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    void release();
    // Hands one reference to the release pool; dropped at the end of the frame.
    Ref* autorelease();
    int referenceCount() const { return refs_; }

protected:
    Ref() = default;

private:
    int refs_ = 1;
};

class ReleasePool {
public:
    static void add(Ref* r);
    // Releases everything handed over so far (including what those releases hand over).
    static void drain();
    static std::size_t pending();
};

// Owning smart pointer over Ref (retains on copy, releases on destruction).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
