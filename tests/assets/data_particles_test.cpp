// The particle files as the engine reads them: each parses, holds every key of the format with
// a value of the right kind, names a texture that exists, and bursts end while steady effects
// run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::PlistValue;
using engine::PropertyList;

// Swaps the engine's shared search paths for the asset folder and puts the old ones back on
// destruction, so the tests can load files by bare name. The restore also happens when an ASSERT
// leaves a test early. It must be a named local variable: an unnamed temporary would be destroyed
// at the end of its statement and undo the change before anything is loaded.
struct AssetSearchPath {
    // This initializer runs before the constructor body, so the copy holds the paths as they were
    // before the swap.
    std::vector<std::string> saved = engine::FileUtils::instance().searchPaths();
    AssetSearchPath() { engine::FileUtils::instance().setSearchPaths({PF_ASSETS_DIR}); }
    ~AssetSearchPath() { engine::FileUtils::instance().setSearchPaths(saved); }
};

// Returns the listed .plist names in file order, leaving out the string table, which is a property
// list but no particle effect. If the list cannot be opened the result is empty, and the count
// check against kKinds then fails.
std::vector<std::string> listedParticleFiles() {
    std::ifstream in(PF_SOURCE_DIR "/tests/assets/asset-names.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.ends_with(".plist") && line != "MultiLanguage.plist") out.push_back(line);
    return out;
}

// Keys that must be present as numbers in each effect. The one text key, textureFileName, is
// checked separately because it needs a string.
const char* const kNumberKeys[] = {
    "maxParticles", "duration", "emissionRate", "particleLifespan", "particleLifespanVariance", "angle",
    "angleVariance", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance",
    "tangentialAcceleration", "tangentialAccelVariance", "startParticleSize", "startParticleSizeVariance",
    "finishParticleSize", "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd",
    "rotationEndVariance", "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "startColorVarianceRed", "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha",
    "finishColorRed", "finishColorGreen", "finishColorBlue", "finishColorAlpha", "finishColorVarianceRed",
    "finishColorVarianceGreen", "finishColorVarianceBlue", "finishColorVarianceAlpha", "sourcePositionx",
    "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey", "emitterType", "maxRadius",
    "maxRadiusVariance", "minRadius", "rotatePerSecond", "rotatePerSecondVariance", "blendFuncSource",
    "blendFuncDestination", "positionType",
};

// Bursts are made at an event and never removed, so they must stop emitting; the rest are
// started and stopped by their screens and emit for as long as they run.
enum class Kind { Burst, Steady };
// The role decides which rules an effect is held to, both for the values in its file and for its
// simulated run. The names must match the listed ones exactly, including case and spaces.
const std::map<std::string, Kind> kKinds = {
    {"eventPartical1.plist", Kind::Burst},        {"PhaseCompleteParticle.plist", Kind::Burst},
    {"ToolCompleteParticle.plist", Kind::Burst},  {"star_particle.plist", Kind::Burst},
    {"SOAP_PARTICLE.plist", Kind::Burst},         {"HairParticle.plist", Kind::Burst},
    {"food_particle_left1.plist", Kind::Burst},   {"Harvest_Crop_Partical.plist", Kind::Burst},
    {"bird_hit.plist", Kind::Burst},              {"Rain_Particale.plist", Kind::Steady},
    {"SkyParticle.plist", Kind::Steady},          {"sparklesBackgroundAlways (2).plist", Kind::Steady},
    {"WaterShowerParticle.plist", Kind::Steady},  {"Pumping.plist", Kind::Steady},
    {"Pumping_iphone.plist", Kind::Steady},       {"TractorParticle.plist", Kind::Steady},
};

TEST(ParticleFiles, EveryListedEffectHasAKnownRole) {
    auto files = listedParticleFiles();
    // The two checks cover opposite directions: the loop finds a listed file without a role, while
    // the count also notices a role whose file has left the list.
    EXPECT_EQ(files.size(), kKinds.size());
    for (auto& f : files) EXPECT_TRUE(kKinds.count(f)) << f << " is new: say whether it is a burst or steady";
}

TEST(ParticleFiles, EachParsesWithEveryKeyOfTheFormat) {
    AssetSearchPath paths;
    for (const std::string& file : listedParticleFiles()) {
        SCOPED_TRACE(file);
        PropertyList p = PropertyList::load(file);
        // An ASSERT ends the whole test, so files after a broken one are not looked at; the EXPECT
        // checks below carry on and report each bad key of a file.
        ASSERT_TRUE(p.isValid()) << p.error;
        ASSERT_TRUE(p.root.isDict());
        for (const char* key : kNumberKeys) {
            EXPECT_TRUE(p.root.get(key).isNumber()) << key << " missing or not a number";
        }
        const PlistValue& texture = p.root.get("textureFileName");
        ASSERT_TRUE(texture.isString());
        EXPECT_TRUE(texture.asString().ends_with(".png")) << texture.asString();

        const PlistValue& r = p.root;
        EXPECT_GE(r.get("maxParticles").asInt(), 1);
        // The variance can shorten a life as well as lengthen it: a lifespan of 1 with a variance
        // of 1.2 would reach down to -0.2.
        EXPECT_GT(r.get("particleLifespan").asFloat(), r.get("particleLifespanVariance").asFloat())
            << "some particles would be born dead";
        EXPECT_GT(r.get("startParticleSize").asFloat(), 0);
        for (const char* blend : {"blendFuncSource", "blendFuncDestination"}) {
            int b = r.get(blend).asInt();
            EXPECT_TRUE(b == 1 || b == 770 || b == 771) << blend << " " << b;
        }
        for (const char* part : {"Red", "Green", "Blue", "Alpha"}) {
            for (const char* when : {"startColor", "finishColor"}) {
                // Joins the two parts into a key, such as "startColor" + "Red" = "startColorRed".
                // Channels are fractions from 0 to 1, so a byte-style value like 255 fails.
                float v = r.get(std::string(when) + part).asFloat();
                EXPECT_TRUE(v >= 0 && v <= 1) << when << part << " " << v;
            }
        }
        EXPECT_GE(r.get("startColorAlpha").asFloat(), 0.3f) << "born nearly invisible";
        int emitter = r.get("emitterType").asInt(), position = r.get("positionType").asInt();
        EXPECT_TRUE(emitter == 0 || emitter == 1);
        EXPECT_TRUE(position >= 0 && position <= 2);
    }
}

TEST(ParticleFiles, EachNamesAGeneratedTexture) {
    AssetSearchPath paths;
    // Missing textures are gathered first so that one failure lists them all. Each entry includes
    // the effect's name, so a texture missing from two effects appears twice.
    std::set<std::string> missing;
    for (const std::string& file : listedParticleFiles()) {
        PropertyList p = PropertyList::load(file);
        ASSERT_TRUE(p.isValid()) << p.error;
        std::string texture = p.root.get("textureFileName").asString();
        if (!std::filesystem::exists(std::string(PF_ASSETS_DIR) + "/" + texture)) missing.insert(texture + " (" + file + ")");
    }
    // The lambda that builds the list is part of the failure message and runs only when the check
    // fails.
    EXPECT_TRUE(missing.empty()) << "particle textures missing from " << PF_ASSETS_DIR << ":\n" << [&] {
        std::string s;
        for (auto& m : missing) s += "  " + m + "\n";
        return s;
    }();
}

TEST(ParticleFiles, BurstsEndAndSteadyEffectsRunOn) {
    AssetSearchPath paths;
    for (auto& [file, kind] : kKinds) {
        SCOPED_TRACE(file);
        PropertyList p = PropertyList::load(file);
        ASSERT_TRUE(p.isValid()) << p.error;
        float duration = p.root.get("duration").asFloat();
        float rate = p.root.get("emissionRate").asFloat();
        if (kind == Kind::Burst) {
            EXPECT_GT(duration, 0) << "a burst that never ends piles up particles for the whole screen";
            EXPECT_LE(duration, 2.0f);
            // Rate times duration is the number of particles the burst can emit: 6 per second for
            // 0.5 seconds gives 3, the smallest number accepted.
            EXPECT_GE(rate * duration, 3.0f) << "too few particles to be seen";
        } else {
            // Exactly -1 is required here; a large positive duration would not pass as endless.
            EXPECT_EQ(duration, -1) << "a steady effect must not run dry";
            // The emitter must keep up: enough room for all particles alive at once.
            float alive = rate * p.root.get("particleLifespan").asFloat();
            // In a steady state, rate times lifespan particles are alive. With 50 per second
            // living 2 seconds that is 100, so maxParticles must be at least 80, as the check
            // allows a quarter above the cap.
            EXPECT_LE(alive, 1.25f * p.root.get("maxParticles").asFloat()) << "the effect would flicker at its cap";
        }
    }
}

}  // namespace

namespace {

// How far from its emitter each effect reaches in its first seconds (design pixels): the small
// bursts stay round the spot that was tapped, the celebration fills the screen, the rain and the
// sky sparkles span its width.
struct Reach {
    const char* file;
    // Inclusive bounds on the greatest distance that any particle reaches during the sampled three
    // seconds.
    float least, most;
};
// An effect is simulated only if it has a row here, and its name must also be in kKinds, which
// supplies its role.
const Reach kReach[] = {
    {"eventPartical1.plist", 60, 300},         {"ToolCompleteParticle.plist", 60, 350},
    {"PhaseCompleteParticle.plist", 350, 2000}, {"star_particle.plist", 60, 350},
    {"SOAP_PARTICLE.plist", 5, 80},            {"HairParticle.plist", 10, 200},
    {"food_particle_left1.plist", 20, 300},    {"Harvest_Crop_Partical.plist", 20, 250},
    {"bird_hit.plist", 40, 300},               {"Rain_Particale.plist", 450, 1500},
    {"SkyParticle.plist", 400, 900},           {"sparklesBackgroundAlways (2).plist", 20, 150},
    {"WaterShowerParticle.plist", 80, 400},    {"Pumping.plist", 30, 200},
    {"Pumping_iphone.plist", 20, 150},         {"TractorParticle.plist", 30, 200},
};

// Steps each effect at 60 frames per second without drawing, recording the peak particle count and
// the farthest particle, then checks whether it has stopped or is still running according to its
// role.
TEST(ParticleFiles, TheEngineRunsEachEffectAsItsRoleNeeds) {
    AssetSearchPath paths;
    for (const Reach& r : kReach) {
        SCOPED_TRACE(r.file);
        ASSERT_TRUE(kKinds.count(r.file));
        engine::RefPtr<engine::ParticleSystem> ps = engine::ParticleSystem::create(r.file);
        ASSERT_TRUE(ps->isValid());
        // A fixed seed makes the random spread repeatable, so an effect close to one of its bounds
        // does not pass on one run and fail on the next.
        ps->setRandomSeed(7);
        const float dt = 1.0f / 60;
        float reach = 0;
        size_t most = 0;
        // 180 steps of 1/60 second make three seconds, longer than the two seconds a burst may
        // last, so its whole emission is sampled.
        for (int frame = 0; frame < 3 * 60; ++frame) {
            ps->advance(dt);
            most = std::max(most, ps->getParticleCount());
            for (size_t i = 0; i < ps->getParticleCount(); ++i) {
                engine::Vec2 p = ps->getParticlePosition(i);
                // Distance is measured from (0, 0) and kept as a maximum over all frames, so a
                // particle that has since died still counts.
                reach = std::max(reach, std::sqrt(p.x * p.x + p.y * p.y));
            }
        }
        EXPECT_GE(most, 3u) << "hardly anything to see";
        EXPECT_LE(most, size_t(ps->getTotalParticles()));
        EXPECT_GE(reach, r.least);
        EXPECT_LE(reach, r.most);
        if (kKinds.at(r.file) == Kind::Burst) {
            // Three more seconds bring the total to six. A burst stops emitting after two at most,
            // which leaves its last particles about four seconds to die.
            for (int frame = 0; frame < 3 * 60; ++frame) ps->advance(dt);
            EXPECT_FALSE(ps->isActive()) << "a burst must stop by itself";
            EXPECT_EQ(ps->getParticleCount(), 0u) << "a finished burst leaves nothing behind";
        } else {
            EXPECT_TRUE(ps->isActive());
            // Being active is not enough: after three seconds a steady effect must still have
            // living particles.
            EXPECT_GT(ps->getParticleCount(), 0u);
        }
    }
    // Drained once after the loop, when each effect's RefPtr has already gone out of scope.
    engine::ReleasePool::instance().drain();
}

}  // namespace
