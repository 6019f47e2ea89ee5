// The skeleton player in a running scene stepped with virtual time: track queues, set versus
// queue, clear, setup pose, time scale, bone world transforms, slot keys, curves and load errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/log_capture.h"
#include "support/test_data.h"

using namespace engine;

namespace {

// 1/8 s frames: exact in binary, so times add up without drift.
constexpr float kStep = 0.125f;

// The log capture is a member, so it is listening before SetUp and through the whole test. Tests
// add rigs to the base fixture's scene and step the director by hand.
class SkeletonTest : public enginetest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        useTestData("skeleton");
        // A skeleton or a failed load cached by an earlier test would otherwise be handed out here
        // without being read or reported again.
        SkeletonData::clearCache();
        // Drops whatever set-up logged, so that tests can count lines from zero.
        logs.clear();
    }
    // A rig node in the running scene, settled so that its update hook runs from the next frame.
    SkeletonAnimation* rig(float scale = 1) {
        auto* s = SkeletonAnimation::createWithFile("rig.json", "rig.atlas", scale);
        scene->addChild(s);
        // A frame of zero length settles the node without using up any animation time.
        engine::Director::instance().mainLoop(0);
        return s;
    }
    // Runs `seconds` of frames of kStep.
    void run(float seconds) {
        // The half rounds to the nearest frame count: 0.375 s gives 3 + 0.5, cut to 3 frames. Zero
        // seconds runs none.
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) engine::Director::instance().mainLoop(kStep);
    }
    // Both strings must be in the same line. The default for the second is found in any line, so
    // one argument searches for one string.
    bool logged(const std::string& a, const std::string& b = "") const {
        for (auto& l : logs)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
    // Declared before the reference below, which is bound to its lines.
    LogCapture log;
    std::vector<std::string>& logs = log.lines;
};

TEST_F(SkeletonTest, LoadsBonesSlotsAndAnimationNames) {
    auto* s = rig();
    ASSERT_TRUE(s->isValid());
    EXPECT_STREQ(s->typeName(), "Skeleton");
    EXPECT_EQ(s->getFileName(), "rig.json");
    EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"spin", "slide", "tilt", "blink", "ease", "step"}));
    EXPECT_EQ(s->getCurrentAnimationName(0), "");
    EXPECT_EQ(s->getSlotAttachmentName("eye"), "open");
    EXPECT_EQ(s->findBone("nope"), nullptr);
    // Asking for an unknown bone or an idle track's animation is not an error, so neither is
    // logged.
    EXPECT_TRUE(logs.empty());
}

TEST_F(SkeletonTest, WorldTransformsFollowAChainOfRotatedAndScaledBones) {
    // arm: at (10, 5), turned 90° counter-clockwise, scaled (2, 1); hand: 10 along the arm, turned 45°
    // more, scaled (0.5, 1). Worked by hand: the arm maps x to (0, 2) and y to (-1, 0).
    for (float scale : {1.0f, 2.0f}) {
        auto* s = rig(scale);
        Bone* hand = s->findBone("hand");
        ASSERT_NE(hand, nullptr);
        EXPECT_NEAR(hand->getWorldX(), 10 * scale, 1e-4) << scale;
        // The arm maps x to (0, 2), so the hand's offset of 10 becomes (0, 20) and lands at (10,
        // 25). The load scale multiplies positions, while the scales and rotation below stay the
        // same for both passes.
        EXPECT_NEAR(hand->getWorldY(), 25 * scale, 1e-4) << scale;
        // The length of the hand's transformed x axis: 0.354² + 0.707² is 0.125 + 0.5 = 0.625. The
        // y axis gives 0.5 + 2 = 2.5 in the same way.
        EXPECT_NEAR(hand->getWorldScaleX(), std::sqrt(0.625f), 1e-4);  // (-0.354, 0.707)
        EXPECT_NEAR(hand->getWorldScaleY(), std::sqrt(2.5f), 1e-4);    // (-0.707, -1.414)
        // The bone's own rotation, without the 90° it inherits from the arm.
        EXPECT_NEAR(hand->getRotation(), 45, 1e-4);
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, QueueTimingForOnceAndLoopingEntries) {
    struct Case {
        const char* what;
        bool firstLoops;
        float playBeforeQueue;  // seconds of "spin" (1 s long) before "slide" is queued
        float delay;
        float slideStartsAt;    // seconds after spin started (frame ends)
        float slideTime;        // time left over at the switch that flows into the new entry
    };
    // With a delay of 0.3 the frames end at 0.125, 0.25 and 0.375, so the switch shows at 0.375
    // and slide begins with the 0.075 left over. A looping spin queued behind at 1.25 is in its
    // second pass, which ends at 2.0. One that finished long ago gives way in the next frame, and
    // the full 0.125 goes to slide.
    const Case cases[] = {
        {"once, delay 0: at its end", false, 0, 0, 1.0f, 0},
        {"once, delay 0.5: half a second after it started", false, 0, 0.5f, 0.5f, 0},
        {"once, delay 0.3: mid-frame, the rest of the frame flows on", false, 0, 0.3f, 0.375f, 0.075f},
        {"looping, delay 0: at the end of the loop in progress", true, 1.25f, 0, 2.0f, 0},
        {"looping, delay 0 queued at once: after the first loop", true, 0, 0, 1.0f, 0},
        {"once, finished long ago: at the next frame", false, 3.0f, 0, 3.125f, 0.125f},
    };
    for (const Case& c : cases) {
        auto* s = rig();
        s->setAnimation(0, "spin", c.firstLoops);
        run(c.playBeforeQueue);
        ASSERT_NE(s->addAnimation(0, "slide", false, c.delay), nullptr);
        float t = c.playBeforeQueue;
        // Goes one frame at a time so that t is the end of the frame in which the switch happened.
        // The bound of 10 s ends the loop if slide never arrives.
        while (s->getCurrentAnimationName(0) == "spin" && t < 10) {
            run(kStep);
            t += kStep;
        }
        EXPECT_FLOAT_EQ(t, c.slideStartsAt) << c.what;
        EXPECT_EQ(s->getCurrentAnimationName(0), "slide") << c.what;
        // A tolerance is needed because 0.3 is not exact in binary, unlike the frame times.
        EXPECT_NEAR(s->getCurrent(0)->getTrackTime(), c.slideTime, 1e-5) << c.what;
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, SetReplacesTheQueueAndUnknownNamesLeaveTheTrack) {
    auto* s = rig();
    s->setAnimation(0, "spin", false);
    s->addAnimation(0, "slide", false);
    s->setAnimation(0, "blink", false);
    // Well past the end of spin at 1 s, when slide would have followed had its entry survived the
    // second setAnimation.
    run(2.5f);
    EXPECT_EQ(s->getCurrentAnimationName(0), "blink");  // finished, holding its last pose; slide never came

    size_t before = logs.size();
    EXPECT_EQ(s->setAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(s->addAnimation(0, "fly", true), nullptr);
    // One line for each of the two refused calls.
    EXPECT_EQ(logs.size(), before + 2);
    EXPECT_TRUE(logged("rig.json", "fly"));
    EXPECT_EQ(s->getCurrentAnimationName(0), "blink");
}

TEST_F(SkeletonTest, ClearKeepsThePoseAndSetupPoseRestoresIt) {
    auto* s = rig();
    s->setAnimation(0, "spin", true);
    s->setAnimation(1, "blink", true);
    run(0.5f);
    // Spin turns the arm 90° in its one second, so half a second adds 45 to the setup rotation of
    // 90.
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 135, 1e-3);
    EXPECT_EQ(s->getSlotAttachmentName("eye"), "closed");

    s->clearTrack(0);
    run(0.25f);
    EXPECT_EQ(s->getCurrentAnimationName(0), "");
    EXPECT_EQ(s->getCurrentAnimationName(1), "blink");
    // Had spin gone on, 0.75 s would have brought the arm to 90 + 67.5 = 157.5.
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 135, 1e-3);  // stays where the animation left it

    s->clearTracks();
    s->setSlotsToSetupPose();
    EXPECT_EQ(s->getSlotAttachmentName("eye"), "open");
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 135, 1e-3);  // slots only
    s->setToSetupPose();
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 90, 1e-3);
    // No frame is run after setToSetupPose, so the call itself has to refresh the world
    // transforms.
    EXPECT_NEAR(s->findBone("hand")->getWorldY(), 25, 1e-3);    // world transforms follow at once
}

TEST_F(SkeletonTest, TimeScaleAndCompletionCallbacks) {
    auto* s = rig();
    s->setTimeScale(2);
    int completions = 0, ends = 0;
    TrackEntry* e = s->setAnimation(0, "spin", true);
    e->onComplete = [&](TrackEntry&) { ++completions; };
    e->onEnd = [&](TrackEntry&) { ++ends; };
    run(1.75f);  // 3.5 s of animation time
    // At double speed 1.75 s covers three full loops of spin and half of a fourth, which is also
    // why the arm stands at 45° past setup.
    EXPECT_EQ(completions, 3);
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 90 + 45, 1e-3);
    // Finishing a loop counts as a completion but not as an end; the entry ends when it is
    // replaced.
    EXPECT_EQ(ends, 0);
    // A listener may replace the animation from inside a callback.
    s->setCompleteListener([s](int track, TrackEntry& entry) {
        // The name check keeps tilt's own completion from starting tilt again.
        if (entry.getAnimationName() == "spin") s->setAnimation(track, "tilt", false);
    });
    // Another 0.5 s of animation time brings spin to 4.0, so its fourth completion fires the
    // listener and the replacement ends the entry.
    run(0.25f);
    EXPECT_EQ(s->getCurrentAnimationName(0), "tilt");
    EXPECT_EQ(ends, 1);
}

// Bounds how much work one step can cause: callbacks are capped, while the loop count still tells
// how many passes went by.
TEST_F(SkeletonTest, LoopsShorterThanAFrameAndLongStepsStayBounded) {
    Atlas atlas = Atlas::parse("p.png\nsize: 16,16\nred\n  xy: 0, 0\n  size: 8, 8\n", "t.atlas");
    std::string error;
    auto data = SkeletonData::parse(R"({"bones": [{"name": "root"}], "animations": {
        "flick": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1e-5, "angle": 90}]}}},
        "second": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}})",
                                    "tiny.json", atlas, 1, error);
    ASSERT_NE(data, nullptr) << error;
    // Built from parsed data and stepped with advance(), so the test can choose step lengths
    // without running the director.
    auto* s = SkeletonAnimation::createWithData(data);
    scene->addChild(s);
    int completions = 0;
    s->setAnimation(0, "flick", true)->onComplete = [&](TrackEntry&) { ++completions; };
    // A play-through under a frame counts as one frame: 60 a second, not 100000.
    s->advance(0.5f);
    s->advance(0.5f);
    // Two steps, at no more than 8 callbacks each, the same cap the single long step is held to
    // below.
    EXPECT_LE(completions, 16);
    // The two half-second steps make one second, hence about 60 loops, with one either way for
    // rounding at the step edges.
    EXPECT_GE(s->getCurrent(0)->loops, 59);
    EXPECT_LE(s->getCurrent(0)->loops, 61);

    // One enormous step (a stalled clock) reports a few completions and counts the rest.
    completions = 0;
    s->setAnimation(0, "second", true)->onComplete = [&](TrackEntry&) { ++completions; };
    s->advance(1e6f);
    EXPECT_LE(completions, 8);
    // A million seconds of a one-second animation. The count must be exact even though a handful
    // of callbacks ran.
    EXPECT_EQ(s->getCurrent(0)->loops, 1000000);
}

TEST_F(SkeletonTest, LaterTracksOverrideWhatTheyKey) {
    auto* s = rig();
    s->setAnimation(0, "spin", true);
    s->setAnimation(1, "tilt", true);  // keys the arm's rotation and the hand's scale only
    s->setAnimation(2, "slide", true);
    run(0.5f);
    // Tilt's 30 replaces spin's 45 instead of adding to it, which would have given 165.
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 90 + 30, 1e-3);
    EXPECT_NEAR(s->findBone("hand")->getScaleX(), 1.5f, 1e-4);  // setup 0.5 × 3
    // Slide is on the highest track but does not disturb the rotation and scale that tilt keyed,
    // so tracks override per property and not per bone.
    EXPECT_NEAR(s->findBone("hand")->getX(), 10 + 2.5f, 1e-3);  // slide still applies
    EXPECT_NEAR(s->findBone("hand")->getY(), -1, 1e-3);
}

TEST_F(SkeletonTest, SlotAttachmentAndColourKeys) {
    struct Case {
        float at;
        const char* attachment;
        float green;
    };
    // Green falls in a straight line, 1 minus the time, whereas the attachment holds its value
    // until the next key. The empty name at 1.0 means no attachment, and the last key still
    // applies once the animation has finished.
    const Case cases[] = {{0.25f, "open", 0.75f}, {0.5f, "closed", 0.5f}, {0.875f, "closed", 0.125f}, {1.0f, "", 0}};
    for (const Case& c : cases) {
        auto* s = rig();
        s->setAnimation(0, "blink", false);
        run(c.at);
        EXPECT_EQ(s->getSlotAttachmentName("eye"), c.attachment) << c.at;
        EXPECT_NEAR(s->getSlotColor("eye").g, c.green, 1e-3) << c.at;
        EXPECT_NEAR(s->getSlotColor("eye").r, 1, 1e-3) << c.at;
        s->removeFromParent();
    }
}

// Both animations add up to 100° over one second. The eased one passes 50 at its midpoint because
// its curve is symmetrical, and the stepped one stays at 0 until its next key is reached.
TEST_F(SkeletonTest, CurvedAndSteppedInterpolation) {
    struct Case {
        const char* anim;
        float at;
        float angle;  // added to the hand's setup rotation of 45
    };
    // Bézier values from an independent bisection of cubic-bezier(0.42, 0, 0.58, 1).
    const Case cases[] = {{"ease", 0.25f, 12.91619f}, {"ease", 0.5f, 50.0f}, {"ease", 1.0f, 100.0f},
                          {"step", 0.875f, 0.0f},    {"step", 1.0f, 100.0f}};
    for (const Case& c : cases) {
        auto* s = rig();
        s->setAnimation(0, c.anim, false);
        run(c.at);
        EXPECT_NEAR(s->findBone("hand")->getRotation(), 45 + c.angle, 2e-3) << c.anim << " at " << c.at;
        s->removeFromParent();
    }
    Curve overshoot{Curve::Type::Bezier, 0.1f, 0.9f, 0.2f, 1.0f};
    // The control points are (0.1, 0.9) and (0.2, 1.0). The input is the x of the curve, which
    // reaches 0.3 at a parameter near 0.57, where y is about 0.888. Using 0.3 directly as the
    // parameter would give about 0.61.
    EXPECT_NEAR(overshoot.apply(0.3f), 0.888456f, 1e-4);
}

TEST_F(SkeletonTest, QueueOnAnEmptyTrackWaitsItsDelay) {
    auto* s = rig();
    s->addAnimation(0, "spin", false, 0.5f);
    // With nothing ahead of it the entry becomes current at once, even though it has yet to start
    // playing.
    EXPECT_EQ(s->getCurrentAnimationName(0), "spin");
    run(0.375f);
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 90, 1e-3);  // still waiting
    run(0.375f);
    // At 0.75 s the delay of 0.5 has passed and spin is 0.25 s in, so it has added 22.5°.
    EXPECT_NEAR(s->findBone("arm")->getRotation(), 90 + 0.25f * 90, 1e-3);
}

TEST_F(SkeletonTest, DrawsVisibleSlotsInOneCall) {
    auto* s = rig();
    s->setPosition(100, 100);
    engine::Director::instance().mainLoop(kStep);
    // A second call would mean that the slots no longer go out as one batch.
    EXPECT_EQ(engine::Director::instance().getRenderer().stats().drawCalls, 1u);
}

// Broken files: each logs one line naming the file and the element, and the node draws nothing.
TEST_F(SkeletonTest, LoadErrorsNameTheFileAndTheElement) {
    Atlas atlas = Atlas::parse("p.png\nsize: 16,16\nred\n  xy: 0, 0\n  size: 8, 8\n", "t.atlas");
    // Checked first, since the region lookups below would fail for the wrong reason with a broken
    // atlas.
    ASSERT_TRUE(atlas.isValid()) << atlas.error;
    struct Case {
        const char* json;
        const char* element;
    };
    // Both 1e39 and -1e300 are valid JSON and fit in a double, but exceed the float range of about
    // 3.4e38. The case with 1e39 lists slots after the animations that use them, so the complaint
    // about time also shows that the order of the keys does not matter.
    const Case cases[] = {
        {R"({"bones": [{"name": "root"}, )", "malformed JSON"},
        {R"({"bones": [{"name": "root"}, {"name": "leg", "parent": "hip"}]})", "hip"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nobone"}]})", "nobone"},
        {R"({"bones": [{"name": "root"}], "attachments": {"ghost": {"a": {}}}})", "ghost"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "attachments": {"s": {"a": {"region": "purple"}}}})", "purple"},
        {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"tail": {"rotate": []}}}}})", "tail"},
        {R"({"bones": [{"name": "root"}], "animations": {"run": {"slots": {"hat": {}}}}})", "hat"},
        {R"({"bones": [{"name": "root", "x": "ten"}]})", "'x'"},
        {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate":
            [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})", "backwards"},
        {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate":
            [{"time": 0, "curve": "bouncy"}]}}}}})", "bouncy"},
        {R"({"bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate":
            [{"time": -0.5, "angle": 0}]}}}}})", "animation 'run' bone 'root'"},
        {R"({"bones": [{"name": "root"}], "animations": {"run": {"slots": {"s": {"color":
            [{"time": 1e39, "color": "ffffffff"}]}}}}, "slots": [{"name": "s", "bone": "root"}]})", "'time' is out of range"},
        {R"({"bones": [{"name": "root", "rotation": -1e300}]})", "'rotation' is out of range"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::parse(c.json, "bad.json", atlas, 1, error), nullptr) << c.json;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.element), std::string::npos) << error;
    }

    Atlas badAtlas = Atlas::parse("p.png\nsize: 16,16\nred\n  xy: zero, 0\n  size: 8, 8\n", "b.atlas");
    EXPECT_FALSE(badAtlas.isValid());
    // The bad xy value is on the fourth line of the atlas text, and the error gives that line
    // number after the file name.
    EXPECT_NE(badAtlas.error.find("b.atlas:4"), std::string::npos) << badAtlas.error;
}

TEST_F(SkeletonTest, MissingFilesGiveANodeThatDrawsNothing) {
    struct Case {
        const char* json;
        const char* atlas;
        const char* named;
    };
    const Case cases[] = {{"nothere.json", "rig.atlas", "nothere.json"}, {"rig.json", "nothere.atlas", "nothere.atlas"}};
    for (const Case& c : cases) {
        logs.clear();
        auto* s = SkeletonAnimation::createWithFile(c.json, c.atlas, 1);
        scene->addChild(s);
        EXPECT_FALSE(s->isValid());
        EXPECT_EQ(logs.size(), 1u);
        // The message guards against an empty log because the count check above does not stop the
        // test.
        EXPECT_TRUE(logged(c.named)) << (logs.empty() ? "" : logs[0]);
        // Calls on an invalid node return null and add no log line, as the unchanged count at the
        // end of the loop confirms.
        EXPECT_EQ(s->setAnimation(0, "spin", true), nullptr);
        EXPECT_EQ(s->findBone("arm"), nullptr);
        engine::Director::instance().mainLoop(kStep);
        EXPECT_EQ(engine::Director::instance().getRenderer().stats().drawCalls, 0u);
        // The failure is cached: a second node logs nothing more.
        SkeletonAnimation::createWithFile(c.json, c.atlas, 1);
        EXPECT_EQ(logs.size(), 1u);
        s->removeFromParent();
    }
}

}  // namespace
