// Frame animation on a sprite: frames in turn at their delay, the sprite's own image back at the
// end (or the last frame kept), loops and endless loops, and what it does with bad input.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class ActionAnimateTest : public enginetest::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        // Pictures of different sizes, so the sprite's size tells which one it shows.
        auto& cache = Director::instance().getTextureCache();
        cache.addImage(Image(8, 8), "eye_0.png");
        for (int i = 1; i <= 3; ++i) cache.addImage(Image(10 * i, 10 * i), "eye_" + std::to_string(i) + ".png");
        sprite = Sprite::create("eye_0.png");
        scene->addChild(sprite);
    }
    std::string shown() const { return sprite->getImageFile(); }

    Sprite* sprite = nullptr;
    const std::vector<std::string> frames{"eye_1.png", "eye_2.png", "eye_3.png"};
};

TEST_F(ActionAnimateTest, ShowsEachFrameForItsDelayThenGivesTheOwnImageBack) {
    sprite->runAction(Animate::create(frames, 0.1f));
    startFrame();
    EXPECT_EQ(shown(), "eye_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    const char* expected[] = {"eye_1.png", "eye_2.png", "eye_2.png", "eye_3.png", "eye_3.png"};
    for (const char* file : expected) {
        step(0.05f);
        EXPECT_EQ(shown(), file);
    }
    step(0.05f);
    EXPECT_EQ(running(sprite), 0u);
    EXPECT_EQ(shown(), "eye_0.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
}

TEST_F(ActionAnimateTest, WithoutRestoreTheLastFrameStays) {
    sprite->runAction(Animate::create(frames, 0.1f, false));
    startFrame();
    run(0.3, 0.1f);
    EXPECT_EQ(running(sprite), 0u);
    EXPECT_EQ(shown(), "eye_3.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
}

TEST_F(ActionAnimateTest, LoopsAndEndlessLoops) {
    sprite->runAction(Animate::create(frames, 0.1f, true, 2));
    startFrame();
    run(0.35, 0.05f);
    EXPECT_EQ(shown(), "eye_1.png");   // second loop, first frame
    run(0.25, 0.05f);
    EXPECT_EQ(running(sprite), 0u);
    EXPECT_EQ(shown(), "eye_0.png");

    // The clock: wait, move, then tick without end; stopping gives the own image back.
    sprite->runAction(Sequence::create(DelayTime::create(1), MoveBy::create(0.5f, {500, 0}),
                                       Animate::create(frames, 0.2f, true, -1)));
    startFrame();
    run(1.5);
    EXPECT_EQ(shown(), "eye_1.png");
    run(60.2);
    EXPECT_EQ(shown(), "eye_2.png");
    EXPECT_EQ(running(sprite), 1u);
    sprite->stopAllActions();
    EXPECT_EQ(shown(), "eye_0.png");

    // Repeated for ever from outside, each run gives the image back and the next shows frame one.
    sprite->runAction(RepeatForever::create(Animate::create(frames, 0.1f)));
    startFrame();
    run(0.3, 0.1f);
    EXPECT_EQ(shown(), "eye_1.png");
    run(0.2, 0.1f);
    EXPECT_EQ(shown(), "eye_3.png");
}

TEST_F(ActionAnimateTest, BadInputShowsNothingAndNeverCrashes) {
    size_t before = logCount();
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Animate::create(frames, 0.1f));              // not a sprite
    sprite->runAction(Animate::create({}, 0.1f));                 // no frames
    sprite->runAction(Animate::create(frames, 0));                // no delay
    EXPECT_EQ(logCount() - before, 3u);
    startFrame();
    EXPECT_EQ(shown(), "eye_0.png");
    run(0.5);
    EXPECT_EQ(running(sprite) + running(plain), 0u);
    // A missing picture logs its name once and shows nothing; the animation carries on.
    sprite->runAction(Animate::create({"eye_1.png", "no_such_eye.png", "eye_3.png"}, 0.1f, false));
    startFrame();
    run(0.3, 0.1f);
    EXPECT_EQ(shown(), "eye_3.png");
    // The reverse runs the frames backwards.
    RefPtr<Animate> back(Animate::create(frames, 0.1f)->reverse());
    EXPECT_EQ(back->getFrames().front(), "eye_3.png");
}

}  // namespace
