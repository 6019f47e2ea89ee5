// Particle systems in a running scene with virtual time: counts of a burst and of an endless
// system, stop and restart, the three position types under a moving parent, broken files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/particles/ParticleSystem.h"
#include "support/log_capture.h"
#include "support/test_data.h"

using namespace engine;

namespace {

constexpr float kStep = 0.125f;

class ParticlesTest : public enginetest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        useTestData("particles");
        ParticleSystem::clearCache();
    }
    ParticleSystem* add(const std::string& file, Node* parent = nullptr) {
        auto* ps = ParticleSystem::create(file);
        (parent ? parent : scene)->addChild(ps);
        Director::instance().mainLoop(0);  // settles: the update hook runs from the next frame
        return ps;
    }
    void run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) Director::instance().mainLoop(kStep);
    }
    LogCapture log;
    std::vector<std::string>& logs = log.lines;
};

TEST_F(ParticlesTest, BurstEmitsOnceAndFinishesInPlace) {
    auto* ps = add("burst.plist");
    EXPECT_STREQ(ps->typeName(), "ParticleSystem");
    EXPECT_EQ(ps->getFileName(), "burst.plist");
    EXPECT_TRUE(ps->isActive());
    run(kStep);
    EXPECT_EQ(ps->getParticleCount(), 50u);  // capped by maxParticles
    EXPECT_FALSE(ps->isActive());            // its 0.1 s are over
    run(0.25f);
    EXPECT_EQ(ps->getParticleCount(), 50u);
    run(0.125f);                              // 0.5 s of life are up
    EXPECT_EQ(ps->getParticleCount(), 0u);
    run(1);
    EXPECT_EQ(ps->getParent(), scene);        // a finished system stays, empty

    auto* removing = add("burst.plist");
    removing->setAutoRemoveOnFinish(true);
    RefPtr<ParticleSystem> keep(removing);
    run(0.625f);
    EXPECT_EQ(removing->getParent(), nullptr);
}

TEST_F(ParticlesTest, EndlessSystemEmitsAtItsRateUpToItsCap) {
    auto* ps = add("endless.plist");
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50);  // maxParticles / particleLifespan
    struct Case {
        float until;
        size_t count;
        double slack;
    };
    // 50 a second, each living 2 s: about 100 alive from 2 s on (a frame's births age a whole
    // frame at once, so the steady count sits a frame's worth below).
    const Case cases[] = {{0.5f, 25, 1}, {1.0f, 50, 1}, {1.875f, 93, 1}, {4.0f, 97, 4}, {10.0f, 97, 4}};
    float t = 0;
    for (const Case& c : cases) {
        run(c.until - t);
        t = c.until;
        EXPECT_NEAR(double(ps->getParticleCount()), double(c.count), c.slack) << "at " << c.until;
        EXPECT_LE(ps->getParticleCount(), 100u);
        EXPECT_TRUE(ps->isActive());
    }
}

TEST_F(ParticlesTest, StopLetsParticlesRunOutAndResetStartsAfresh) {
    auto* ps = add("endless.plist");
    run(1);
    size_t live = ps->getParticleCount();
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    run(0.5f);
    EXPECT_EQ(ps->getParticleCount(), live);  // none born, none old enough to die yet
    run(1.5f);
    EXPECT_EQ(ps->getParticleCount(), 0u);

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    run(0.5f);
    EXPECT_NEAR(double(ps->getParticleCount()), 25.0, 1.0);
    ps->resetSystem();  // particles alive now vanish
    EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, PositionTypesUnderAMovingParent) {
    struct Case {
        ParticleConfig::PositionType type;
        const char* name;
        Vec2 worldAfterMoves;
    };
    // Born at parent (100, 100) + system (10, 0); then the parent moves by (50, 0) and the system by (0, 20).
    const Case cases[] = {
        {ParticleConfig::PositionType::Free, "free: stays where it was born", {110, 100}},
        {ParticleConfig::PositionType::Relative, "relative: follows the parent only", {160, 100}},
        {ParticleConfig::PositionType::Grouped, "grouped: follows the system", {160, 120}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setPosition(100, 100);
        scene->addChild(parent);
        auto* ps = add("still.plist", parent);
        EXPECT_EQ(ps->getPosition(), Vec2(300, 200));  // the file's source position
        ps->setPosition(10, 0);
        ps->setPositionType(c.type);
        run(kStep);
        ASSERT_EQ(ps->getParticleCount(), 1u);
        parent->setPosition(150, 100);
        ps->setPosition(10, 20);
        run(kStep);
        Vec2 w = ps->convertToWorldSpace(ps->getParticlePosition(0));
        EXPECT_NEAR(w.x, c.worldAfterMoves.x, 1e-3) << c.name;
        EXPECT_NEAR(w.y, c.worldAfterMoves.y, 1e-3) << c.name;
        parent->removeFromParent();
    }
}

TEST_F(ParticlesTest, AllParticlesGoInOneDrawCall) {
    add("endless.plist")->setPosition(100, 100);
    run(3);
    EXPECT_EQ(Director::instance().getRenderer().stats().drawCalls, 1u);
    EXPECT_GE(Director::instance().getRenderer().stats().quads, 90u);
}

TEST_F(ParticlesTest, BrokenFilesLogOnceAndEmitNothing) {
    struct Case {
        const char* file;
        const char* mentions;
    };
    const Case cases[] = {{"nothere.plist", "nothere.plist"},
                          {"broken.plist", "broken.plist"},
                          {"badvalue.plist", "maxParticles"},
                          {"badtype.plist", "emitterType"}};
    for (const Case& c : cases) {
        logs.clear();
        auto* ps = add(c.file);
        EXPECT_FALSE(ps->isValid()) << c.file;
        ASSERT_EQ(logs.size(), 1u) << c.file;
        EXPECT_NE(logs[0].find(c.file), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find(c.mentions), std::string::npos) << logs[0];
        run(1);
        ps->resetSystem();
        run(1);
        EXPECT_EQ(ps->getParticleCount(), 0u) << c.file;
        EXPECT_EQ(logs.size(), 1u) << c.file;
        ps->removeFromParent();
        // Every later system of the same file takes the kept result, failure included.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(add(c.file)->isValid());
        EXPECT_EQ(logs.size(), 1u) << c.file << " is read once";
    }
}

TEST_F(ParticlesTest, RangesAreCheckedBeforeAnyConversion) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Out of range for the integer each becomes; a negative blend factor was cast before its check.
    const Case cases[] = {{"blendFuncSource", "-1"},        {"blendFuncDestination", "-770"},
                          {"blendFuncSource", "770.5"},     {"blendFuncDestination", "4000000"},
                          {"emitterType", "-0.5"},          {"emitterType", "0.5"},
                          {"positionType", "-3"},           {"maxParticles", "-1e6"},
                          {"maxParticles", "1e300"},        {"positionType", "2.5"}};
    for (const Case& c : cases) {
        auto plist = PropertyList::parse(std::string("<plist><dict><key>") + c.key + "</key><real>" + c.value +
                                             "</real></dict></plist>",
                                         "case.plist");
        ASSERT_TRUE(plist.isValid()) << c.key << " " << c.value;
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(config.read(plist.root, error)) << c.key << " " << c.value;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
    }
    auto good = PropertyList::parse(
        "<plist><dict><key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key>"
        "<integer>771</integer></dict></plist>",
        "good.plist");
    ParticleConfig config;
    std::string error;
    ASSERT_TRUE(config.read(good.root, error)) << error;
    EXPECT_EQ(config.blendSrc, 1u);
    EXPECT_EQ(config.blendDst, 771u);
}

}  // namespace
