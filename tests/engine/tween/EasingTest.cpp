/*
 * Samples the easing curves through Easing::Evaluate and checks them against general rules and a
 * few worked values. The rules cover the end points, continuity, range and the relation between
 * the in, out and in-out forms of a family. Several checks find a curve's family by its place in
 * the Ease enumeration, so the order of the enumerators is part of what these tests depend on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Easing.h"

using namespace qv;

namespace {

constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

// Relies on the back and elastic curves being neighbours in the enumeration. These may leave the
// range 0 to 1, so the range and monotonic checks skip them.
bool Overshoots(Ease e) {
    return e >= Ease::InBack && e <= Ease::InOutElastic;
}
// Relies on the bounce curves coming last; an ease added after them would count as a bounce too.
// They stay within 0 to 1 but fall back on the way, so just the monotonic check is dropped.
bool Bounces(Ease e) {
    return e >= Ease::InBounce;
}

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndIsContinuous) {
    for (Ease e : kAll) {
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-6f);
        float prev = Easing::Evaluate(e, 0.f);
        for (int i = 1; i <= 1000; ++i) {
            const float v = Easing::Evaluate(e, static_cast<float>(i) / 1000.f);
            // Steps are 0.001 wide, so the limit of 0.05 allows a slope of up to 50 and still
            // catches a break in the curve.
            EXPECT_LT(std::fabs(v - prev), 0.05f) << "jump at " << i;  // no seams between the halves
            if (!Overshoots(e)) {
                if (!Bounces(e)) {
                    EXPECT_GE(v, prev - 1e-6f) << "not monotonic at " << i;
                }
                EXPECT_GE(v, -1e-6f);
                EXPECT_LE(v, 1.f + 1e-6f);
            }
            prev = v;
        }
    }
}

TEST(EasingTest, OutIsTheMirrorOfInAndInOutHalvesAreScaledCopies) {
    for (int family = 0; family < 10; ++family) {
        // Linear is 0 and each family takes three values in the order in, out, in-out. Family 0 is
        // thus 1, 2, 3 (sine) and family 9 is 28, 29, 30 (bounce).
        const auto in = static_cast<Ease>(1 + family * 3);
        const auto out = static_cast<Ease>(2 + family * 3);
        const auto inOut = static_cast<Ease>(3 + family * 3);
        SCOPED_TRACE(Easing::Name(in));
        for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
            // For quad at 0.25, out is 1 - 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.f - Easing::Evaluate(in, 1.f - t), 1e-5f);
            if (in != Ease::InElastic && in != Ease::InBack) {  // those use their own in-out parameters
                // Compares the first half of in-out with the in curve at half size: quad at t =
                // 0.4 gives 0.16 / 2 = 0.08 at 0.2.
                EXPECT_NEAR(Easing::Evaluate(inOut, t * 0.5f), 0.5f * Easing::Evaluate(in, t), 1e-5f);
            }
        }
    }
}

TEST(EasingTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InSine, 1.f / 3.f, 1.f - std::cos(3.14159265f / 6.f)},
        {Ease::InExpo, 0.5f, 1.f / 32.f}, {Ease::OutBounce, 1.f / 2.75f, 1.f},
    };
    // The expected values follow from the usual formulas: OutCubic at 0.5 is 1 - 0.125, and InExpo
    // at 0.5 is 2 to the power -5. OutBounce first touches 1 at 1 / 2.75.
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease);
}

TEST(EasingTest, BackOvershootIsConfigurable) {
    // In-back dips below 0 before rising; a larger overshoot dips deeper, 0 makes it a cubic.
    const float mild = Easing::Evaluate(Ease::InBack, 0.3f);
    const float strong = Easing::Evaluate(Ease::InBack, 0.3f, 5.f);
    EXPECT_LT(mild, 0.f);
    EXPECT_LT(strong, mild);
    // With no overshoot just the cube is left, 0.3 * 0.3 * 0.3 = 0.027.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.3f, 0.f), 0.027f, 1e-6f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f, 2.f), 1.f);
    // Elastic amplitude above 1 swings wider.
    float wide = 0, narrow = 0;
    for (int i = 1; i < 100; ++i) {
        narrow = std::fmax(narrow, Easing::Evaluate(Ease::OutElastic, i / 100.f));
        // For elastic curves the third argument is the amplitude, where the back curves take it as
        // the overshoot.
        wide = std::fmax(wide, Easing::Evaluate(Ease::OutElastic, i / 100.f, 2.f));
    }
    EXPECT_GT(wide, narrow);
}

}  // namespace
