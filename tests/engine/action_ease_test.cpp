// Easing: exact end points of every curve, their shape at known points, eased actions that end
// exactly, bad rates and periods.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "action_fixture.h"

using namespace engine;

namespace {

class ActionEaseTest : public enginetest::ActionFixture {};

struct CurveCase {
    const char* name;
    // Holds plain functions and lambdas alike; the lambdas settle the extra argument, a rate or a
    // period, so that each curve is called with the time alone.
    std::function<float(float)> f;
    float at;          // a point inside
    float expected;    // the curve's value there, from its definition
};

// The overshoot in the back curve t^2 * ((s + 1) * t - s). At 0.5 that is 0.25 * (1.35079 -
// 1.70158), about -0.088, so backIn dips below its start.
const float kS = 1.70158f;

// The expected values are worked out apart from the easing code. For bounceOut, 0.5 lies in the
// second arc, between 1/2.75 and 2/2.75, which gives 0.015625 + 0.75 = 0.765625; bounceIn is 1
// less that.
const CurveCase kCurves[] = {
    {"sineIn", easing::sineIn, 0.5f, 1 - std::cos(kPi / 4)},
    {"sineOut", easing::sineOut, 0.5f, std::sin(kPi / 4)},
    {"sineInOut", easing::sineInOut, 0.25f, 0.5f * (1 - std::cos(kPi / 4))},
    {"backIn", easing::backIn, 0.5f, 0.25f * ((kS + 1) * 0.5f - kS)},
    {"backOut", easing::backOut, 0.5f, 1 - 0.25f * ((kS + 1) * 0.5f - kS)},
    {"backInOut", easing::backInOut, 0.5f, 0.5f},
    {"bounceOut", easing::bounceOut, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
    {"bounceIn", easing::bounceIn, 0.5f, 1 - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
    {"bounceInOut", easing::bounceInOut, 0.5f, 0.5f},
    // 2^-5 * sin((0.5 - 0.075) * 2pi / 0.3) + 1, the sine being sin(5pi/6 + 2pi) = 0.5
    {"elasticOut", [](float t) { return easing::elasticOut(t); }, 0.5f, 1 + 0.5f / 32},
    {"elasticIn", [](float t) { return easing::elasticIn(t); }, 0.5f, -0.5f / 32},
    {"elasticInOut", [](float t) { return easing::elasticInOut(t); }, 0.5f, 0.5f},
    {"elasticIn period 1", [](float t) { return easing::elasticIn(t, 1); }, 0.5f, -std::sin(-0.75f * 2 * kPi) / 32},
    {"powerIn 2", [](float t) { return easing::powerIn(t, 2); }, 0.5f, 0.25f},
    {"powerOut 2", [](float t) { return easing::powerOut(t, 2); }, 0.25f, 0.5f},
    {"powerInOut 3", [](float t) { return easing::powerInOut(t, 3); }, 0.75f, 1 - 0.5f * 0.125f},
};

TEST_F(ActionEaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const auto& c : kCurves) {
        SCOPED_TRACE(c.name);
        // Compared without tolerance: an end value off by a rounding step would leave an eased
        // action beside its target.
        EXPECT_EQ(c.f(0), 0.0f);
        EXPECT_EQ(c.f(1), 1.0f);
    }
}

TEST_F(ActionEaseTest, CurvesFollowTheirDefinitions) {
    for (const auto& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(c.at), c.expected, 1e-5);
    }
    // Back and elastic overshoot on the way; bounce and sine stay within 0..1.
    float lowest = 1, highest = 0, bounceLow = 1, bounceHigh = 0;
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        lowest = std::min(lowest, easing::backIn(t));
        highest = std::max(highest, easing::elasticOut(t));
        bounceLow = std::min(bounceLow, easing::bounceOut(t));
        bounceHigh = std::max(bounceHigh, easing::bounceOut(t));
    }
    // The dip of backIn is deepest near t = 0.42, at about -0.1.
    EXPECT_NEAR(lowest, -0.1f, 0.01f);
    // Near t = 0.15 the sine of elasticOut is at its top and the curve reaches 1 + 2^-1.5, about
    // 1.35.
    EXPECT_GT(highest, 1.3f);
    EXPECT_GE(bounceLow, 0);
    EXPECT_LE(bounceHigh, 1);
}

TEST_F(ActionEaseTest, EasedActionsFollowTheCurveAndEndExactly) {
    // Start values that binary floats cannot hold exactly, so that start plus difference could
    // miss the target by rounding; the exact checks below would show it.
    node->setPosition(0.3f, 0);
    node->setScale(0.77f);
    node->runAction(EaseSineOut::create(MoveTo::create(1, {100.1f, 0})));
    node->runAction(EaseElasticIn::create(ScaleTo::create(0.2f, 0), 1.0f));
    node->runAction(EaseBackInOut::create(RotateTo::create(2, 45)));
    startFrame();
    run(0.5, 0.05f);
    // Half way in time the sine curve is at 0.707, so x is about 0.3 + 99.8 * 0.707 = 70.9.
    EXPECT_NEAR(node->getPositionX(), 0.3f + (100.1f - 0.3f) * std::sin(kPi / 4), 1e-3);
    // The scaling took 0.2 s and is long over, so it must be exactly 0 while the other two actions
    // still run.
    EXPECT_EQ(node->getScaleX(), 0);
    run(1.5, 0.05f);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(node->getPositionX(), 100.1f);
    EXPECT_EQ(node->getRotation(), 45);
}

TEST_F(ActionEaseTest, AnEasedSequenceRunsEachStepOnceAtTheEasedTime) {
    // Ease-in holds back: half the time gives a quarter of the sequence, still in its first step.
    int calls = 0;
    node->setPosition(0, 0);
    node->runAction(EaseIn::create(Sequence::create(MoveBy::create(0.5f, {100, 0}), CallFunc::create([&] { ++calls; }),
                                                    MoveBy::create(0.5f, {0, 100})),
                                   2));
    startFrame();
    run(0.5, 0.05f);
    // At 0.5 s the eased time is 0.5^2 = 0.25 of a one second sequence, half way through the first
    // move of 0.5 s, hence 50. The call is due at eased time 0.5, which comes only after about
    // 0.71 s.
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(calls, 0);
    run(0.5, 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionEaseTest, BadRatesAndPeriodsLogAndFallBack) {
    size_t before = logCount();
    // A rate of 0 falls back to 1, which leaves time unchanged, and the period of -2 on the next
    // line falls back to 0.3; each logs one line.
    auto* linear = EaseIn::create(MoveBy::create(1, {1, 0}), 0);
    auto* elastic = EaseElasticOut::create(MoveBy::create(1, {1, 0}), -2);
    EXPECT_EQ(logCount() - before, 2u);
    EXPECT_EQ(linear->getParam(), 1);
    EXPECT_EQ(linear->ease(0.3f), 0.3f);
    EXPECT_EQ(elastic->getParam(), 0.3f);
    // The mirrored curve for the reverse, around the reversed action.
    RefPtr<ActionEase> rev(EaseBounceIn::create(MoveBy::create(1, {5, 0}))->reverse());
    // Played backwards, an ease-in becomes the matching ease-out, since bounceOut(t) is 1 -
    // bounceIn(1 - t).
    EXPECT_EQ(rev->getCurve(), ActionEase::Curve::BounceOut);
}

}  // namespace
