/*
 * Reads particle files into configurations and runs the nodes that emit, move and draw quads from
 * them. create() fetches a cached configuration by file name and init() copies it into the node;
 * update() then passes the time step to advance(), and draw() turns the live particles into one
 * batch of quads. A particle keeps its offset apart from its birth origin. The position type
 * decides the space of that origin, so currentOrigin, getParticlePosition and draw must treat it
 * alike.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Each system gets its own stream so that bursts made in the same frame differ, and a run repeats.
uint32_t nextSeed() {
    // The first system gets the base plus 7919, the second the base plus 15838, so a seed depends
    // only on the order of creation.
    static uint32_t counter = 0;
    return 0x9a27c1u + 7919u * ++counter;
}

// Adding 0.5 rounds to the nearest step: 0.5 gives 128 and 1 gives 255. The clamp comes first
// because converting a float outside the byte's range is undefined.
uint8_t toByte(float v) { return uint8_t(clampf(v, 0, 1) * 255.0f + 0.5f); }

Color4F clampColor(const Color4F& c) {
    return {clampf(c.r, 0, 1), clampf(c.g, 0, 1), clampf(c.b, 0, 1), clampf(c.a, 0, 1)};
}

// Particle files can hold anything: keep every number the emitter uses finite and in a sane range.
constexpr float kMaxMagnitude = 1e7f;

}  // namespace

// --- configuration --------------------------------------------------------------------------

bool ParticleConfig::read(const PlistValue& dict, std::string& error) {
    if (!dict.isDict()) {
        error = "the top level is not a dictionary";
        return false;
    }
    bool ok = true;
    // Reads one optional number: a missing key leaves `out` as it was. After the first failure
    // every later call does nothing, so `error` names the first bad key.
    auto num = [&](const char* key, float& out) {
        if (!ok || !dict.has(key)) return;
        const PlistValue& v = dict.get(key);
        float f = v.asFloat(NAN);
        if (!(v.isNumber() || v.isString() || v.isBool()) || !std::isfinite(f) || std::fabs(f) > kMaxMagnitude) {
            error = "key '" + std::string(key) + "' is not a usable number";
            ok = false;
            return;
        }
        out = f;
    };
    // Integers and enums are read as floats and converted only after their checks. maxParticles
    // and the blend factors start from their present values, but the emitter and position type
    // start from 0, so a missing key gives Gravity and Free.
    float maxP = float(maxParticles), emitterF = 0, posTypeF = 0, src = float(blendSrc), dst = float(blendDst);
    num("maxParticles", maxP);
    num("duration", duration);
    num("emissionRate", emissionRate);
    num("particleLifespan", life);
    num("particleLifespanVariance", lifeVar);
    num("angle", angle);
    num("angleVariance", angleVar);
    num("speed", speed);
    num("speedVariance", speedVar);
    num("gravityx", gravity.x);
    num("gravityy", gravity.y);
    num("radialAcceleration", radialAccel);
    num("radialAccelVariance", radialAccelVar);
    num("tangentialAcceleration", tangentialAccel);
    num("tangentialAccelVariance", tangentialAccelVar);
    num("startParticleSize", startSize);
    num("startParticleSizeVariance", startSizeVar);
    num("finishParticleSize", endSize);
    num("finishParticleSizeVariance", endSizeVar);
    num("rotationStart", startSpin);
    num("rotationStartVariance", startSpinVar);
    num("rotationEnd", endSpin);
    num("rotationEndVariance", endSpinVar);
    num("startColorRed", startColor.r);
    num("startColorGreen", startColor.g);
    num("startColorBlue", startColor.b);
    num("startColorAlpha", startColor.a);
    num("startColorVarianceRed", startColorVar.r);
    num("startColorVarianceGreen", startColorVar.g);
    num("startColorVarianceBlue", startColorVar.b);
    num("startColorVarianceAlpha", startColorVar.a);
    num("finishColorRed", endColor.r);
    num("finishColorGreen", endColor.g);
    num("finishColorBlue", endColor.b);
    num("finishColorAlpha", endColor.a);
    num("finishColorVarianceRed", endColorVar.r);
    num("finishColorVarianceGreen", endColorVar.g);
    num("finishColorVarianceBlue", endColorVar.b);
    num("finishColorVarianceAlpha", endColorVar.a);
    num("sourcePositionx", sourcePosition.x);
    num("sourcePositiony", sourcePosition.y);
    num("sourcePositionVariancex", sourcePositionVar.x);
    num("sourcePositionVariancey", sourcePositionVar.y);
    num("emitterType", emitterF);
    num("maxRadius", maxRadius);
    num("maxRadiusVariance", maxRadiusVar);
    num("minRadius", minRadius);
    num("rotatePerSecond", rotatePerSecond);
    num("rotatePerSecondVariance", rotatePerSecondVar);
    num("blendFuncSource", src);
    num("blendFuncDestination", dst);
    num("positionType", posTypeF);
    if (ok && dict.has("textureFileName")) {
        const PlistValue& t = dict.get("textureFileName");
        if (!t.isString()) {
            error = "key 'textureFileName' is not a string";
            ok = false;
        } else {
            texture = t.asString();
        }
    }
    // Fields read before the failure have already been overwritten, so after a false return the
    // configuration is a mixture; readParticleFile replaces it with the defaults.
    if (!ok) return false;

    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    // Every range is checked on the float, before anything is converted to an integer type.
    auto whole = [](float v, float lo, float hi) { return v >= lo && v <= hi && std::floor(v) == v; };
    // A pool of a million quads is no effect for a child's game; it is a broken file.
    if (!(maxP >= 0 && maxP <= 100000)) return fail("key 'maxParticles' is out of range");
    // A fraction is cut off here, not refused as for the keys below: 99.5 gives 99.
    maxParticles = int(maxP);
    if (!whole(emitterF, 0, 1)) return fail("key 'emitterType' must be 0 or 1");
    emitter = Emitter(int(emitterF));
    if (!whole(posTypeF, 0, 2)) return fail("key 'positionType' must be 0, 1 or 2");
    positionType = PositionType(int(posTypeF));
    // In OpenGL's numbering the factors accepted are 0, 1 and the run from SRC_COLOR (768) to
    // ONE_MINUS_DST_COLOR (775), so 2 to 767 lie in range and still have to be refused.
    auto blendOk = [&](float v) {
        if (!whole(v, 0, float(gl::ONE_MINUS_DST_COLOR))) return false;
        uint32_t u = uint32_t(v);
        return u == gl::ZERO || u == gl::ONE || u >= gl::SRC_COLOR;
    };
    if (!blendOk(src)) return fail("key 'blendFuncSource' is no blend factor");
    if (!blendOk(dst)) return fail("key 'blendFuncDestination' is no blend factor");
    blendSrc = uint32_t(src);
    blendDst = uint32_t(dst);
    return true;
}

// --- creation -------------------------------------------------------------------------------

namespace {

// Each file is read once: the configuration it gave, or its failure (already logged).
struct CachedFile {
    ParticleConfig config;
    bool loaded = false;
};
// Guards the map and version inside fileCache(); hold it for each call and for as long as the
// returned reference or an iterator is in use.
std::mutex cacheMutex;
// By file name, for the asset folders of one search-path version (another version starts over).
std::map<std::string, CachedFile>& fileCache() {
    static std::map<std::string, CachedFile> c;
    static uint64_t version = 0;
    // A changed version clears the map, since the same name may now lead to a different file. It
    // also drops remembered failures, so a file that was missing gets another try.
    if (uint64_t now = FileUtils::instance().searchPathsVersion(); now != version) {
        c.clear();
        version = now;
    }
    return c;
}

CachedFile readParticleFile(const std::string& plistFile) {
    CachedFile out;
    PropertyList plist = PropertyList::load(plistFile);
    if (plist.isValid()) {  // a failed load has logged its line
        std::string error;
        if (out.config.read(plist.root, error)) out.loaded = true;
        else logFormat("particles: %s: %s", plistFile.c_str(), error.c_str());
    }
    // read() may have filled some fields before it failed; the reset keeps half a configuration
    // out of the cache.
    if (!out.loaded) out.config = ParticleConfig();
    return out;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    CachedFile file;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        auto found = fileCache().find(plistFile);
        // The file is read with the lock held, so two threads asking for the same name read it
        // once and the second waits. A failed result is stored as well, which keeps its log line
        // from repeating.
        if (found == fileCache().end()) found = fileCache().emplace(plistFile, readParticleFile(plistFile)).first;
        // Copied under the lock, because clearCache or a new search-path version may erase the
        // entry afterwards.
        file = found->second;
    }
    auto* ps = new ParticleSystem();
    ps->init(file.config, plistFile, file.loaded);
    ps->autorelease();
    return ps;
}

// Systems already created hold their own copy of the configuration and are not affected.
void ParticleSystem::clearCache() {
    std::lock_guard<std::mutex> lock(cacheMutex);
    fileCache().clear();
}

// The configuration does not pass through read() and its checks. A negative maxParticles can
// therefore arrive here; init and advance treat it as zero.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
    auto* ps = new ParticleSystem();
    ps->init(config, name, true);
    ps->autorelease();
    return ps;
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::init(const ParticleConfig& config, const std::string& file, bool loaded) {
    config_ = config;
    file_ = file;
    loaded_ = loaded;
    // A system whose file failed starts inactive, and resetSystem refuses to start it, so it emits
    // nothing.
    active_ = loaded;
    random_.seed(nextSeed());
    // At most 4096 places are reserved up front; a larger pool grows as its particles are born.
    particles_.reserve(size_t(std::max(0, std::min(config_.maxParticles, 4096))));
    // The file's source position is where the system starts; the game usually places it anew.
    if (loaded) setPosition(config_.sourcePosition);
    scheduleUpdate();
}

float ParticleSystem::getEmissionRate() const {
    // Without a rate of its own, the system emits just enough to keep the pool full: 100 particles
    // living 2 seconds give 50 per second. A life of zero gives 0 instead of a division by zero.
    if (config_.emissionRate >= 0) return config_.emissionRate;
    return config_.life > 0 ? float(config_.maxParticles) / config_.life : 0;
}

// --- emission -------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    active_ = false;
    // Drops the fraction of a particle still owed. elapsed_ is left alone, as resetSystem clears
    // it before the next run.
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    if (!loaded_) return;
    active_ = true;
    // With the old time kept, a system with a finite duration would stop again at the next
    // advance.
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Gives the node's own zero point in the space where new particles are anchored. Free anchors them
// in the world and Relative in the parent, so they stay behind when the node moves; Grouped
// returns zero and they move with it.
Vec2 ParticleSystem::currentOrigin() const {
    switch (config_.positionType) {
        case ParticleConfig::PositionType::Free: return nodeToWorldTransform().apply({0, 0});
        case ParticleConfig::PositionType::Relative: return nodeToParentTransform().apply({0, 0});
        case ParticleConfig::PositionType::Grouped: break;
    }
    return {};
}

// Adds one particle, or none when its life comes out at zero. The order of the var() calls is part
// of the result: each takes the next random number, so moving one changes what a given seed
// produces.
void ParticleSystem::addParticle() {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(0.0f, c.life + var(c.lifeVar));
    // Every delta below is divided by life, so this must come first. With life 1 and variance 2, a
    // draw of -0.6 gives -0.2, which is clamped to 0 and dropped.
    if (p.life <= 0) return;
    p.pos = {var(c.sourcePositionVar.x), var(c.sourcePositionVar.y)};
    auto colorVar = [&](const Color4F& base, const Color4F& v) {
        return clampColor({base.r + var(v.r), base.g + var(v.g), base.b + var(v.b), base.a + var(v.a)});
    };
    p.color = colorVar(c.startColor, c.startColorVar);
    Color4F end = colorVar(c.endColor, c.endColorVar);
    // Changes are stored per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                    (end.a - p.color.a) / p.life};
    p.size = std::max(0.0f, c.startSize + var(c.startSizeVar));
    // A negative end size means the size stays as it began; deltaSize is then 0 and no random
    // number is drawn for it.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + var(c.endSizeVar));
    p.deltaSize = (endSize - p.size) / p.life;
    p.spin = c.startSpin + var(c.startSpinVar);
    p.deltaSpin = (c.endSpin + var(c.endSpinVar) - p.spin) / p.life;
    float a = degToRad(c.angle + var(c.angleVar));
    if (c.emitter == ParticleConfig::Emitter::Gravity) {
        float speed = c.speed + var(c.speedVar);
        // dir is a velocity, not a unit direction: angle 90 and speed 50 give about (0, 50).
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + var(c.radialAccelVar);
        p.tangentialAccel = c.tangentialAccel + var(c.tangentialAccelVar);
    } else {
        p.radius = c.maxRadius + var(c.maxRadiusVar);
        // The radius goes from its start to minRadius over the whole life: 100 to 20 in 4 seconds
        // is -20 per second.
        p.deltaRadius = (c.minRadius - p.radius) / p.life;
        p.angle = a;
        // Despite the field's name it holds radians per second, because advance adds it to an
        // angle in radians.
        p.degreesPerSecond = degToRad(c.rotatePerSecond + var(c.rotatePerSecondVar));
        p.pos += Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(float dt) {
    // Written as a negation so that NaN is turned away too, along with zero, negative and infinite
    // steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (active_) {
        float rate = getEmissionRate();
        size_t cap = size_t(std::max(0, config_.maxParticles));
        if (rate > 0 && particles_.size() < cap) {
            // The counter carries fractions between frames: at 50 per second a step of 0.03 adds
            // 1.5, so one particle is born and 0.5 is kept.
            emitCounter_ += dt * rate;
            Vec2 origin = currentOrigin();
            while (particles_.size() < cap && emitCounter_ >= 1) {
                size_t before = particles_.size();
                addParticle();
                // addParticle may have added nothing; back() would then be an older particle, or
                // there would be none at all.
                if (particles_.size() > before) particles_.back().origin = origin;
                // Counted even when no particle came of it, otherwise a life of zero would keep
                // this loop running for ever.
                emitCounter_ -= 1;
            }
            // While the pool is full, at most one birth stays owed. Without this a long frame
            // would leave a backlog that bursts out as soon as places come free.
            if (particles_.size() >= cap) emitCounter_ = std::min(emitCounter_, 1.0f);
        }
        elapsed_ += dt;
        // Checked after emission, so even a duration of 0 lets one step emit. A negative duration
        // never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    // Survivors are moved down over the dead in one pass and keep their order: if the second of
    // three dies, the third is copied to index 1 and the size becomes 2. Particles born in this
    // call are aged by dt as well.
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) continue;
        if (config_.emitter == ParticleConfig::Emitter::Gravity) {
            Vec2 radial = p.pos.normalized();
            // The radial direction turned a quarter counterclockwise: for a particle at (1, 0) a
            // positive value pushes towards +y.
            Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            Vec2 accel = radial * p.radialAccel + tangential + config_.gravity;
            // Velocity changes before position, so the move already uses this step's acceleration;
            // swapping the two lines would alter every path.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Position is computed afresh from angle and radius, so gravity and the two
            // accelerations have no part in this mode.
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color = clampColor({p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                              p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt});
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        if (alive != i) particles_[alive] = p;
        ++alive;
    }
    particles_.resize(alive);
}

void ParticleSystem::update(float dt) {
    advance(dt);
    // A stopped system waits here until its last particle has died. As advance runs first, it
    // leaves its parent in the same update.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

// --- drawing --------------------------------------------------------------------------------

Vec2 ParticleSystem::getParticlePosition(size_t i) const {
    // An index past the live particles gives the zero point, which can't be told apart from a real
    // position there.
    if (i >= particles_.size()) return {};
    const Particle& p = particles_[i];
    switch (config_.positionType) {
        case ParticleConfig::PositionType::Free: return worldToNodeTransform().apply(p.origin) + p.pos;
        case ParticleConfig::PositionType::Relative: return nodeToParentTransform().inverted().apply(p.origin) + p.pos;
        case ParticleConfig::PositionType::Grouped: break;
    }
    return p.pos;
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world) {
    if (particles_.empty()) return;
    // Held while the system lives, so the cache keeps the picture across scene changes.
    if (!config_.texture.empty() && (!texture_ || texture_->name() != config_.texture))
        texture_ = Director::instance().getTextureCache().addImage(config_.texture);
    // An empty name draws with a null texture. A named picture that could not be had draws
    // nothing, and since texture_ is still empty the next draw asks for it again.
    std::shared_ptr<Texture> texture = config_.texture.empty() ? nullptr : texture_;
    if (!config_.texture.empty() && !texture) return;  // the cache has logged the missing picture
    // Where the birth origins are now, seen from this node.
    Affine toNode;
    // Inverted once per draw, not once per particle. The Relative case uses the node's parent
    // transform because its origins are stored in the parent's space.
    if (config_.positionType == ParticleConfig::PositionType::Free) toNode = world.inverted();
    else if (config_.positionType == ParticleConfig::PositionType::Relative) toNode = nodeToParentTransform().inverted();

    float nodeAlpha = getDisplayedOpacity() / 255.0f;
    const Color3B& nc = getDisplayedColor();
    // Clearing keeps the memory, so later draws reuse the buffer.
    quads_.clear();
    for (const Particle& p : particles_) {
        Vec2 c = p.pos;
        if (config_.positionType != ParticleConfig::PositionType::Grouped) c += toNode.apply(p.origin);
        float h = p.size * 0.5f;
        // Spin is clockwise, like node rotation.
        float rad = -degToRad(p.spin), cs = std::cos(rad), sn = std::sin(rad);
        // Turns the corner about the particle's centre in node space, then takes it to the world,
        // so the node's own scale and rotation apply to the quad too.
        auto corner = [&](float x, float y) { return world.apply({c.x + x * cs - y * sn, c.y + x * sn + y * cs}); };
        // Particle alpha 0.5 under node opacity 128 gives about 0.25; full red on a white node is
        // then stored as 64, the same as alpha.
        float a = p.color.a * nodeAlpha;
        Vertex v;
        // Textures hold premultiplied colour, so the vertex colour is premultiplied too.
        v.r = toByte(p.color.r * nc.r / 255.0f * a);
        v.g = toByte(p.color.g * nc.g / 255.0f * a);
        v.b = toByte(p.color.b * nc.b / 255.0f * a);
        v.a = toByte(a);
        Quad q;
        q.bl = v; q.br = v; q.tl = v; q.tr = v;
        Vec2 bl = corner(-h, -h), br = corner(h, -h), tl = corner(-h, h), tr = corner(h, h);
        // The v coordinate runs downwards, 0 at the top corners and 1 at the bottom ones.
        q.bl.x = bl.x; q.bl.y = bl.y; q.bl.u = 0; q.bl.v = 1;
        q.br.x = br.x; q.br.y = br.y; q.br.u = 1; q.br.v = 1;
        q.tl.x = tl.x; q.tl.y = tl.y; q.tl.u = 0; q.tl.v = 0;
        q.tr.x = tr.x; q.tr.y = tr.y; q.tr.u = 1; q.tr.v = 0;
        quads_.push_back(q);
    }
    // Files name blend factors for straight alpha; with premultiplied colour SRC_ALPHA becomes ONE.
    BlendFunc blend{config_.blendSrc == gl::SRC_ALPHA ? gl::ONE : config_.blendSrc, config_.blendDst};
    // The swapped factor lives only in the local `blend`; config_ is untouched, so getBlendFunc
    // still returns what was set.
    renderer.drawQuads(texture.get(), quads_.data(), quads_.size(), blend);
}

}  // namespace engine
