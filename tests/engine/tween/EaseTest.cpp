/*
 * Pins down the easing functions as a table of numbers: the integer and name of the enumerators,
 * the curve values at chosen times, and the behaviour at and beyond the ends. EvaluateEase maps a
 * time from 0 to 1 to a progress value, which may leave that range in between but has to meet 0
 * and 1 exactly at the ends. IsValidEase, EvaluateEase and ToString have to agree on which
 * integers are eases, namely 0 to 35.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

TEST(EaseTest, IntegerValuesAreTheOnesDesignerDataStores) {
    struct Case {
        Ease ease;
        int32_t value;
        const char* name;
    };
    const Case cases[] = {
        {Ease::Unset, 0, "Unset"},         {Ease::Linear, 1, "Linear"},         {Ease::InSine, 2, "InSine"},
        {Ease::InOutSine, 4, "InOutSine"}, {Ease::OutQuad, 6, "OutQuad"},       {Ease::InCubic, 8, "InCubic"},
        {Ease::OutQuart, 12, "OutQuart"},  {Ease::InExpo, 17, "InExpo"},        {Ease::InOutCirc, 22, "InOutCirc"},
        {Ease::InElastic, 23, "InElastic"}, {Ease::OutBack, 27, "OutBack"},     {Ease::InOutBounce, 31, "InOutBounce"},
        {Ease::Flash, 32, "Flash"},        {Ease::InOutFlash, 35, "InOutFlash"},
    };
    // The name is looked up from the enumerator and again from the raw integer, the way a stored
    // number would be turned back into an ease.
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.ease), c.value) << c.name;
        EXPECT_EQ(ToString(c.ease), c.name);
        EXPECT_EQ(ToString(static_cast<Ease>(c.value)), c.name);
    }
}

TEST(EaseTest, HandComputedValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The In and Out forms mirror each other, In(t) = 1 - Out(1 - t), so at 0.5 each pair adds up
    // to 1: 0.765625 and 0.234375 for bounce, 1.015625 and -0.015625 for elastic. Flash runs up,
    // back and up again in thirds, so 1/6 is the middle of the first leg; there InFlash squares
    // the 0.5 to 0.25 and OutFlash gives 1 - 0.25.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::Unset, 0.25f, 0.4375f},      // the default ease is OutQuad
        {Ease::OutQuad, 0.25f, 0.4375f},    // 1 - 0.75^2
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::InOutQuad, 0.25f, 0.125f},   // 2 t^2
        {Ease::InOutQuad, 0.75f, 0.875f},   // 1 - (2 - 2t)^2 / 2
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, // 4 t^3
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},     // 2^(10t - 10)
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutCirc, 0.5f, 0.8660254f},  // sqrt(1 - 0.25)
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::InBack, 0.5f, -0.0876975f},  // 2.70158 / 8 - 1.70158 / 4: overshoots below 0
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},  // 2^-5 sin(4.25 * 2pi/3) + 1
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::Flash, 1.0f / 6.0f, 0.5f},   // half way to the end on the first leg
        {Ease::Flash, 1.0f / 3.0f, 1.0f},   // at the end
        {Ease::Flash, 0.5f, 0.5f},          // half way back
        {Ease::InFlash, 1.0f / 6.0f, 0.25f},
        {Ease::OutFlash, 1.0f / 6.0f, 0.75f},
    };
    // The tolerance is absolute and leaves room for float rounding in the powers and sines.
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 2e-6f) << ToString(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    for (int32_t v = 0; v <= 35; ++v) {
        Ease ease = static_cast<Ease>(v);
        // The ends are compared exactly, without a tolerance: a finished tween has to land on its
        // end value, not near it.
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << ToString(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << ToString(ease);
        // A time inside the range catches a root or power of a negative number, which the clamped
        // ends would not show.
        EXPECT_FALSE(std::isnan(EvaluateEase(ease, 0.37f))) << ToString(ease);
    }
}

TEST(EaseTest, ValuesOutsideTheEnumerationAreErrors) {
    // The values just outside both ends, and one far off. They must throw, not fall back to the
    // default ease as Unset does.
    for (int32_t v : {-1, 36, 1000}) {
        Ease ease = static_cast<Ease>(v);
        EXPECT_FALSE(IsValidEase(ease));
        EXPECT_THROW(EvaluateEase(ease, 0.5f), ArgumentOutOfRangeException);
        EXPECT_THROW(ToString(ease), ArgumentOutOfRangeException);
    }
}

} // namespace
