/*
 * Tests rotations mostly by what they do to known vectors, so the checks do not depend on which of
 * the two quaternions for a rotation is returned. AngleAxis is pinned down first and then serves
 * as the reference for Euler, products and interpolation. Quaternion equality here is the
 * approximate ==, except where Equals is called. Degenerate input such as zero axes, opposite
 * vectors and a view direction parallel to up must still give a usable rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"

using Engine::Quaternion;
using Engine::Vector3;

namespace {

// Compares each component within an absolute tolerance, as rotated vectors carry rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(QuaternionTest, AngleAxisRotatesCounterClockwiseAboutTheAxis) {
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::forward()) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::up()) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::right()) * Vector3::up(), Vector3::forward());
    // The axis has length 5, so it must be normalized first; otherwise the result would not be a
    // pure rotation. Half a turn about z negates x and y and keeps z.
    ExpectNear(Quaternion::AngleAxis(180.0f, Vector3(0.0f, 0.0f, 5.0f)) * Vector3(1.0f, 2.0f, 3.0f),
               Vector3(-1.0f, -2.0f, 3.0f));
    // A zero axis is no rotation.
    EXPECT_TRUE(Quaternion::AngleAxis(45.0f, Vector3::zero()).Equals(Quaternion::identity()));
    Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::forward());
    // A quaternion stores half the angle: sin 45 goes along the axis and cos 45 into w.
    EXPECT_FLOAT_EQ(q.z, 0.707106769f);
    EXPECT_FLOAT_EQ(q.w, 0.707106769f);
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::up());
    // Order matters: z first, then x, then y.
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 90.0f) * Vector3::right(), Vector3::forward());
    // Pitch takes forward to down, and the yaw that follows leaves down where it is. With yaw
    // first, forward would end up at right.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::forward(), Vector3::down());
    Quaternion composed = Quaternion::AngleAxis(30.0f, Vector3::up()) * Quaternion::AngleAxis(20.0f, Vector3::right()) *
                          Quaternion::AngleAxis(10.0f, Vector3::forward());
    // A product applies its rightmost factor first, so the z rotation stands last above. Euler
    // still takes its arguments in x, y, z order.
    EXPECT_TRUE(Quaternion::Euler(20.0f, 30.0f, 10.0f) == composed);
}

// Angles passed to Euler and the angles expected from eulerAngles, in degrees.
struct EulerCase {
    Vector3 in;
    Vector3 out;
};

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    // Pitch stays within 90 degrees either way, so the same triple comes back apart from wrapping:
    // -30 reads as 330 and 725 as 5.
    const EulerCase cases[] = {
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{-30.0f, 200.0f, 350.0f}, {330.0f, 200.0f, 350.0f}},
        {{45.0f, -45.0f, 0.0f}, {45.0f, 315.0f, 0.0f}},
        {{0.0f, 0.0f, -90.0f}, {0.0f, 0.0f, 270.0f}},
        {{0.0f, 0.0f, 725.0f}, {0.0f, 0.0f, 5.0f}},
        {{89.0f, 10.0f, 10.0f}, {89.0f, 10.0f, 10.0f}},
        {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},     // straight down: roll folds into yaw
        {{-90.0f, 30.0f, 0.0f}, {270.0f, 30.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        // The tolerance is wider than the default, since converting to a quaternion and back loses
        // precision.
        ExpectNear(e, c.out, 2e-3f);
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripAsRotations) {
    // The grid covers 9 * 7 * 5 = 315 rotations, including pitches beyond 90 degrees and the poles
    // themselves.
    for (float x = -180.0f; x <= 180.0f; x += 45.0f)
        for (float y = -180.0f; y <= 180.0f; y += 60.0f)
            for (float z = -180.0f; z <= 180.0f; z += 75.0f) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.eulerAngles();
                for (float a : {e.x, e.y, e.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                // Rotations are compared rather than angles, because one rotation can be written
                // as several triples and a different one may come back.
                EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(e)), 0.05f) << x << " " << y << " " << z;
            }
    // A tiny negative angle must not read back as 360.
    float z = Quaternion::AngleAxis(-0.00001f, Vector3::forward()).eulerAngles().z;
    // Adding 360 to about -0.00001 rounds to exactly 360 in float, where neighbouring values are
    // about 0.00003 apart. Wrapping alone is therefore not enough to stay below 360.
    EXPECT_GE(z, 0.0f);
    EXPECT_LT(z, 360.0f);
}

TEST(QuaternionTest, ProductInverseAngleAndEquality) {
    Quaternion a = Quaternion::AngleAxis(30.0f, Vector3::up());
    Quaternion b = Quaternion::AngleAxis(60.0f, Vector3::up());
    // Rotations about the same axis add their angles: 30 + 60 = 90.
    EXPECT_TRUE(a * b == Quaternion::AngleAxis(90.0f, Vector3::up()));
    EXPECT_TRUE(a * Quaternion::Inverse(a) == Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), b), 60.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
    // q and -q are the same rotation: Angle sees that, == (a plain dot test) does not.
    Quaternion neg(-a.x, -a.y, -a.z, -a.w);
    // The dot product of a unit quaternion with its negative is -1, far from the 1 that equality
    // looks for.
    EXPECT_FALSE(a == neg);
    EXPECT_EQ(Quaternion::Angle(a, neg), 0.0f);
    // Rotating a vector uses the quaternion twice, so the two minus signs cancel.
    ExpectNear(neg * Vector3::forward(), a * Vector3::forward());
    EXPECT_FALSE(a == b);
    ExpectNear(Quaternion::identity() * Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0f));
}

TEST(QuaternionTest, FromToAndLookRotation) {
    ExpectNear(Quaternion::FromToRotation(Vector3::right(), Vector3::up()) * Vector3::right(), Vector3::up());
    // Opposite vectors have a zero cross product and so give no axis; some perpendicular axis has
    // to be chosen. The next check repeats this along another direction, so a single fixed axis
    // would not do.
    ExpectNear(Quaternion::FromToRotation(Vector3::right(), Vector3::left()) * Vector3::right(), Vector3::left());
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
    // Only direction counts, so a longer vector the same way needs no rotation.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::up(), Vector3(0.0f, 5.0f, 0.0f)) == Quaternion::identity());
    Vector3 dir = Vector3(1.0f, 2.0f, -2.0f).normalized();
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), dir) * Vector3::forward(), dir);

    EXPECT_TRUE(Quaternion::LookRotation(Vector3::forward()) == Quaternion::identity());
    Quaternion look = Quaternion::LookRotation(Vector3::right());
    ExpectNear(look * Vector3::forward(), Vector3::right());
    ExpectNear(look * Vector3::up(), Vector3::up());
    ExpectNear(Quaternion::LookRotation(dir, Vector3::up()) * Vector3::forward(), dir);
    // A zero vector has no direction to look along and yields identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // With the view direction parallel to up, their cross product gives no sideways axis. Forward
    // must still reach the requested direction; the roll is left open.
    ExpectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(QuaternionTest, SlerpAndLerpClampAndTakeTheShortWay) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::forward());
    EXPECT_TRUE(Quaternion::Slerp(from, to, 0.5f) == Quaternion::AngleAxis(45.0f, Vector3::forward()));
    // The weight is clamped to 1 here, while the unclamped form below carries on to 2 * 90 = 180
    // degrees.
    EXPECT_TRUE(Quaternion::Slerp(from, to, 2.0f) == to);
    EXPECT_TRUE(Quaternion::SlerpUnclamped(from, to, 2.0f) == Quaternion::AngleAxis(180.0f, Vector3::forward()));
    // At the halfway point Lerp and Slerp agree by symmetry; at weights such as 0.25 they would
    // differ slightly.
    EXPECT_TRUE(Quaternion::Lerp(from, to, 0.5f) == Quaternion::AngleAxis(45.0f, Vector3::forward()));
    Quaternion negTo(-to.x, -to.y, -to.z, -to.w);
    // negTo is the same rotation as to, but its dot product with from is negative. Without
    // flipping the sign, halfway would lie on the long way round, at -135 degrees instead of 45.
    EXPECT_TRUE(Quaternion::Slerp(from, negTo, 0.5f) == Quaternion::AngleAxis(45.0f, Vector3::forward()));
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 30.0f) == Quaternion::AngleAxis(30.0f, Vector3::forward()));
    // The limit is in degrees and exceeds the 90 that remain, so the turn stops at the target
    // without overshooting.
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 120.0f) == to);
}

} // namespace
