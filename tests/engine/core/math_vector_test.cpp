/*
 * Fixes the arithmetic contract of the float and integer vectors: tolerant == against exact
 * Equals, the length below which normalising gives zero, angle signs, clamping, conversions and
 * checked errors. Each test builds its own values and shares no state. Most inputs are chosen so
 * that the results are exact in float, such as 3-4-5 triangles; == or EXPECT_FLOAT_EQ appears
 * where a square root, division or angle may round.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector3Int.h"

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;

namespace {

TEST(VectorTest, EqualityIsSquaredDistanceBelowOneTenBillionth) {
    // 0.9e-5 apart: squared 8.1e-11, equal; 1.1e-5 apart: 1.21e-10, not equal.
    EXPECT_TRUE(Vector2(1.0f, 2.0f) == Vector2(1.0f + 0.9e-5f, 2.0f));
    EXPECT_FALSE(Vector2(0.0f, 0.0f) == Vector2(1.1e-5f, 0.0f));
    EXPECT_TRUE(Vector3(0.0f, 0.0f, 0.0f) == Vector3(0.0f, 0.0f, 0.9e-5f));
    EXPECT_FALSE(Vector3(0.0f, 0.0f, 0.0f) == Vector3(0.0f, 0.0f, 1.1e-5f));
    EXPECT_TRUE(Vector2(0.0f, 0.0f) != Vector2(1.1e-5f, 0.0f));
    // Equals is exact (dictionary keys and list searches use it).
    EXPECT_FALSE(Vector2(1.0f, 2.0f).Equals(Vector2(1.0f + 0.9e-5f, 2.0f)));
    EXPECT_TRUE(Vector2(0.0f, 0.0f).Equals(Vector2(-0.0f, 0.0f)));
    // Positive and negative zero compare equal but differ in their bits, so the hash must treat
    // them alike or equal keys would land in different buckets.
    EXPECT_EQ(std::hash<Vector2>{}(Vector2(0.0f, 1.0f)), std::hash<Vector2>{}(Vector2(-0.0f, 1.0f)));
}

// The limit applies to the length itself, not its square: 0.9e-5 collapses to zero while 1.1e-5
// becomes a full unit vector.
TEST(VectorTest, NormalizeGivesZeroAtOrBelowOneHundredThousandth) {
    EXPECT_TRUE(Vector2(0.9e-5f, 0.0f).normalized().Equals(Vector2::zero()));
    EXPECT_TRUE(Vector2(1.1e-5f, 0.0f).normalized().Equals(Vector2(1.0f, 0.0f)));
    EXPECT_TRUE(Vector3(0.0f, 0.9e-5f, 0.0f).normalized().Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3(0.0f, 1.1e-5f, 0.0f).normalized().Equals(Vector3(0.0f, 1.0f, 0.0f)));
    Vector2 v(3.0f, 4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    EXPECT_EQ(Vector2(3.0f, 4.0f).magnitude(), 5.0f);
    // The square root is exact here: 4 + 9 + 36 = 49.
    EXPECT_EQ(Vector3(2.0f, 3.0f, 6.0f).magnitude(), 7.0f);
}

TEST(VectorTest, Vector2AnglesAndPerpendicular) {
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1.0f, 1.0f), Vector2::up()), 45.0f);
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN from a division
    // by zero.
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right(), Vector2::left()), 180.0f);
    // Counterclockwise turns are positive, so swapping the arguments flips the sign.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
    EXPECT_TRUE(Vector2::Perpendicular(Vector2(2.0f, 1.0f)).Equals(Vector2(-1.0f, 2.0f)));
    // With the normal up, the dot product is -1, and v - 2 * (-1) * up turns (1, -1) into (1, 1).
    EXPECT_TRUE(Vector2::Reflect(Vector2(1.0f, -1.0f), Vector2::up()).Equals(Vector2(1.0f, 1.0f)));
}

TEST(VectorTest, LerpClampsMoveTowardsStopsAtTarget) {
    EXPECT_TRUE(Vector2::Lerp(Vector2::zero(), Vector2(10.0f, 20.0f), 2.0f).Equals(Vector2(10.0f, 20.0f)));
    EXPECT_TRUE(Vector2::LerpUnclamped(Vector2::zero(), Vector2(10.0f, 20.0f), 2.0f).Equals(Vector2(20.0f, 40.0f)));
    EXPECT_TRUE(Vector3::Lerp(Vector3::zero(), Vector3::one(), -1.0f).Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), Vector3(0.0f, 0.0f, 10.0f), 4.0f).Equals(Vector3(0.0f, 0.0f, 4.0f)));
    // The distance is exactly 5, equal to the step, so the target itself is returned without
    // rounding.
    EXPECT_TRUE(Vector3::MoveTowards(Vector3::zero(), Vector3(0.0f, 3.0f, 4.0f), 5.0f).Equals(Vector3(0.0f, 3.0f, 4.0f)));
    // Start and target coincide, so there is no direction to move in; even a negative step must
    // give the target back.
    EXPECT_TRUE(Vector2::MoveTowards(Vector2::one(), Vector2::one(), -1.0f).Equals(Vector2::one()));
    // Scaling from length 50 to 5 may round, hence the tolerant ==. The shorter vector below comes
    // back unchanged and is compared exactly.
    EXPECT_TRUE(Vector2::ClampMagnitude(Vector2(30.0f, 40.0f), 5.0f) == Vector2(3.0f, 4.0f));
    EXPECT_TRUE(Vector2::ClampMagnitude(Vector2(0.3f, 0.4f), 5.0f).Equals(Vector2(0.3f, 0.4f)));
}

TEST(VectorTest, Vector3CrossProjectAndSignedAngle) {
    EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()).Equals(Vector3::forward()));
    // The axis need not be a unit vector: the dot product 8 over the squared length 4 gives 2,
    // times (0, 2, 0) is (0, 4, 0).
    EXPECT_TRUE(Vector3::Project(Vector3(3.0f, 4.0f, 5.0f), Vector3(0.0f, 2.0f, 0.0f)).Equals(Vector3(0.0f, 4.0f, 0.0f)));
    EXPECT_TRUE(Vector3::Project(Vector3(3.0f, 4.0f, 5.0f), Vector3::zero()).Equals(Vector3::zero()));
    EXPECT_TRUE(Vector3::ProjectOnPlane(Vector3(3.0f, 4.0f, 5.0f), Vector3::up()).Equals(Vector3(3.0f, 0.0f, 5.0f)));
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::up(), Vector3::forward()), 90.0f);
    // The axis decides the sign only: reversing it turns 90 into -90.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::right(), Vector3::up(), Vector3::back()), -90.0f);
    EXPECT_EQ(Vector3::Distance(Vector3(1.0f, 1.0f, 1.0f), Vector3(1.0f, 4.0f, 5.0f)), 5.0f);
}

TEST(VectorTest, ConversionsBetweenTwoAndThreeDimensions) {
    // These conversions are implicit. Going to three dimensions sets z to 0; going back drops z
    // silently.
    Vector3 v3 = Vector2(1.0f, 2.0f);
    EXPECT_TRUE(v3.Equals(Vector3(1.0f, 2.0f, 0.0f)));
    Vector2 v2 = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(v2.Equals(Vector2(1.0f, 2.0f)));
    Vector2 fromInt = Vector2Int(3, -4);
    EXPECT_TRUE(fromInt.Equals(Vector2(3.0f, -4.0f)));
    Vector3 fromInt3 = Vector3Int(1, 2, 3);
    EXPECT_TRUE(fromInt3.Equals(Vector3(1.0f, 2.0f, 3.0f)));
}

TEST(VectorTest, IndexersThrowOutOfRange) {
    Vector2 v(1.0f, 2.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_THROW(v[2], Engine::IndexOutOfRangeException);
    Vector3 w;
    EXPECT_THROW(w[-1], Engine::IndexOutOfRangeException);
    Vector3Int c;
    EXPECT_THROW(c[3], Engine::IndexOutOfRangeException);
}

TEST(VectorTest, IntVectorsAreHashableKeysWithCheckedDivision) {
    // The repeated {1, -1, 0} must collapse, which needs the hash and == to agree, so four entries
    // leave three.
    std::unordered_set<Vector3Int> cells{{0, 0, 0}, {1, -1, 0}, {1, -1, 0}, {0, 1, -1}};
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells.count(Vector3Int::zero()));
    // Division truncates toward zero, so -7 / 2 is -3 where a floor would give -4.
    EXPECT_TRUE((Vector3Int(-7, 7, 0) / 2) == Vector3Int(-3, 3, 0));
    // Integer division by zero is undefined behaviour in C++, so the operator has to test the
    // divisor before dividing.
    EXPECT_THROW(Vector3Int(1, 1, 1) / 0, Engine::DivideByZeroException);
    EXPECT_THROW(Vector2Int(1, 1) / 0, Engine::DivideByZeroException);
    // Halves round to the even neighbour: 2.5 gives 2, not 3, and -2.5 gives -2. FloorToInt goes
    // downward, so -0.5 gives -1.
    EXPECT_TRUE(Vector2Int::RoundToInt(Vector2(2.5f, -2.5f)) == Vector2Int(2, -2));
    EXPECT_TRUE(Vector2Int::FloorToInt(Vector2(-0.5f, 0.5f)) == Vector2Int(-1, 0));
    EXPECT_EQ(Vector3Int(1, -2, 2).sqrMagnitude(), 9);
}

} // namespace
