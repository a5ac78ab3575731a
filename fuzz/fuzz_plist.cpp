// Particle descriptions: parse (with the XML library and with the engine's own reader), then let the system emit and age its
// particles for a second, so every value read is also used.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <map>
#include <string>

#include "engine/Particles.h"
#include "engine/Plist.h"
#include "engine/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The engine's own reader (the browser build's) on the same bytes.
    std::map<std::string, std::string> kv = {{"kept", "as it was"}};
    if (!engine::readPlistDict(std::vector<unsigned char>(data, data + size), kv) && (kv.size() != 1 || kv["kept"] != "as it was"))
        __builtin_trap();  // a failed read leaves the map alone
    // No file by that name: the system starts empty, then takes the fuzzed description.
    engine::ParticleSystem* p = engine::ParticleSystem::create("fuzz-none.plist");
    p->retain();
    if (p->loadDescription(std::vector<unsigned char>(data, data + size))) {
        p->resetSystem();
        for (int frame = 0; frame < 60; ++frame) p->update(1.0f / 60.0f);
        if (static_cast<int>(p->particles().size()) > p->getTotalParticles()) __builtin_trap();
    }
    p->release();
    engine::ReleasePool::drain();
    return 0;
}
