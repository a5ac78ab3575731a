#include "engine/Ref.h"

#include <cassert>

namespace engine {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> p;
    return p;
}
}  // namespace

Ref::~Ref() = default;

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

void ReleasePool::add(Ref* r) { pool().push_back(r); }

void ReleasePool::drain() {
    // Releasing can hand further objects to the pool (a scene releasing its
    // children does not, but a destructor may); loop until it is empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

std::size_t ReleasePool::pending() { return pool().size(); }

}  // namespace engine
