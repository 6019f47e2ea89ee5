// The jelly effects and the two custom actions, run by the real action manager on a running scene.

#include "MyEffect.h"
#include "MyFacility.h"
#include "SoundAction.h"
#include "ZorderChange.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "helpers_fixture.h"

namespace {

// Runs actions on sprites in the fixture's running scene. Scale and z-order results are read from
// the nodes, sound results from the audio events the fixture records with their virtual times.
class ActionsTest : public helperstest::HelperFixture {
protected:
    engine::Sprite* addSprite() {
        auto* s = engine::Sprite::create();
        scene->addChild(s);
        return s;
    }
};

TEST_F(ActionsTest, JellyEffectsEndAtTheScreenScaleOfTheDesign) {
    struct Case {
        const char* what;
        engine::Size design;
        float sx, sy, s;
    };
    // The expected scale is 1 on the short axis and 1366 / 1024, about 1.334, on the long one; s
    // is the mean of the two, about 1.167.
    const Case cases[] = {
        {"4:3", {1024, 768}, 1, 1, 1},
        {"16:9", {1366, 768}, 1366.0f / 1024, 1, (1366.0f / 1024 + 1) / 2},
        {"portrait", {768, 1366}, 1, 1366.0f / 1024, (1 + 1366.0f / 1024) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The effects are created after this global is set, so each case gets its own target
        // scales.
        My_ScreenSize = c.design;
        auto* smart = addSprite();
        auto* fire = addSprite();
        smart->setScale(c.s);
        // Starting far from every expected value shows that FireJelly sets scales of its own
        // instead of multiplying the current one.
        fire->setScale(0.3f);
        MyEffect::SmartJelly(smart, 0.1f, 0.1f);
        MyFacility::FireJelly(fire, 0.1f, 123.0f);
        frames(1);  // the actions begin on the next frame

        wait(0.1);
        EXPECT_NEAR(smart->getScaleX(), c.sx, 1e-4);
        EXPECT_NEAR(smart->getScaleY(), 0.4f * c.sy, 1e-4) << "squashed";
        // FireJelly swings around s: wide and low at 0.1 s, narrow and tall at 0.2 s. For 16:9 the
        // first swing is about 1.284 by 1.050.
        EXPECT_NEAR(fire->getScaleX(), 1.1f * c.s, 1e-4);
        EXPECT_NEAR(fire->getScaleY(), 0.9f * c.s, 1e-4);

        wait(0.1);  // 0.2 s: SmartJelly is over
        EXPECT_EQ(smart->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(smart->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(smart->getScaleY(), c.sy);
        EXPECT_NEAR(fire->getScaleX(), 0.9f * c.s, 1e-4);
        EXPECT_NEAR(fire->getScaleY(), 1.1f * c.s, 1e-4);
        EXPECT_GT(fire->getNumberOfRunningActions(), 0u);

        wait(0.2);  // 0.4 s: FireJelly is over
        EXPECT_EQ(fire->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(fire->getScaleX(), c.s);
        EXPECT_FLOAT_EQ(fire->getScaleY(), c.s);
        smart->removeFromParent();
        fire->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatedSoundActionPlaysAndCutsItsFileEachTime) {
    auto* node = addSprite();
    node->runAction(engine::Repeat::create(SoundAction::create("beep.mp3", 1.2f), 12));
    // Twelve runs of 1.2 s take 14.4 s; the extra half second leaves room for the last stop to
    // land on a frame.
    wait(1.2 * 12 + 0.5);

    auto plays = soundOps("play");
    auto stops = soundOps("stop");
    ASSERT_EQ(plays.size(), 12u);
    ASSERT_EQ(stops.size(), 12u);
    std::vector<uint64_t> playAt, stopAt;
    // The observer fills sounds and soundTimes together, so one index serves both. Any op other
    // than play would land in stopAt.
    for (size_t i = 0; i < sounds.size(); ++i) (sounds[i].op == "play" ? playAt : stopAt).push_back(soundTimes[i]);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].file, "beep.mp3");
        EXPECT_FALSE(plays[i].loop);
        EXPECT_EQ(stops[i].id, plays[i].id) << "each stop cuts the play before it";
        // Times are in ms. A stop can only fall on a frame, about 16.7 ms apart, hence the
        // tolerance of 17.
        EXPECT_NEAR(double(stopAt[i] - playAt[i]), 1200.0, 17.0);
        if (i > 0) {
            EXPECT_GE(playAt[i], stopAt[i - 1]);
        }
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingTheNodesActionsCutsTheSoundAtOnce) {
    auto* node = addSprite();
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), SoundAction::create("beep.mp3", 5.0f)));
    wait(0.5);
    auto plays = soundOps("play");
    ASSERT_EQ(plays.size(), 1u);
    ASSERT_EQ(engine::AudioEngine::instance().playingEffects().size(), 1u);

    // No frame runs between this call and the checks, so the stop must come from the call itself
    // and not from a later update.
    node->stopAllActions();
    auto stops = soundOps("stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, plays[0].id);
    EXPECT_TRUE(engine::AudioEngine::instance().playingEffects().empty());
    // This goes past the sound's full 5 s, when an action still alive would stop it a second time.
    wait(6);
    EXPECT_EQ(soundOps("play").size(), 1u);
    EXPECT_EQ(soundOps("stop").size(), 1u) << "the stop hook runs once";
}

TEST_F(ActionsTest, SoundActionCopiesKeepFileAndDuration) {
    auto* action = SoundAction::create("VERY GOOD .mp3", 1.5f);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getID(), 0u);
    // A sound has no backward form here: reverse() must give a new action with the same file and
    // duration, just as clone() does.
    for (SoundAction* copy : {action->clone(), action->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, action);
        EXPECT_EQ(copy->getFileName(), "VERY GOOD .mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 1.5f);
    }
}

TEST_F(ActionsTest, ZorderChangeSetsTheZOrderWhenItsTurnComes) {
    auto* node = addSprite();
    auto* other = addSprite();
    auto* change = ZorderChange::create(7);
    ASSERT_NE(change, nullptr);
    // Here getFileName() returns the z-order passed to create().
    EXPECT_EQ(change->getFileName(), 7u);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), change));
    wait(0.2);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    wait(0.2);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    // The last child in sorted order is drawn on top. At equal z-order that would be other, which
    // was added later.
    EXPECT_EQ(scene->sortedChildren().back(), node) << "drawn over its sibling now";
    (void)other;
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
