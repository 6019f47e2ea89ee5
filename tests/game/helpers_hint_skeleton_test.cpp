// The hint hand and the sprite that rides on a skeleton's bone, in a running scene.

#include <algorithm>

#include "HintAnimation.h"
#include "SkeletonSprite.h"
#include "helpers_fixture.h"

namespace {

// Checks two helpers frame by frame: a hand picture that travels back and forth between two
// points, and a sprite that copies the movement of a skeleton's bone. The hint tests start a trip
// with a delay, two points, a repeat count and a leg time, then sample position and opacity as the
// clock runs. The bone tests play an animation on the skeleton and compare the sprite with the
// bone after each wait. In both fixtures the objects must be in the running scene before time
// passes, which SetUp takes care of.
class HintTest : public helperstest::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        hint = HintAnimation::create();
        ASSERT_NE(hint, nullptr);
        scene->addChild(hint);
        frames(1);
    }
    // Counts the hint's direct children that are sprites, to show that restarting a hint reuses
    // the hand instead of adding another.
    int hands() const {
        int n = 0;
        for (auto* c : hint->getChildren()) n += dynamic_cast<engine::Sprite*>(c) ? 1 : 0;
        return n;
    }
    HintAnimation* hint = nullptr;
};

TEST_F(HintTest, HandWaitsOffScreenAndTransparent) {
    auto* hand = hint->getHand();
    EXPECT_EQ(hand->getImageFile(), "Common_Hand_Indication.png");
    EXPECT_EQ(hand->getContentSize(), engine::Size(40, 60));
    EXPECT_FLOAT_EQ(hand->getScale(), 1.0f) << "the mean screen scale of the 4:3 design";
    EXPECT_EQ(hand->getOpacity(), 0);
    // Before the first hint the hand lies beyond x 10000; HideHint later parks it at exactly
    // 10000, 100000.
    EXPECT_GT(hand->getPositionX(), 10000);
    EXPECT_TRUE(hint->isTouchEnabled());
}

TEST_F(HintTest, EndlessHintMovesUntilHiddenAndRestartsWithoutASecondHand) {
    auto* hand = hint->getHand();
    hint->setHandAngle(-30);
    // The arguments are delay, start x and y, end x and y, repeats and seconds per leg. A repeat
    // count of -1 goes on until the hint is hidden or restarted.
    hint->TwoWayHintAnimation(0.5f, 100, 200, 300, 200, -1, 1);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_FLOAT_EQ(hand->getRotation(), -30);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(100, 200));

    wait(0.4);
    EXPECT_EQ(hand->getOpacity(), 0) << "still waiting out its delay";
    wait(0.2);
    EXPECT_EQ(hand->getOpacity(), 255);
    // Many trips later it still goes all the way there and back.
    wait(20);
    // Starting values outside the path, so the first sample replaces both. The 150 frames must
    // span a full round trip of two 1 s legs, whatever point of it the sampling starts from.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 150; ++i) {
        frame();
        lowest = std::min(lowest, hand->getPositionX());
        highest = std::max(highest, hand->getPositionX());
    }
    EXPECT_LT(lowest, 110);
    EXPECT_GT(highest, 290);
    EXPECT_FLOAT_EQ(hand->getPositionY(), 200);

    // A new hint restarts from its own start point with the same hand.
    hint->TwoWayHintAnimation(0, 500, 600, 500, 300, -1, 2);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(500, 600));
    // Exactly one action means the old endless trip was stopped; otherwise two moves would pull
    // the hand at once.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u);
    // A leg takes 2 s here, so after 1.05 s the hand is about halfway from 600 to 300. At a steady
    // pace it has gone some 157 points, to about 442, inside the tolerance.
    wait(1.05);
    EXPECT_NEAR(hand->getPositionY(), 450, 10);
    EXPECT_EQ(hands(), 1);

    hint->HideHint();
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(10000, 100000));
    EXPECT_EQ(hand->getOpacity(), 0);
    // Time passes after hiding to show that no leftover action brings the hand back.
    wait(3);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(10000, 100000));
}

TEST_F(HintTest, CountedHintStopsAtItsStartAndShowsAgainAfterItsDelay) {
    auto* hand = hint->getHand();
    hint->TwoWayHintAnimation(0, 100, 100, 200, 100, 2, 1);
    // Two round trips of two 1 s legs take 4 s, so the hint is over by 4.5 s. The hand stays
    // visible at its start until it is hidden.
    wait(4.5);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(100, 100));
    EXPECT_EQ(hand->getOpacity(), 255);

    // Hiding makes the hand transparent again, so the next hint's 0.25 s delay can be seen:
    // opacity is 0 after 0.2 s and 255 after 0.3 s.
    hint->HideHint();
    hint->TwoWayHintAnimation(0.25f, 50, 50, 60, 60, 1, 1);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(50, 50));
    wait(0.2);
    EXPECT_EQ(hand->getOpacity(), 0);
    wait(0.1);
    EXPECT_EQ(hand->getOpacity(), 255);
}

TEST_F(HintTest, TouchesAreRecordedAndLeftToOthers) {
    // The recorded point is in the hint's own space: 110 - 10 and 220 - 20 give 100,200.
    hint->setPosition(10, 20);
    tap(110, 220);
    EXPECT_EQ(hint->getTouchPoint(), engine::Vec2(100, 200));
}

// Puts a skeleton in the scene and a sprite on it. The factory itself makes the sprite a child of
// the skeleton, so the fixture never adds it.
class BoneSpriteTest : public helperstest::HelperFixture {
protected:
    void SetUp() override {
        HelperFixture::SetUp();
        skeleton = engine::SkeletonAnimation::createWithFile("horse.json", "horse.atlas", 1.0f);
        ASSERT_TRUE(skeleton->isValid());
        skeleton->setPosition(300, 200);
        scene->addChild(skeleton);
        sprite = SkeletonSprite::create("soap.png", skeleton);
        ASSERT_NE(sprite, nullptr);
    }
    engine::Bone* body() { return skeleton->findBone("body"); }

    engine::SkeletonAnimation* skeleton = nullptr;
    SkeletonSprite* sprite = nullptr;
};

TEST_F(BoneSpriteTest, FollowsAMovingTurningGrowingBone) {
    EXPECT_EQ(sprite->getParent(), skeleton);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 16));
    // The offset is added to the bone's position as it is, neither turned nor scaled with the
    // bone: at 0.5 s the bone is near x 120 and the sprite near 125, although the bone has turned
    // and grown by then.
    sprite->AttachBone("body", 5, -3);
    skeleton->setAnimation(0, "walk", true);
    // Each pass waits another quarter second, so t is the animation's time at the checks.
    for (double t : {0.25, 0.5, 0.75}) {
        wait(0.25);
        SCOPED_TRACE(t);
        engine::Bone* bone = body();
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->getWorldX(), 100 + 40 * t, 1) << "the fixture's bone does move";
        EXPECT_FLOAT_EQ(sprite->getPositionX(), bone->getWorldX() + 5);
        EXPECT_FLOAT_EQ(sprite->getPositionY(), bone->getWorldY() - 3);
        EXPECT_NEAR(sprite->getRotation(), -30 * t, 1);
        // The sprite's rotation has the opposite sign to the bone's: about -15 when the bone is at
        // 15.
        EXPECT_FLOAT_EQ(sprite->getRotation(), -bone->getRotation());
        EXPECT_NEAR(sprite->getScaleX(), 1 + t, 0.05);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), bone->getWorldScaleX());
        EXPECT_FLOAT_EQ(sprite->getScaleY(), bone->getWorldScaleY());
    }
}

TEST_F(BoneSpriteTest, SwitchedOffPropertiesAndAMissingBoneStayAsTheCallerSetThem) {
    struct Case {
        const char* what;
        const char* bone;
        bool scaling, rotation, position;
    };
    const Case cases[] = {
        {"no bone attached", nullptr, true, true, true},
        {"unknown bone", "tail", true, true, true},
        {"scaling off", "body", false, true, true},
        {"rotation off", "body", true, false, true},
        {"position off", "body", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* s = SkeletonSprite::create("soap.png", skeleton);
        s->CanUpdateScaling(c.scaling);
        s->CanUpdateRotation(c.rotation);
        s->CanUpdatePosition(c.position);
        if (c.bone) s->AttachBone(c.bone);
        // These values differ from the bone's at 0.5 s, roughly x 120, rotation -15 and scale 1.5,
        // so an equal value afterwards means the property was left alone. They are set after
        // attaching, so attaching itself can't overwrite them.
        s->setPosition(7, 8);
        s->setRotation(11);
        s->setScale(0.25f);
        // Restarts the walk, so each case sees the same half second of movement.
        skeleton->setAnimation(0, "walk", false);
        wait(0.5);
        bool follows = c.bone && std::string(c.bone) == "body";
        EXPECT_EQ(s->getBone() != nullptr, follows);
        bool pos = follows && c.position, rot = follows && c.rotation, scale = follows && c.scaling;
        // Compares two truth values: the property must still be the caller's exactly when
        // following is off, and must have changed when it is on.
        EXPECT_EQ(s->getPosition() == engine::Vec2(7, 8), !pos);
        EXPECT_EQ(s->getRotation() == 11.0f, !rot);
        EXPECT_EQ(s->getScaleX() == 0.25f, !scale);
        // The skeleton is shared by the cases, so the sprite is taken off before the next one is
        // made.
        s->removeFromParent();
    }
}

TEST_F(BoneSpriteTest, HidesDuringExcludedAnimationsUnlessForcedVisible) {
    sprite->AttachBone("body");
    sprite->ExcludedAnimationInList("wash");
    sprite->ExcludedAnimationInList("Walk");  // not an animation of the skeleton: kept, matches nothing
    EXPECT_EQ(sprite->getExcludedAnimations().size(), 2u);

    skeleton->setAnimation(0, "walk", true);
    frames(2);
    EXPECT_TRUE(sprite->isVisible()) << "names compare exactly, case and all";
    skeleton->setAnimation(0, "wash", true);
    frames(2);
    EXPECT_FALSE(sprite->isVisible());
    skeleton->setAnimation(0, "idle", true);
    frames(2);
    EXPECT_TRUE(sprite->isVisible());

    // Forced visibility wins over the exclusion list, so the sprite shows even while "wash" plays.
    sprite->SetForcedVisibility(true);
    skeleton->setAnimation(0, "wash", true);
    frames(2);
    EXPECT_TRUE(sprite->isVisible());

    // With no animation on the first track the rule leaves visibility alone.
    sprite->SetForcedVisibility(false);
    // Hidden by hand, so a rule that took an empty track for a permitted animation would show it
    // again.
    sprite->setVisible(false);
    skeleton->clearTrack(0);
    frames(2);
    EXPECT_FALSE(sprite->isVisible());
}

TEST_F(BoneSpriteTest, MissingFileOrSkeletonGivesNoSprite) {
    EXPECT_EQ(SkeletonSprite::create("", skeleton), nullptr);
    EXPECT_EQ(SkeletonSprite::create("no such picture.png", skeleton), nullptr);
    EXPECT_EQ(SkeletonSprite::create("soap.png", nullptr), nullptr);
    // With a rectangle the sprite takes that part's size, 8 x 8, instead of the picture's 32 x 16.
    auto* part = SkeletonSprite::create("soap.png", engine::Rect(0, 0, 8, 8), skeleton);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), engine::Size(8, 8));
}

TEST_F(BoneSpriteTest, OutlivingItsSkeletonIsHarmless) {
    sprite->AttachBone("body");
    // Holds the sprite while it has no parent. It has to move from the skeleton to the scene
    // first, or it would leave the scene along with the skeleton.
    engine::RefPtr<SkeletonSprite> keep(sprite);
    sprite->removeFromParent();
    scene->addChild(sprite);
    skeleton->removeFromParent();
    frames(3);
    // The sprite must have dropped its skeleton and bone by itself while frames kept running. The
    // fixture's own skeleton pointer must not be used from here on.
    EXPECT_EQ(sprite->getSkeleton(), nullptr);
    EXPECT_EQ(sprite->getBone(), nullptr);
}

}  // namespace

namespace {

TEST_F(HintTest, ZeroMoveTimeOrZeroRepeatsLeaveTheHandStillAtItsStart) {
    auto* hand = hint->getHand();
    // Either number being zero is enough: endless and counted trips with no leg time, then a
    // normal leg time with no repeats. The hand still appears after the 0.1 s delay.
    for (auto [repeats, moveTime] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 1}}) {
        SCOPED_TRACE(testing::Message() << repeats << " x " << moveTime << " s");
        hint->TwoWayHintAnimation(0.1f, 100, 100, 200, 200, repeats, moveTime);
        wait(0.5);
        EXPECT_EQ(hand->getPosition(), engine::Vec2(100, 100));
        EXPECT_EQ(hand->getOpacity(), 255);
        hint->HideHint();
    }
}

}  // namespace
