/*
 * Reads a particle description from a property list and simulates its particles frame by frame.
 * create() loads the file as key-value strings, converts them to settings and schedules update().
 * Each update() emits at a steady rate, then ages and moves the living particles. emit() picks
 * random start and end values and stores their difference as a rate per second, so update() only
 * adds rate times dt. A description that fails to load leaves valid_ false, and the node exists
 * but shows nothing.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"

#ifdef PLAYROOM_HAVE_PUGIXML
#include <pugixml.hpp>
#else
#include "engine/Plist.h"
#endif

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// The series of seeds is the same in every run. The low bit is set because the xorshift in rnd()
// never leaves a state of 0.
uint32_t nextSeed() {
    static uint32_t s = 0x9E3779B9u;
    s = s * 1664525u + 1013904223u;
    return s | 1u;
}
// The cases are OpenGL's blend-factor constants; a value outside the list takes the caller's
// fallback.
BlendFactor glFactor(int v, BlendFactor fallback) {
    switch (v) {
        case 0: return BlendFactor::Zero;
        case 1: return BlendFactor::One;
        case 0x0300: return BlendFactor::SrcColor;
        case 0x0301: return BlendFactor::OneMinusSrcColor;
        case 0x0302: return BlendFactor::SrcAlpha;
        case 0x0303: return BlendFactor::OneMinusSrcAlpha;
        case 0x0304: return BlendFactor::DstAlpha;
        case 0x0305: return BlendFactor::OneMinusDstAlpha;
        case 0x0306: return BlendFactor::DstColor;
        case 0x0307: return BlendFactor::OneMinusDstColor;
        default: return fallback;
    }
}
}  // namespace

ParticleSystem::ParticleSystem() { anchor_ = {0, 0}; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* p = makeNode(new ParticleSystem());
    p->file_ = plistFile;
    p->rng_ = nextSeed();
    std::string why;
    auto bytes = FileUtils::readAsset(plistFile, FileKind::Particles, &why);
    if (!bytes) {
        FileUtils::reportBrokenAsset(plistFile, why.c_str());
    } else if (!p->loadDescription(*bytes)) {
        FileUtils::reportBrokenAsset(plistFile, "not a usable particle description");
    }
    if (p->valid_) {
        p->active_ = true;
        p->particles_.reserve(static_cast<size_t>(p->maxParticles_));
    }
    // Scheduled even when invalid, because update() is what removes a system asked to go when
    // finished.
    p->scheduleUpdate();
    return p;
}

bool ParticleSystem::loadDescription(const std::vector<unsigned char>& bytes) {
    valid_ = false;
    std::map<std::string, std::string> kv;
#ifdef PLAYROOM_HAVE_PUGIXML
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return false;
    // A plist dict is a flat run of keys and values, so each value is the sibling right after its
    // key.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        if (!v) break;
        kv[k.child_value()] = v.child_value();
    }
#else
    // No XML library here (the browser build): our own property-list reader.
    if (!readPlistDict(bytes, kv)) return false;
#endif
    // The default stands in when the key is absent, when the text does not start with a number, or
    // when the number is infinite or NaN.
    auto num = [&](const char* key, float def) {
        auto it = kv.find(key);
        if (it == kv.end()) return def;
        char* end = nullptr;
        float v = std::strtof(it->second.c_str(), &end);
        return (end == it->second.c_str() || !std::isfinite(v)) ? def : v;
    };
    // Whole-number keys: a value no int can hold counts as absent.
    auto whole = [&](const char* key, int def) {
        float v = num(key, static_cast<float>(def));
        // Tested as a float first, because casting one outside the int range is undefined.
        // 2147483648 is excluded, as the largest int is one less.
        return v >= -2147483648.f && v < 2147483648.f ? static_cast<int>(v) : def;
    };
    float mp = num("maxParticles", 0);
    // A missing key reads as 0 and is refused here too. The cap of 5000 comes before the cast, so
    // a huge number cannot overflow it.
    if (mp < 1) return false;
    maxParticles_ = static_cast<int>(std::min(mp, 5000.f));
    emitterType_ = whole("emitterType", 0);
    duration_ = num("duration", -1);
    life_ = std::max(0.f, num("particleLifespan", 1));
    lifeVar_ = num("particleLifespanVariance", 0);
    angle_ = num("angle", 90);
    angleVar_ = num("angleVariance", 0);
    speed_ = num("speed", 0);
    speedVar_ = num("speedVariance", 0);
    gravity_ = {num("gravityx", 0), num("gravityy", 0)};
    posVar_ = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
    radialAccel_ = num("radialAcceleration", 0);
    radialAccelVar_ = num("radialAccelVariance", 0);
    tangAccel_ = num("tangentialAcceleration", 0);
    tangAccelVar_ = num("tangentialAccelVariance", 0);
    startSize_ = num("startParticleSize", 10);
    startSizeVar_ = num("startParticleSizeVariance", 0);
    endSize_ = num("finishParticleSize", -1);
    endSizeVar_ = num("finishParticleSizeVariance", 0);
    startSpin_ = num("rotationStart", 0);
    startSpinVar_ = num("rotationStartVariance", 0);
    endSpin_ = num("rotationEnd", 0);
    endSpinVar_ = num("rotationEndVariance", 0);
    startColor_ = {num("startColorRed", 1), num("startColorGreen", 1), num("startColorBlue", 1), num("startColorAlpha", 1)};
    startColorVar_ = {num("startColorVarianceRed", 0), num("startColorVarianceGreen", 0), num("startColorVarianceBlue", 0),
                      num("startColorVarianceAlpha", 0)};
    endColor_ = {num("finishColorRed", 1), num("finishColorGreen", 1), num("finishColorBlue", 1), num("finishColorAlpha", 0)};
    endColorVar_ = {num("finishColorVarianceRed", 0), num("finishColorVarianceGreen", 0), num("finishColorVarianceBlue", 0),
                    num("finishColorVarianceAlpha", 0)};
    maxRadius_ = num("maxRadius", 0);
    maxRadiusVar_ = num("maxRadiusVariance", 0);
    minRadius_ = num("minRadius", 0);
    rotatePerSecond_ = num("rotatePerSecond", 0);
    rotatePerSecondVar_ = num("rotatePerSecondVariance", 0);
    // Textures are premultiplied, so a source-alpha factor would apply alpha twice.
    BlendFactor src = glFactor(whole("blendFuncSource", 1), BlendFactor::One);
    if (src == BlendFactor::SrcAlpha) src = BlendFactor::One;
    blend_ = {src, glFactor(whole("blendFuncDestination", 0x0303), BlendFactor::OneMinusSrcAlpha)};
    auto tex = kv.find("textureFileName");
    if (tex != kv.end() && !tex->second.empty()) texture_ = TextureCache::get(tex->second);
    valid_ = true;
    return true;
}

// A xorshift step advances the state and the division brings it to between -1 and 1, so base +
// variance * rnd() spreads to both sides of the base.
float ParticleSystem::rnd() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_) / 2147483647.5f - 1.f;
}

void ParticleSystem::emit() {
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    Particle p;
    p.life = std::max(0.f, life_ + lifeVar_ * rnd());
    // The rates below divide by the life, so a particle without one is dropped.
    if (p.life <= 0) return;
    p.pos = {posVar_.x * rnd(), posVar_.y * rnd()};
    auto color = [&](const Color4F& c, const Color4F& v) {
        return Color4F{std::clamp(c.r + v.r * rnd(), 0.f, 1.f), std::clamp(c.g + v.g * rnd(), 0.f, 1.f),
                       std::clamp(c.b + v.b * rnd(), 0.f, 1.f), std::clamp(c.a + v.a * rnd(), 0.f, 1.f)};
    };
    p.color = color(startColor_, startColorVar_);
    Color4F end = color(endColor_, endColorVar_);
    // Alpha going from 1 to 0 over a life of 2 seconds gives -0.5 per second.
    p.deltaColor = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                    (end.a - p.color.a) / p.life};
    p.size = std::max(0.f, startSize_ + startSizeVar_ * rnd());
    // A negative finish size, which is the default, means the particle keeps its start size.
    float endSize = endSize_ < 0 ? p.size : std::max(0.f, endSize_ + endSizeVar_ * rnd());
    p.deltaSize = (endSize - p.size) / p.life;
    p.rotation = startSpin_ + startSpinVar_ * rnd();
    p.deltaRotation = (endSpin_ + endSpinVar_ * rnd() - p.rotation) / p.life;
    float a = (angle_ + angleVar_ * rnd()) * kPi / 180.f;
    if (emitterType_ == 1) {
        // Radius mode: dir.x holds the angle, dir.y the radius.
        p.dir = {a, maxRadius_ + maxRadiusVar_ * rnd()};
        // In this mode radialAccel is the radius change per second and tangentialAccel the turn in
        // radians per second. From radius 100 to 20 over 4 seconds gives -20.
        p.radialAccel = ((minRadius_ - p.dir.y) / p.life);
        p.tangentialAccel = (rotatePerSecond_ + rotatePerSecondVar_ * rnd()) * kPi / 180.f;
    } else {
        float s = speed_ + speedVar_ * rnd();
        p.dir = {std::cos(a) * s, std::sin(a) * s};
        p.radialAccel = radialAccel_ + radialAccelVar_ * rnd();
        p.tangentialAccel = tangAccel_ + tangAccelVar_ * rnd();
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (!valid_) {
        // Nothing to show: a system asked to go when finished goes at once.
        if (autoRemove_ && parent_) removeFromParent();
        return;
    }
    if (active_) {
        // This rate keeps the system about full: 100 particles living 2 seconds need 50 a second,
        // one every 0.02 seconds.
        float rate = life_ > 0 ? static_cast<float>(maxParticles_) / life_ : 0;
        emitCounter_ += dt;
        if (rate > 0) {
            // At 50 a second, a dt of 0.05 emits two particles and carries 0.01 over to the next
            // frame.
            while (static_cast<int>(particles_.size()) < maxParticles_ && emitCounter_ > 1.f / rate) {
                emit();
                emitCounter_ -= 1.f / rate;
            }
            if (emitCounter_ > 1.f / rate) emitCounter_ = 0;  // full: do not bank emissions
        }
        elapsed_ += dt;
        // Stopping ends only the emission; living particles play out. A negative duration never
        // stops by itself.
        if (duration_ >= 0 && elapsed_ >= duration_) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            // Removal is cheap but does not keep the order.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (emitterType_ == 1) {
            p.dir.x += p.tangentialAccel * dt;
            p.dir.y += p.radialAccel * dt;
            // Rebuilt from angle and radius at each step, which replaces the offset chosen by
            // emit(). The minus signs put the particle opposite its angle.
            p.pos = {-std::cos(p.dir.x) * p.dir.y, -std::sin(p.dir.x) * p.dir.y};
        } else {
            // At the origin there is no outward direction, so a zero vector avoids dividing by
            // zero and leaves only gravity acting.
            Vec2 radial = p.pos.length() > 0 ? p.pos * (1.f / p.pos.length()) : Vec2();
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acc = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Velocity changes before position, so this step already moves at the new speed.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    if (active_ || !particles_.empty()) Director::getInstance()->markDirty();
    if (autoRemove_ && isFinished() && parent_) removeFromParent();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // Without a loaded description there are no settings to restart with, so the system stays off.
    if (!valid_) return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

}  // namespace engine
