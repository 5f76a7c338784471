// AnimationCurve (cubic Hermite keys, wrap modes, key editing) and Gradient,
// against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/core/Exceptions.h"
#include "engine/json/FieldReader.h"
#include "engine/json/FieldWriter.h"
#include "engine/json/Json.h"

namespace AnimTests {
namespace {

using namespace Engine;

// The expected values come from the polynomial: at s = 0.25 it is 3 * 0.0625 - 2 * 0.015625 =
// 0.15625, and s = 0.75 gives the mirrored 1 - 0.15625 = 0.84375.
TEST(AnimationCurveTest, EaseInOutFollowsTheSmoothstepPolynomial) {
    // Flat tangents: v(s) = 3s^2 - 2s^3 between the keys.
    AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case {
        float t;
        float v;
    };
    for (Case k : {Case{0.0f, 0.0f}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.84375f}, Case{1.0f, 1.0f}}) {
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-6f) << "t = " << k.t;
    }
    // Scaled in time and value: from (2, 10) to (4, 6); at t = 2.5, s = 0.25.
    AnimationCurve d = AnimationCurve::EaseInOut(2.0f, 10.0f, 4.0f, 6.0f);
    // The curve covers a fraction 0.15625 of the way from 10 down to 6, which is 9.375.
    EXPECT_NEAR(d.Evaluate(2.5f), 10.0f - 4.0f * 0.15625f, 1e-5f);
    // A falloff from 1 to 0.
    EXPECT_NEAR(AnimationCurve::EaseInOut(0, 1, 1, 0).Evaluate(0.75f), 0.15625f, 1e-6f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Keys (0, 0, out 2) and (2, 1, in 0): dt = 2, m0 = 4, m1 = 0. At t = 1, s = 0.5:
    // h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 -> 0.125 * 4 + 0.5 * 1 = 1.0.
    AnimationCurve c({Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(2.0f, 1.0f, 0.0f, 0.0f)});
    // The out tangent of 2 is a slope per unit of time, so it is multiplied by dt before
    // weighting. Left unscaled, the result would be 0.125 * 2 + 0.5 = 0.75.
    EXPECT_NEAR(c.Evaluate(1.0f), 1.0f, 1e-6f);
    // At t = 0.5, s = 0.25: h10 = 0.140625, h01 = 0.15625 -> 0.5625 + 0.15625.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.71875f, 1e-6f);
    // An infinite tangent makes a step that holds the first key's value.
    AnimationCurve step({Keyframe(0.0f, 3.0f, 0.0f, std::numeric_limits<float>::infinity()), Keyframe(1.0f, 7.0f)});
    // The step holds right up to the next key, and that key's own time already belongs to the new
    // value.
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 3.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 7.0f);
}

TEST(AnimationCurveTest, LinearAndConstantCurves) {
    AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    // The slope is (6 - 2) / (3 - 1) = 2. Both facing tangents must equal it, or the Hermite
    // segment would bend away from a straight line.
    EXPECT_FLOAT_EQ(line[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(line[1].inTangent, 2.0f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-6f);
    EXPECT_NEAR(line.Evaluate(2.5f), 5.0f, 1e-6f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 4.0f).Evaluate(0.3f), 4.0f);
    // Both ends share the time 1, so there is no segment to build and the curve keeps a single
    // key.
    EXPECT_EQ(AnimationCurve::EaseInOut(1.0f, 2.0f, 1.0f, 5.0f).length(), 1);
}

TEST(AnimationCurveTest, OutsideTheKeysTheWrapModesApply) {
    AnimationCurve c = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);  // clamped
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 4.0f);
    c.postWrapMode(WrapMode::Loop);
    // Time 2.5 wraps to 0.5 in the two-unit range, and the slope of 2 gives 1.
    EXPECT_NEAR(c.Evaluate(2.5f), 1.0f, 1e-6f);
    c.postWrapMode(WrapMode::PingPong);
    // PingPong runs back from the end: 0.5 past it is the same as time 1.5, which gives 3.
    EXPECT_NEAR(c.Evaluate(2.5f), 3.0f, 1e-6f);
    c.preWrapMode(WrapMode::Loop);
    // Looping before the first key counts back from the end, so -0.5 becomes 1.5 and gives 3. The
    // pre and post modes are independent.
    EXPECT_NEAR(c.Evaluate(-0.5f), 3.0f, 1e-6f);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    // A curve without keys evaluates to zero instead of failing.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve one({Keyframe(2.0f, 9.0f)});
    // With one key there is no segment to interpolate, so its value holds on both sides.
    EXPECT_FLOAT_EQ(one.Evaluate(-5.0f), 9.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(5.0f), 9.0f);
}

TEST(AnimationCurveTest, AddingMovingAndRemovingKeysKeepsThemInTimeOrder) {
    AnimationCurve c;
    // AddKey returns the index at which the key lands after sorting, so earlier indices can go
    // stale with each insertion.
    EXPECT_EQ(c.AddKey(1.0f, 4.0f), 0);
    EXPECT_FLOAT_EQ(c[0].inTangent, 0.0f);  // alone: flat
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(2.0f, 6.0f), 2);
    // The refused key changes nothing: the length stays 3, and the later slopes still use the
    // value 4 at time 1.
    EXPECT_EQ(c.AddKey(1.0f, 100.0f), -1);  // a key already sits at that time
    ASSERT_EQ(c.length(), 3);
    // The last key has a neighbour on one side only, so its slope is (6 - 4) / (2 - 1) = 2.
    EXPECT_FLOAT_EQ(c[2].inTangent, 2.0f);  // one-sided slope at the end
    EXPECT_EQ(c.AddKey(0.5f, 1.0f), 1);
    // The new key's own value of 1 plays no part in its tangent: (4 - 0) / (1 - 0) = 4.
    EXPECT_FLOAT_EQ(c[1].outTangent, 4.0f);  // slope between its neighbours (0,0) and (1,4)

    // Moving the first key to time 3 puts it behind those at 0.5, 1 and 2, so its index changes
    // from 0 to 3.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3.0f, 1.0f)), 3);
    EXPECT_FLOAT_EQ(c[0].time, 0.5f);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 3);
    // Three keys are left, so 2 is the last valid index.
    EXPECT_THROW(c.RemoveKey(3), IndexOutOfRangeException);
    EXPECT_THROW((void)c[-1], IndexOutOfRangeException);

    // Replacing the whole list sorts it too; callers need not pass keys in order.
    c.keys({Keyframe(5.0f, 1.0f), Keyframe(1.0f, 2.0f)});
    EXPECT_FLOAT_EQ(c.keys().front().time, 1.0f);
}

TEST(AnimationCurveTest, ACurveReadsAndWritesThroughItsMemberTable) {
    AnimationCurve c = AnimationCurve::EaseInOut(0.0f, 1.0f, 2.0f, 3.0f);
    c.postWrapMode(WrapMode::Loop);
    FieldWriter writer;
    JsonValue json = writer.Write(c);
    EXPECT_EQ(json["keys"].size(), 2u);
    // The wrap mode is written as its number, not its name.
    EXPECT_EQ(json["postWrapMode"], 2);
    AnimationCurve back;
    FieldReader reader("test");
    // The JSON leaves out the tangents and the pre-wrap mode. Equality with the original therefore
    // also needs missing fields to keep defaults that match its flat tangents.
    reader.Read(Json::Parse(R"({ "keys": [ { "time": 2, "value": 3 }, { "time": 0, "value": 1 } ], "postWrapMode": 2 })"),
                back);
    EXPECT_TRUE(back == c);  // keys sorted after reading
}

TEST(GradientTest, ANewGradientIsOpaqueWhite) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaKeysSeparately) {
    Gradient g;
    // The colour and alpha lists differ in length and times, so a mix-up between the two would
    // show in the results.
    g.SetKeys({GradientColorKey(Color(1, 0, 0), 0.0f), GradientColorKey(Color(0, 0, 1), 0.5f),
               GradientColorKey(Color(0, 1, 0), 1.0f)},
              {GradientAlphaKey(0.0f, 0.25f), GradientAlphaKey(1.0f, 0.75f)});
    struct Case {
        float t;
        Color c;
    };
    // At t = 0.625 the colour is a quarter of the way from blue to green, (0.625 - 0.5) / 0.5,
    // while alpha is (0.625 - 0.25) / 0.5 = 0.75. Times before the first or after the last key of
    // a list hold that key's value.
    for (Case k : {Case{0.0f, Color(1, 0, 0, 0)}, Case{0.25f, Color(0.5f, 0, 0.5f, 0)}, Case{0.5f, Color(0, 0, 1, 0.5f)},
                   Case{0.625f, Color(0, 0.25f, 0.75f, 0.75f)}, Case{1.0f, Color(0, 1, 0, 1)},
                   Case{-3.0f, Color(1, 0, 0, 0)}, Case{7.0f, Color(0, 1, 0, 1)}}) {
        Color c = g.Evaluate(k.t);
        EXPECT_NEAR(c.r, k.c.r, 1e-6f) << "t = " << k.t;
        EXPECT_NEAR(c.g, k.c.g, 1e-6f) << "t = " << k.t;
        EXPECT_NEAR(c.b, k.c.b, 1e-6f) << "t = " << k.t;
        EXPECT_NEAR(c.a, k.c.a, 1e-6f) << "t = " << k.t;
    }
}

TEST(GradientTest, FixedModeTakesTheNextKey) {
    Gradient g;
    g.mode(GradientMode::Fixed);
    // Only colour keys are set here. The comparisons with opaque colours rely on the new
    // gradient's alpha keys staying at 1.
    g.colorKeys({GradientColorKey(Color::red(), 0.3f), GradientColorKey(Color::blue(), 1.0f)});
    EXPECT_EQ(g.Evaluate(0.1f), Color::red());
    // A key's own time still belongs to it; the next colour starts just after, at 0.31.
    EXPECT_EQ(g.Evaluate(0.3f), Color::red());
    EXPECT_EQ(g.Evaluate(0.31f), Color::blue());
    // An empty key list is refused with an exception.
    EXPECT_THROW(g.alphaKeys({}), ArgumentException);
}

} // namespace
} // namespace AnimTests
