// The reward bursts and the celebration screen: one burst for two armings in a frame, the big
// burst at the centre, the girls after the harvest and the tomato garden versus the others, the
// pulsing arrow and the back key.
#include "CompleteScreen.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/particles/ParticleSystem.h"
#include "game_fixture.h"

namespace {

using engine::Director;
using engine::ParticleSystem;

class Celebration : public gametest::GameFixture {
protected:
    // Gives each caller a fresh layer in a scene of its own. The frame lets the scene change take
    // effect, and clearing the trace afterwards leaves just the sounds of the bursts to be seen.
    ParticleSetup* burstLayer() {
        auto* s = engine::Scene::create();
        auto* layer = ParticleSetup::create();
        s->addChild(layer);
        Director::instance().replaceScene(s);
        frames(1);
        clearTrace();
        return layer;
    }
    // Picks the particle systems out of the layer's children, in child order, whatever else the
    // layer holds.
    static std::vector<ParticleSystem*> bursts(engine::Node* layer) {
        std::vector<ParticleSystem*> out;
        for (auto* c : layer->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(c)) out.push_back(p);
        return out;
    }
    // View_No is set before the scene is built because the screen's content depends on it. The
    // result is null if the scene's first child is not a CompleteScreen.
    CompleteScreen* show(int viewNo) {
        View_No = viewNo;
        Director::instance().replaceScene(CompleteScreen::scene());
        frames(1);
        return dynamic_cast<CompleteScreen*>(scene()->getChildren().front());
    }
};

TEST_F(Celebration, TwoArmingsInAFrameGiveOneBurstOfTheLastKindAndPlace) {
    struct Case {
        bool firstBig, lastBig;
        engine::Vec2 lastPoint;
        const char *file, *sound;
        engine::Vec2 at;
        int z;
    };
    // The big burst ignores the {5, 5} it is given and goes to the centre at (512, 384), while the
    // small one appears at its own point. Both orders are tried, so neither kind wins by being big
    // or small.
    const Case cases[] = {
        {false, true, {5, 5}, "PhaseCompleteParticle.plist", "particle 2.mp3", {512, 384}, 100000},
        {true, false, {300, 200}, "eventPartical1.plist", "particle 1.mp3", {300, 200}, 10000},
    };
    for (const Case& c : cases) {
        ParticleSetup* layer = burstLayer();
        layer->ResetParticle(c.firstBig, {100, 100}, 0);
        layer->ResetParticle(c.lastBig, c.lastPoint, 0);
        frames(3);
        auto b = bursts(layer);
        ASSERT_EQ(b.size(), 1u) << c.file;
        EXPECT_EQ(b[0]->getFileName(), c.file);
        EXPECT_EQ(b[0]->getPosition(), c.at) << c.file;
        EXPECT_EQ(b[0]->getLocalZOrder(), c.z);
        EXPECT_EQ(playedSounds(), std::vector<std::string>{c.sound});
    }
}

TEST_F(Celebration, ALaterArmingKeepsTheWaitingBurstsTimeAndBurstsPileUp) {
    ParticleSetup* layer = burstLayer();
    layer->ResetParticle(true, {1, 1}, 0.2f);
    wait(0.1);
    layer->ResetParticle(false, {40, 50}, 0.5f);  // changes what, not when
    // Now at 0.15 s, short of the first arming's 0.2 s.
    wait(0.05);
    EXPECT_TRUE(bursts(layer).empty());
    // At 0.25 s the burst is there, of the second kind. Had the second arming restarted the clock,
    // it would have come at 0.6 s.
    wait(0.1);
    ASSERT_EQ(bursts(layer).size(), 1u);
    EXPECT_EQ(bursts(layer)[0]->getFileName(), "eventPartical1.plist");
    // Goes beyond 0.6 s, when a second timer, if one had been started, would have fired.
    wait(1.0);
    EXPECT_EQ(bursts(layer).size(), 1u) << "no second run";
    layer->ResetParticle(true, {}, 0);
    wait(5.0);
    EXPECT_EQ(bursts(layer).size(), 2u) << "finished bursts stay until the screen goes";
}

TEST_F(Celebration, OneGirlHoldsTheCropAfterHarvestAndTomatoFourCheerOtherwise) {
    struct Case {
        int viewNo;
        const char* crop;  // null: four girls
    };
    for (Case c : {Case{4, "Wheat"}, Case{5, "Tomato"}, Case{1, nullptr}, Case{3, nullptr}, Case{6, nullptr}}) {
        CompleteScreen* cs = show(c.viewNo);
        ASSERT_NE(cs, nullptr);
        wait(0.6);
        int onScreen = 0;
        // Adds one for each girl whose position lies left of 1024 and below 768; those not wanted
        // are parked past one of these edges.
        for (auto* g : cs->girls) onScreen += g->getPositionX() < 1024 && g->getPositionY() < 768;
        if (c.crop) {
            EXPECT_EQ(onScreen, 1) << c.viewNo;
            EXPECT_EQ(cs->girls[2]->getPosition(), engine::Vec2(552, 32));
            EXPECT_EQ(cs->girls[2]->getCurrentAnimationName(), c.crop);
            // Together with the 0.6 s already waited this passes the 4 s mark.
            wait(3.5);  // her idle change at 4 s keeps the crop
            EXPECT_EQ(cs->girls[2]->getCurrentAnimationName(), std::string(c.crop) + "_EB");
        } else {
            EXPECT_EQ(onScreen, 4) << c.viewNo;
            // Resting places of the four girls, left to right, in the order of the girls array.
            const float xs[4] = {243, 437, 622, 821};
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(cs->girls[i]->getPositionX(), xs[i], 0.01) << i;
            EXPECT_FLOAT_EQ(cs->girls[0]->getScale(), 1.0f) << "grown from a tenth";
        }
        EXPECT_TRUE(Complete_Screen_Active);
    }
}

TEST_F(Celebration, TitleFliesInArrowPulsesAndTheBigBurstGoesOff) {
    CompleteScreen* cs = show(3);
    // The cheer has to be the first sound, ahead of the burst's own.
    EXPECT_EQ(playedSounds().front(), "kids cheer.mp3");
    wait(0.6);
    EXPECT_EQ(cs->title->getPosition(), engine::Vec2(512, 644));
    EXPECT_EQ(cs->title->getString(), "Awesome");
    ASSERT_EQ(bursts(cs->particles).size(), 1u);
    EXPECT_EQ(bursts(cs->particles)[0]->getFileName(), "PhaseCompleteParticle.plist");

    SettingPanel* panel = setting_completescrn;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), cs);
    EXPECT_EQ(panel->getLocalZOrder(), 1000);
    EXPECT_EQ(panel->nextMenu->getPosition(), engine::Vec2(965, 711));
    // Both starting values lie outside the arrow's range of 1.0 to 1.1, so the first frame
    // replaces them.
    float smallest = 9, largest = 0;
    // Samples the scale in each frame, so that both ends of the pulse are caught wherever it
    // begins.
    for (int f = 0; f < 150; ++f) {
        frames(1);
        smallest = std::min(smallest, panel->nextItem->getScale());
        largest = std::max(largest, panel->nextItem->getScale());
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01);
    EXPECT_NEAR(largest, 1.1f, 0.01);
    EXPECT_EQ(panel->homeItem->getPositionX(), SettingPanel::kParked) << "the panel's buttons start hidden";
}

class CelebrationDrawn : public Celebration {
protected:
    // Turned on in the constructor, which runs before SetUp, so that the fixture is already set to
    // draw when the scene is prepared.
    CelebrationDrawn() { render = true; }
};

TEST_F(CelebrationDrawn, TheTitleIsDrawnOverTheConfettiAndTheGirlsNeverJumpInSize) {
    CompleteScreen* cs = show(1);
    wait(0.6);
    // Without this the loop below would pass with nothing to compare.
    ASSERT_FALSE(bursts(cs->particles).empty());
    for (ParticleSystem* burst : bursts(cs->particles))
        EXPECT_GT(cs->title->getDrawOrder(), burst->getDrawOrder()) << "the confetti would hide the title";
    EXPECT_GT(cs->title->getOutlineWidth(), 0) << "a rim that reads over sky and clouds";
    // From one frame to the next a girl's head moves a little; her first change out of the crouch
    // she pops up in must not make her a head taller at once.
    float last[4], biggest[4] = {};
    // Starting heights, taken after the title has settled, so the first difference measured is
    // between two neighbouring frames.
    for (int i = 0; i < 4; ++i) last[i] = cs->girls[i]->findBone("head")->getWorldY();
    for (int f = 0; f < 6 * 60; ++f) {
        frames(1);
        for (int i = 0; i < 4; ++i) {
            float now = cs->girls[i]->findBone("head")->getWorldY();
            // Keeps the largest single-frame move, up or down, so one jump is not averaged away
            // over the 360 frames.
            biggest[i] = std::max(biggest[i], std::fabs(now - last[i]));
            last[i] = now;
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_LT(biggest[i], 4.0f) << "girl " << i + 1;
}

TEST_F(Celebration, WidePhoneShiftsTheScreenAndSetsTheWidthForLaterScreens) {
    isIphone5 = true;
    // Cleared first, so the 44 read below must have been set by building the screen.
    I5_Width = 0;
    CompleteScreen* cs = show(2);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_FLOAT_EQ(cs->getPositionX(), 44);
    SettingPanel* panel = setting_completescrn;
    // The panel's menu and the title each move by the same 44 from their normal places, giving
    // 1009 and 556.
    EXPECT_FLOAT_EQ(panel->nextMenu->getPositionX(), 965 + 44);
    wait(0.6);
    EXPECT_FLOAT_EQ(cs->title->getPositionX(), 512 + 44);
}

TEST_F(Celebration, BackKeyAfterThreeAndAHalfSecondsFadesToTheMap) {
    show(3);
    // Just past the 3.5 s before which the key is not expected to act.
    wait(3.6);
    // Forgets the scene change made by show(), so the one scene counted is the one the back key
    // brings up.
    clearTrace();
    back();
    EXPECT_TRUE(shownOneScene("level_screen", "fade", 0.5f));
}

}  // namespace
