// Particle systems from property-list descriptions (the common emitter key
// set: emitter type, duration, max particles, life, angle, speed, gravity,
// radial and tangential acceleration, start/end colour, size and spin with
// variances, blend, texture). Particles live in the system's own space.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

struct Texture;

class ParticleSystem : public Node {
public:
    // Never null: a missing or malformed description gives a system that
    // emits nothing (one log line naming the file).
    static ParticleSystem* create(const std::string& plistFile);

    struct Color4F {
        float r = 1, g = 1, b = 1, a = 1;
    };
    struct Particle {
        Vec2 pos, dir;
        float radialAccel = 0, tangentialAccel = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float life = 0;
    };

    // Removes itself from its parent once it has stopped emitting and its last particle has died.
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFinished() const { return !active_ && particles_.empty(); }
    bool isValid() const { return valid_; }

    const std::vector<Particle>& particles() const { return particles_; }
    Texture* getTexture() const { return texture_; }
    const std::string& getFile() const { return file_; }
    int getTotalParticles() const { return maxParticles_; }
    float getDuration() const { return duration_; }

    void update(float dt) override;
    const char* kindName() const override { return "Particles"; }
    std::string dumpExtra() const override { return " image=" + file_; }

    // Parses a description; false when it is not a usable property list.
    bool loadDescription(const std::vector<unsigned char>& bytes);

private:
    ParticleSystem();
    void emit();
    float rnd();  // -1 .. 1

    std::string file_;
    Texture* texture_ = nullptr;
    std::vector<Particle> particles_;
    bool valid_ = false, active_ = false, autoRemove_ = false;
    float elapsed_ = 0, emitCounter_ = 0;
    uint32_t rng_ = 0x12345678u;

    // description
    int maxParticles_ = 0, emitterType_ = 0;
    float duration_ = 0, life_ = 1, lifeVar_ = 0, angle_ = 90, angleVar_ = 0, speed_ = 0, speedVar_ = 0;
    Vec2 gravity_, posVar_;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangAccel_ = 0, tangAccelVar_ = 0;
    float startSize_ = 10, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    // radius mode
    float maxRadius_ = 0, maxRadiusVar_ = 0, minRadius_ = 0, rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
};

}  // namespace engine
