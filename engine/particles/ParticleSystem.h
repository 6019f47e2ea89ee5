// A particle system node read from a property-list file (docs/particle-format.md): emits,
// moves and fades quads, drawn in one call. A finished system stays, empty, unless told otherwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Texture.h"
#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;

// Everything a particle file says, with the defaults of the format.
struct ParticleConfig {
    enum class Emitter { Gravity = 0, Radius = 1 };
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    int maxParticles = 100;
    float duration = -1;  // -1 endless
    float emissionRate = -1;  // < 0: maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 16, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    Vec2 sourcePosition, sourcePositionVar;
    Emitter emitter = Emitter::Gravity;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    uint32_t blendSrc = gl::SRC_ALPHA, blendDst = gl::ONE_MINUS_SRC_ALPHA;
    std::string texture;  // asset name; empty: plain squares
    PositionType positionType = PositionType::Free;

    // Reads a plist dictionary; false with `error` naming the key when a value is unusable.
    bool read(const PlistValue& dict, std::string& error);
};

class ParticleSystem : public Node {
public:
    // A system from a particle file. Never null: a missing or malformed file logs one line naming
    // the file (and the key), once per process, and gives a system that emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    // Forgets every file read so far (each is read once, its failure included, and kept).
    static void clearCache();
    // A system from a configuration in memory (tests, benchmarks).
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& name = "");
    ParticleSystem();
    ~ParticleSystem() override;
    const char* typeName() const override { return "ParticleSystem"; }

    bool isValid() const { return loaded_; }
    const std::string& getFileName() const { return file_; }
    const ParticleConfig& getConfig() const { return config_; }

    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Starts emitting again from the beginning; particles alive now vanish.
    void resetSystem();
    // True while it emits (its duration has not run out and it was not stopped).
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }

    // A finished system (inactive and empty) removes itself from its parent when this is on.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(ParticleConfig::PositionType t) { config_.positionType = t; }
    ParticleConfig::PositionType getPositionType() const { return config_.positionType; }
    void setStartSize(float s) { config_.startSize = s; }
    void setStartSizeVar(float s) { config_.startSizeVar = s; }
    float getStartSize() const { return config_.startSize; }
    void setEndSize(float s) { config_.endSize = s; }
    void setEndSizeVar(float s) { config_.endSizeVar = s; }
    float getEndSize() const { return config_.endSize; }
    void setEmissionRate(float r) { config_.emissionRate = r; }
    float getEmissionRate() const;
    void setDuration(float d) { config_.duration = d; }
    float getDuration() const { return config_.duration; }
    void setBlendFunc(const BlendFunc& b) { config_.blendSrc = b.src; config_.blendDst = b.dst; }
    BlendFunc getBlendFunc() const { return {config_.blendSrc, config_.blendDst}; }
    // Seeds this system's own random source (variance never touches the game's random choices).
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }

    // Position of live particle i in this node's space (as it would be drawn now).
    Vec2 getParticlePosition(size_t i) const;

    // Advances emission and every particle by dt seconds.
    void advance(float dt);
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world) override;
    void describe(NodeInfo& info) const override { info.file = file_; }

private:
    struct Particle {
        Vec2 pos;       // offset from the birth origin, in node units
        Vec2 origin;    // birth origin: world point (free), parent point (relative), zero (grouped)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float life = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void init(const ParticleConfig& config, const std::string& file, bool loaded);
    void addParticle();
    float var(float v) { return v * float(random_.nextUnit() * 2.0 - 1.0); }
    Vec2 currentOrigin() const;

    ParticleConfig config_;
    std::string file_;
    bool loaded_ = false;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    std::shared_ptr<Texture> texture_;  // the picture of config_.texture, once asked for
    Random random_;
};

}  // namespace engine
