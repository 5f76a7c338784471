/*
 * Checks small value types: ranges that hold two ends, and a point that is compared and hashed by
 * its coordinates times scale times 1000, rounded to whole numbers. Because equality and hash
 * follow the same rounding, points that differ by noise share one entry in a set. The expected
 * hashes are fixed numbers, so a change to the rounding or the combination shows up here.
 */
#include <gtest/gtest.h>

#include "engine/core/HashSet.h"
#include "engine/core/Vector2.h"
#include "kelmo/containers/FloatRange.h"
#include "kelmo/containers/HashVector.h"
#include "kelmo/containers/IntRange.h"

using Engine::Vector2;
using Kelmo::FloatRange;
using Kelmo::HashVector;
using Kelmo::IntRange;

namespace {

TEST(RangeTest, IntRangeOrdersItsEndsAndFloatRangeDoesNot) {
    IntRange i(5, 2);
    EXPECT_EQ(i.min, 2);
    EXPECT_EQ(i.max, 5);
    EXPECT_EQ(i.length(), 3);
    FloatRange f(5.0f, 2.0f);
    EXPECT_EQ(f.min, 5.0f);
    EXPECT_EQ(f.max, 2.0f);
    EXPECT_EQ(f.length(), -3.0f);
}

TEST(RangeTest, CopyIsANewRangeWithTheSameFields) {
    auto original = std::make_shared<IntRange>(1, 4);
    original->min = 9;  // fields set later are kept as set
    // Copy takes the fields as they stand and does not order them again, so min stays 9 above a
    // max of 4.
    auto copy = original->Copy();
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->min, 9);
    EXPECT_EQ(copy->max, 4);
    // The true length, 2^32 - 1, does not fit in 32 bits and comes out as -1. The lowest int is
    // written as a subtraction because the literal 2147483648 is too large for an int.
    EXPECT_EQ(IntRange(-2147483647 - 1, 2147483647).length(), -1);  // wraps like the runtime
}

// Hashes computed by hand from the rounding and pair-combination rules.
struct HashCase {
    Vector2 v;
    float scale;
    int32_t hash;
};

TEST(HashVectorTest, HashMatchesTheDocumentedCombination) {
    const HashCase cases[] = {
        {{1.0f, 2.0f}, 1.0f, 34568},
        {{0.0f, 0.0f}, 1.0f, 32},
        {{2e6f, -2e6f}, 1.0f, 1428322336},  // the offsets overflow 32 bits: wraps, no trap
        {{-1.5f, 0.25f}, 2.0f, 2147384532},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HashVector::GetHashCode(c.v, c.scale), c.hash) << c.v.x << "," << c.v.y;
        EXPECT_EQ(HashVector(c.v, c.scale).GetHashCode(), c.hash);
        // Going through uint32_t means a negative hash would widen to size_t with zeros and not
        // with sign bits.
        EXPECT_EQ(std::hash<HashVector>{}(HashVector(c.v, c.scale)), static_cast<std::size_t>(static_cast<uint32_t>(c.hash)));
    }
}

TEST(HashVectorTest, PointsThatRoundToTheSameThousandthsAreEqual) {
    EXPECT_TRUE(HashVector({0.0004f, 0.0f}, 1.0f) == HashVector({0.0f, 0.0f}, 1.0f));
    EXPECT_FALSE(HashVector({0.0006f, 0.0f}, 1.0f) == HashVector({0.0f, 0.0f}, 1.0f));
    // Ties go to the even neighbour: 2.5 thousandths-of-scale rounds to 2, 3.5 to 4.
    const float s = 0.0625f;
    EXPECT_TRUE(HashVector({0.04f, 0.0f}, s) == HashVector({0.032f, 0.0f}, s));
    EXPECT_TRUE(HashVector({0.056f, 0.0f}, s) == HashVector({0.064f, 0.0f}, s));
    EXPECT_FALSE(HashVector({0.04f, 0.0f}, s) == HashVector({0.056f, 0.0f}, s));
    // A scale of 0 makes every point equal.
    EXPECT_TRUE(HashVector({3.0f, -7.0f}, 0.0f) == HashVector({100.0f, 5.0f}, 0.0f));
    // A scale given alone makes the origin at that scale.
    EXPECT_TRUE(HashVector(2.0f) == HashVector({0.0f, 0.0f}, 2.0f));
}

TEST(HashVectorTest, EqualsAPlainVectorAtItsOwnScale) {
    HashVector h({1.0f, 1.0f}, 10.0f);
    // At scale 10 the step is 0.0001: 10000.4 and 9999.6 both round to 10000, while 1.0001 below
    // gives 10001.
    EXPECT_TRUE(h.Equals(Vector2(1.00004f, 0.99996f)));
    EXPECT_FALSE(h.Equals(Vector2(1.0001f, 1.0f)));
    EXPECT_TRUE(h.Equals(HashVector({1.00004f, 1.0f}, 10.0f)));
}

TEST(HashVectorTest, ASetMergesPointsThatDifferByNoise) {
    Engine::HashSet<HashVector> set;
    set.Add(HashVector({1.0f, 2.0f}, 1.0f));
    // Rounds to (1000, 2000) like the first point, while 1.01 below gives 1010 and so a second
    // entry.
    set.Add(HashVector({1.0001f, 1.9999f}, 1.0f));
    set.Add(HashVector({1.01f, 2.0f}, 1.0f));
    EXPECT_EQ(set.Count(), 2);
}

TEST(HashVectorTest, TextShowsRoundedCoordinatesAndTheHash) {
    EXPECT_EQ(HashVector({1.0f, 2.0f}, 1.0f).ToString(), "(1, 2) #34568");
    // 2.5 is a tie and goes to the even 2, and -0.4 must print as 0 without a minus sign. The
    // first 7 characters are compared, which leaves the hash out.
    EXPECT_EQ(HashVector({2.5f, -0.4f}, 1.0f).ToString().str().substr(0, 7), "(2, 0) ");
}

} // namespace

namespace {

TEST(RangeTest, RangesAreSerializableRecords) {
    const Engine::TypeInfo& f = Engine::TypeOf<FloatRange>();
    EXPECT_EQ(f.FullName(), "Kelmo.FloatRange");
    ASSERT_EQ(f.OwnFields().size(), 2u);
    // Fields are read by position, so their order is checked as well as their names.
    EXPECT_EQ(f.OwnFields()[0].name, "min");
    EXPECT_EQ(f.OwnFields()[1].name, "max");
    const Engine::TypeInfo& i = Engine::TypeOf<IntRange>();
    EXPECT_EQ(i.FullName(), "Kelmo.IntRange");
    ASSERT_NE(i.FindField("max"), nullptr);
    EXPECT_EQ(i.FindField("max")->kind->category, Engine::FieldCategory::Int32);
}

} // namespace
