/*
 * Pins the numeric edge cases of colours, rectangles, boxes, planes, rays and layer masks by
 * building small values and comparing the results with hand-computed ones. The shape tests share
 * nothing and run in any order. The layer tests write to one static name table, so they run in a
 * fixture that resets it after each test. EXPECT_EQ and Equals are used where the arithmetic
 * should come out exactly, and EXPECT_FLOAT_EQ where rounding may creep in.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Plane.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

using namespace Engine;

namespace {

TEST(ColorTest, TextFormHasThreeDecimals) {
    EXPECT_EQ(Color(1.0f, 0.5f, 0.25f, 1.0f).ToString(), "RGBA(1.000, 0.500, 0.250, 1.000)");
    EXPECT_EQ(Color::yellow().ToString(), "RGBA(1.000, 0.922, 0.016, 1.000)");
    EXPECT_EQ(Color::clear().ToString(), "RGBA(0.000, 0.000, 0.000, 0.000)");
    // Decimal halfway values go to the upper neighbour: 0.0005 prints as 0.001 and 0.0015 as
    // 0.002. The three-argument constructor leaves alpha at 1.
    EXPECT_EQ(Color(0.0005f, 0.0015f, 1.0f).ToString(), "RGBA(0.001, 0.002, 1.000, 1.000)");
}

TEST(ColorTest, NamedColoursEqualityAndLerp) {
    EXPECT_TRUE(Color(1.0f, 0.0f, 0.0f) == Color::red());
    // Yellow is stored as 235/255 and 4/255, about 0.9216 and 0.0157, which is why its text form
    // shows 0.922 and 0.016.
    EXPECT_TRUE(Color::yellow().Equals(Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f)));
    EXPECT_TRUE(Color::gray() == Color::grey());
    // Equality is approximate, as for 4D vectors.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1.0f) == Color(0.5f + 0.9e-5f, 0.5f, 0.5f, 1.0f));
    // The cut-off lies between the two offsets: 1.1e-5 squared is 1.21e-10, while 0.9e-5 squared
    // is only 8.1e-11.
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1.0f) == Color(0.5f + 1.1e-5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f).Equals(Color(0.5f, 0.5f, 0.5f, 1.0f)));
    // Lerp limits t to 1, so t = 3 stops at white. LerpUnclamped below extrapolates instead: 0 +
    // 0.5 * 2 = 1 for red and for alpha.
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f).Equals(Color::white()));
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear(), Color(0.5f, 0.0f, 0.0f, 0.5f), 2.0f).Equals(Color(1.0f, 0.0f, 0.0f, 1.0f)));
}

TEST(RectTest, ContainsIncludesMinimumEdgesOnly) {
    Rect r(0.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_TRUE(r.Contains(Vector2(0.0f, 0.0f)));
    EXPECT_TRUE(r.Contains(Vector2(1.999f, 1.0f)));
    // The maximum edge is excluded, so a point on the border between two adjacent rectangles
    // belongs to one of them only.
    EXPECT_FALSE(r.Contains(Vector2(2.0f, 1.0f)));
    EXPECT_FALSE(r.Contains(Vector2(1.0f, 2.0f)));
    EXPECT_FALSE(r.Contains(Vector2(-0.001f, 1.0f)));
    EXPECT_TRUE(r.center().Equals(Vector2(1.0f, 1.0f)));
}

TEST(RectTest, NegativeSizeNeedsAllowInverse) {
    // Built from an upper-left and a lower-right corner: height -4.
    Rect r(Vector2(-5.0f, 2.0f), Vector2(10.0f, -4.0f));
    // yMax is y plus height, 2 + (-4) = -2, so with a negative size it lies below the starting
    // edge.
    EXPECT_EQ(r.yMax(), -2.0f);
    // Without the flag no point can match, since y would have to be at least 2 and below -2. With
    // it the edges are taken in either order, so 0 lies inside -2..2 and 3 does not.
    EXPECT_FALSE(r.Contains(Vector2(0.0f, 0.0f)));
    EXPECT_TRUE(r.Contains(Vector3(0.0f, 0.0f, 0.0f), true));
    EXPECT_FALSE(r.Contains(Vector3(0.0f, 3.0f, 0.0f), true));
    Rect other(-1.0f, -1.0f, 2.0f, 2.0f);
    EXPECT_FALSE(r.Overlaps(other));
    EXPECT_TRUE(r.Overlaps(other, true));
}

TEST(RectTest, EdgesMinMaxAndOverlaps) {
    Rect r = Rect::MinMaxRect(1.0f, 2.0f, 4.0f, 6.0f);
    EXPECT_EQ(r.width(), 3.0f);
    EXPECT_EQ(r.height(), 4.0f);
    // Moving the left edge from 1 to 0 must widen the rectangle from 3 to 4; keeping the width
    // would shift the right edge to 3.
    r.xMin(0.0f);  // keeps the right edge
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.width(), 4.0f);
    EXPECT_FALSE(Rect(0.0f, 0.0f, 1.0f, 1.0f).Overlaps(Rect(1.0f, 0.0f, 1.0f, 1.0f)));  // touching only
    EXPECT_TRUE(Rect(0.0f, 0.0f, 1.0f, 1.0f).Overlaps(Rect(0.5f, 0.5f, 1.0f, 1.0f)));
    EXPECT_TRUE(Rect(0.0f, 0.0f, 0.0f, 0.0f) == Rect::zero());
}

TEST(BoundsTest, EncapsulateContainsAndIntersectsIncludeFaces) {
    // The second argument is the full size, not the half size, so 2 puts the faces at -1 and 1.
    Bounds b(Vector3::zero(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(b.min().Equals(Vector3(-1.0f, -1.0f, -1.0f)));
    EXPECT_TRUE(b.Contains(Vector3(1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(b.Contains(Vector3(1.0f, 1.001f, 1.0f)));
    // The x range grows from -1..1 to -1..3, which moves the centre to 1 and makes the size 4; y
    // and z already include the point.
    b.Encapsulate(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(b.max().Equals(Vector3(3.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(b.center().Equals(Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(b.size().Equals(Vector3(4.0f, 2.0f, 2.0f)));
    // This box spans x 3..5 and shares only the face x = 3 with b. The next one starts at 3.5 and
    // leaves a gap.
    Bounds touching(Vector3(4.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(b.Intersects(touching));
    Bounds apart(Vector3(4.5f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_FALSE(b.Intersects(apart));
    b.Encapsulate(apart);
    EXPECT_TRUE(b.max().Equals(Vector3(5.5f, 1.0f, 1.0f)));
}

TEST(PlaneTest, RaycastHitsBehindAndParallel) {
    Plane ground(Vector3(0.0f, 2.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));  // y = 1, normal up
    // The normal of length 2 is reduced to unit length, and the distance is minus its dot product
    // with the point: -(1 * 1) = -1.
    EXPECT_FLOAT_EQ(ground.distance(), -1.0f);
    float enter = 99.0f;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -2.0f, 0.0f)), enter));
    // The result is in world units, 5 - 1 = 4, because the ray normalises its direction of length
    // 2.
    EXPECT_FLOAT_EQ(enter, 4.0f);
    enter = 99.0f;
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3::right()), enter));
    // A parallel ray overwrites the output with 0, so callers must test the return value first.
    EXPECT_EQ(enter, 0.0f);
    enter = 99.0f;
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3::up()), enter));
    // For a plane behind the origin the call fails but still reports the signed distance.
    EXPECT_FLOAT_EQ(enter, -4.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0.0f, 1.5f, 0.0f)));
    EXPECT_FALSE(ground.GetSide(Vector3(0.0f, 1.0f, 0.0f)));
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(7.0f, -2.0f, 3.0f)), -3.0f);
}

TEST(PlaneTest, RayDirectionIsNormalisedAndGetPointWalksIt) {
    Ray ray(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(ray.direction().Equals(Vector3::forward()));
    EXPECT_TRUE(ray.GetPoint(2.5f).Equals(Vector3(1.0f, 0.0f, 2.5f)));
    Ray2D ray2(Vector2::zero(), Vector2(0.0f, -3.0f));
    EXPECT_TRUE(ray2.GetPoint(2.0f).Equals(Vector2(0.0f, -2.0f)));
}

class LayerMaskTest : public ::testing::Test {
protected:
    // Names set by one test would otherwise stay visible to the next, because the table is static.
    void TearDown() override { LayerMask::ResetLayerNames(); }
};

TEST_F(LayerMaskTest, BuiltInNamesAndContentNames) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::SetLayerName(8, "Units");
    EXPECT_EQ(LayerMask::NameToLayer("Units"), 8);
    // Names without a layer add no bit, so the result is 256 + 32 = 288.
    EXPECT_EQ(LayerMask::GetMask("Units", "UI", "Missing"), (1 << 8) | (1 << 5));
    LayerMask::SetLayerName(31, "Top");
    // Layer 31 uses the sign bit, so the mask is a negative int32_t; compare masks by bits, not by
    // order.
    EXPECT_EQ(LayerMask::GetMask("Top"), static_cast<int32_t>(0x80000000u));
    EXPECT_THROW(LayerMask::SetLayerName(32, "X"), ArgumentOutOfRangeException);
    // A default-constructed String counts as null here and throws, unlike an unknown name, which
    // is ignored.
    EXPECT_THROW(LayerMask::GetMask({String()}), ArgumentNullException);
    LayerMask mask = LayerMask::GetMask("Water");
    EXPECT_EQ(mask.value(), 16);
    int32_t raw = mask;
    EXPECT_EQ(raw, 16);
}

TEST_F(LayerMaskTest, ResetForgetsContentNames) {
    LayerMask::SetLayerName(9, "Walls");
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Walls"), -1);
}

} // namespace
