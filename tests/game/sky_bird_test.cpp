// The sky and bird layers on their own scene, through the in-process driver: the clouds' paths,
// the birds' flights and fly sound, taps on birds, and the sky drawn on the offscreen renderer.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BirdLayer.h"
#include "SkyLayer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "game_fixture.h"

namespace {

using engine::Vec2;

class SkyAndBirds : public gametest::GameFixture {
protected:
    // A scene holding the sky with the birds over it, as the tractor places them.
    void openSky() {
        auto* s = engine::Scene::create();
        sky = SkyLayer::create();
        birds = BirdLayer::create();
        s->addChild(sky);
        s->addChild(birds, 100);
        engine::Director::instance().replaceScene(s);
        frames(1);
        clearTrace();
    }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    int feathers() const {
        return int(findAll([](engine::Node* n) {
                       auto* p = dynamic_cast<engine::ParticleSystem*>(n);
                       return p && p->getFileName() == "bird_hit.plist";
                   }).size());
    }
    // Runs frames until bird n's menu is well inside the window, moving right (or left for bird 5).
    Vec2 waitForBirdOnScreen(int n) {
        for (int i = 0; i < 60 * 30; ++i) {
            Vec2 p = birds->birdMenu(n)->getPosition();
            if (p.x > 250 && p.x < 750) return p;
            frames(1);
        }
        ADD_FAILURE() << "bird " << n << " never crossed";
        return {};
    }

    SkyLayer* sky = nullptr;
    BirdLayer* birds = nullptr;
};

TEST_F(SkyAndBirds, CloudsWaitAtTheOriginThenRepeatOneFixedPath) {
    openSky();
    ASSERT_NE(sky->sunCharacter(), nullptr);
    EXPECT_EQ(sky->sunCharacter()->getPosition(), Vec2(773, 624));
    EXPECT_FLOAT_EQ(sky->sunCharacter()->getTimeScale(), 1.2f);
    EXPECT_EQ(sky->sunCharacter()->getCurrentAnimationName(0), "idle");
    for (int i = 0; i < SkyLayer::kClouds; ++i) EXPECT_EQ(sky->cloud(i)->getPosition(), Vec2(0, 0)) << i;

    // Every pass starts with a jump back to the left edge; two passes of a cloud start alike.
    struct Pass {
        int starts = 0;
        Vec2 first, second;
        float lastX = 0;
    };
    std::vector<Pass> passes(SkyLayer::kClouds);
    const float frame = 1.0f / 60;
    for (int f = 0; f < 60 * 64; ++f) {
        frames(1);
        for (int i = 0; i < SkyLayer::kClouds; ++i) {
            Vec2 p = sky->cloud(i)->getPosition();
            Pass& ps = passes[i];
            if (p.x < ps.lastX - 100 || (ps.starts == 0 && p != Vec2(0, 0))) {
                if (ps.starts == 0) ps.first = p;
                if (ps.starts == 1) ps.second = p;
                ++ps.starts;
                EXPECT_LT(p.x, -190) << i;
                EXPECT_GE(p.y, 549) << i;
                EXPECT_LE(p.y, 751) << i;
            }
            ps.lastX = p.x;
        }
        if (f == int(10.5f / frame)) {
            for (int i = 0; i < SkyLayer::kClouds; ++i) EXPECT_GE(passes[i].starts, 1) << "cloud " << i << " still waits";
        }
    }
    for (int i = 0; i < SkyLayer::kClouds; ++i) {
        ASSERT_GE(passes[i].starts, 2) << i;
        EXPECT_NEAR(passes[i].second.x, passes[i].first.x, 3) << i;
        EXPECT_NEAR(passes[i].second.y, passes[i].first.y, 1) << i;
    }
}

TEST_F(SkyAndBirds, TheFlySoundPlaysOnceWhenTheFirstBirdHasCrossed) {
    openSky();
    // Birds 3 and 4 stay outside the left edge; bird 5's first move goes further out.
    for (int n : {3, 4}) EXPECT_EQ(birds->birdMenu(n)->getPosition(), Vec2(-200, 500));
    EXPECT_TRUE(birds->birdSprite(1)->isFlippedX());
    EXPECT_TRUE(birds->birdSprite(2)->isFlippedX());
    EXPECT_FALSE(birds->birdSprite(5)->isFlippedX());
    wait(5.2);
    EXPECT_EQ(count("Bird sound when fly.mp3"), 0) << "bird 1 crosses in 5 s or more";
    EXPECT_LT(birds->birdMenu(5)->getPosition().x, -200);
    wait(5.2);
    EXPECT_EQ(count("Bird sound when fly.mp3"), 1);
    float fiveMin = 1e9f, fiveMax = -1e9f;
    for (int i = 0; i < 40 * 10; ++i) {
        wait(0.1);
        float x = birds->birdMenu(5)->getPosition().x;
        fiveMin = std::min(fiveMin, x), fiveMax = std::max(fiveMax, x);
        for (int n : {3, 4}) ASSERT_EQ(birds->birdMenu(n)->getPosition(), Vec2(-200, 500));
    }
    EXPECT_EQ(count("Bird sound when fly.mp3"), 1);
    EXPECT_LT(fiveMin, 0) << "bird 5 crosses right to left";
    EXPECT_GT(fiveMax, 1000);
}

TEST_F(SkyAndBirds, ATapMakesTheBirdHopAndChirpAndTapsWithinASecondAreIgnored) {
    openSky();
    Vec2 p = waitForBirdOnScreen(1);
    Vec2 c = centre(birds->birdItem(1));
    tap(c.x, c.y);
    EXPECT_EQ(count("Bird.mp3"), 1);
    EXPECT_EQ(feathers(), 1);
    EXPECT_TRUE(birds->isTapLocked());
    float top = p.y;
    for (int i = 0; i < 18; ++i) {
        frames(1);
        top = std::max(top, birds->birdMenu(1)->getPosition().y);
    }
    EXPECT_GT(top, p.y + 30) << "the bird hops";
    EXPECT_GT(birds->birdMenu(1)->getPosition().x, p.x) << "and keeps flying";

    // A second tap inside the second, on the same or another bird: nothing.
    c = centre(birds->birdItem(1));
    tap(c.x, c.y);
    Vec2 two = waitForBirdOnScreen(2);
    if (birds->isTapLocked()) {
        c = centre(birds->birdItem(2));
        tap(c.x, c.y);
        EXPECT_NEAR(birds->birdMenu(2)->getPosition().y, two.y, 10);
    }
    EXPECT_EQ(count("Bird.mp3"), 1);
    EXPECT_EQ(feathers(), 1);

    // After the second a tap is heard again; the hop leaves the crossing to end at the right edge.
    wait(1.0);
    EXPECT_FALSE(birds->isTapLocked());
    waitForBirdOnScreen(1);
    c = centre(birds->birdItem(1));
    tap(c.x, c.y);
    EXPECT_EQ(count("Bird.mp3"), 2);
    float furthest = 0;
    for (int i = 0; i < 60 * 12 && birds->birdMenu(1)->getPosition().x > 0; ++i) {
        furthest = std::max(furthest, birds->birdMenu(1)->getPosition().x);
        frames(1);
    }
    EXPECT_NEAR(furthest, 1300, 1);
}

class SkyPicture : public SkyAndBirds {
protected:
    SkyPicture() { render = true; }
};

TEST_F(SkyPicture, TheSkyIsBlueAndTheSunShinesWhereItStands) {
    openSky();
    wait(0.1);
    std::string path = writable + "/sky.png";
    ASSERT_TRUE(session->screenshot(path));
    engine::Image shot = engine::Image::load(path);
    ASSERT_TRUE(shot.isValid());
    auto rgb = [&](float x, float y) {
        uint32_t px = shot.pixel(int(x), shot.height() - 1 - int(y));
        return std::array<int, 3>{int(px >> 24), int((px >> 16) & 255), int((px >> 8) & 255)};
    };
    auto blue = rgb(300, 650);
    EXPECT_GT(blue[2], blue[0] + 40) << "sky";
    auto sun = rgb(773, 624);
    EXPECT_GT(sun[0], 200) << "sun";
    EXPECT_GT(sun[1], 150) << "sun";
    EXPECT_LT(sun[2], 140) << "sun";
    if (std::getenv("PF_KEEP_SHOTS"))
        std::filesystem::copy_file(path, std::string(std::getenv("PF_KEEP_SHOTS")) + "/sky.png", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
