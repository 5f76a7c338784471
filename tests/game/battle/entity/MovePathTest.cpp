/*
 * Checks a path made of a start, impacts and an end, and the lookup that turns a travelled
 * distance into a point and a direction. Impacts are added in the order of travel, and AddImpact
 * writes each one's place in the path into the record itself; Complete then sets the end.
 * GetTotalDist and GetPoint work on the segments between these points, while recorded positions go
 * into a history of their own.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/fight/MovePath.h"

namespace {

using DM::ImpactRecord;
using DM::MovePath;
using Engine::Vector2;

// An impact at a point; a bounce turns the direction, a pierce keeps it.
std::shared_ptr<ImpactRecord> At(Vector2 pos, bool bounce) {
    Vector2 pre(1, 0);
    Vector2 post = bounce ? Vector2(0, 1) : pre;
    // The two directions decide whether the record is a bounce: (1,0) to (0,1) is a turn, (1,0) to
    // (1,0) is not.
    return std::make_shared<ImpactRecord>(nullptr, pos, pre, post, Vector2(-1, 0), 1, !bounce, false, false);
}

// Points along a segment come from float arithmetic, so they are compared within 0.0001 and not
// for equality.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(MovePath, StartsEmpty) {
    MovePath path(Vector2(1, 2), Vector2(0, 1));
    ExpectNear(path.start(), Vector2(1, 2));
    ExpectNear(path.startDir(), Vector2(0, 1));
    EXPECT_EQ(path.impacts().Count(), 0);
    EXPECT_EQ(path.history().Count(), 0);
    EXPECT_FALSE(path.isCompleted());
    EXPECT_EQ(path.bounceCount(), 0);
}

TEST(MovePath, NumbersImpactsAndBounces) {
    MovePath path(Vector2(0, 0), Vector2(1, 0));
    std::vector<std::shared_ptr<ImpactRecord>> impacts = {At(Vector2(1, 0), false), At(Vector2(2, 0), true),
                                                          At(Vector2(3, 0), false)};
    // The path shares these records and numbers them in place, so the new indices can be read
    // through the caller's own pointers.
    for (const auto& impact : impacts) path.AddImpact(impact);

    std::vector<int32_t> index, bounce;
    for (const auto& impact : impacts) {
        index.push_back(impact->index);
        bounce.push_back(impact->bounceIndex);
    }
    EXPECT_EQ(index, (std::vector<int32_t>{0, 1, 2}));
    // bounceIndex counts bounces alone, from 0, and is -1 for an impact that is none. Here the
    // middle impact turns, so it is bounce 0 although its index is 1.
    EXPECT_EQ(bounce, (std::vector<int32_t>{-1, 0, -1}));
    EXPECT_EQ(path.bounceCount(), 1);
    EXPECT_EQ(path.impacts()[1], impacts[1]);
    // A null impact is refused before anything is added, so the count stays at 3.
    EXPECT_THROW(path.AddImpact(nullptr), Engine::ArgumentNullException);
    EXPECT_EQ(path.impacts().Count(), 3);
}

TEST(MovePath, RecordsPositions) {
    MovePath path(Vector2(0, 0), Vector2(1, 0));
    path.AddPosition(Vector2(3, 4), 0.5f);
    ASSERT_EQ(path.history().Count(), 1);
    ExpectNear(path.history()[0]->point, Vector2(3, 4));
    // The distance is stored as passed, not measured: (3,4) lies 5 from the start, yet the entry
    // keeps 0.5.
    EXPECT_EQ(path.history()[0]->distance, 0.5f);
}

TEST(MovePath, CompleteKeepsTheEndDirection) {
    MovePath path(Vector2(0, 0), Vector2(1, 0));
    path.endDir(Vector2(0, -1));
    // Complete takes a point alone and leaves the end direction set before it untouched.
    path.Complete(Vector2(5, 5));
    EXPECT_TRUE(path.isCompleted());
    ExpectNear(path.end(), Vector2(5, 5));
    ExpectNear(path.endDir(), Vector2(0, -1));
}

// start (0,0) -> impact (3,4) -> impact (3,10) -> end (0,10): segments 5, 6, 3.
struct PointCase {
    const char* name;
    float distance;
    Vector2 point, direction;
};

class MovePathPoints : public ::testing::TestWithParam<PointCase> {
protected:
    // The start direction is the unit vector towards the first impact, (3/5, 4/5). The end
    // direction (0,1) differs from the last segment's (-1,0), so a case can tell which of the two
    // GetPoint returned.
    MovePathPoints() : path(Vector2(0, 0), Vector2(0.6f, 0.8f)) {
        path.AddImpact(At(Vector2(3, 4), true));
        path.AddImpact(At(Vector2(3, 10), true));
        path.endDir(Vector2(0, 1));
        path.Complete(Vector2(0, 10));
    }
    MovePath path;
};

TEST_P(MovePathPoints, GetPointWalksThePolyline) {
    EXPECT_FLOAT_EQ(path.GetTotalDist(), 14.0f);
    Vector2 direction;
    Vector2 point = path.GetPoint(GetParam().distance, direction);
    ExpectNear(point, GetParam().point);
    ExpectNear(direction, GetParam().direction);
}

// Distance 8 is 3 into the second segment, giving (3,7); 12 is 1 into the last, giving (2,10). An
// exact boundary belongs to the segment that ends there, so 5 still has the first direction and 14
// the last. Negative distances are held at the start, and past 14 the point stays at the end but
// the direction becomes endDir.
INSTANTIATE_TEST_SUITE_P(
    Distances, MovePathPoints,
    ::testing::Values(PointCase{"Start", 0.0f, Vector2(0, 0), Vector2(0.6f, 0.8f)},
                      PointCase{"Negative", -2.0f, Vector2(0, 0), Vector2(0.6f, 0.8f)},
                      PointCase{"FirstSegment", 2.5f, Vector2(1.5f, 2.0f), Vector2(0.6f, 0.8f)},
                      PointCase{"AtAnImpact", 5.0f, Vector2(3, 4), Vector2(0.6f, 0.8f)},
                      PointCase{"SecondSegment", 8.0f, Vector2(3, 7), Vector2(0, 1)},
                      PointCase{"LastSegment", 12.0f, Vector2(2, 10), Vector2(-1, 0)},
                      PointCase{"AtTheEnd", 14.0f, Vector2(0, 10), Vector2(-1, 0)},
                      PointCase{"Beyond", 20.0f, Vector2(0, 10), Vector2(0, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovePath, WithoutImpactsOneSegment) {
    MovePath path(Vector2(1, 1), Vector2(1, 0));
    path.Complete(Vector2(5, 1));
    EXPECT_FLOAT_EQ(path.GetTotalDist(), 4.0f);
    Vector2 direction;
    ExpectNear(path.GetPoint(1.0f, direction), Vector2(2, 1));
    ExpectNear(direction, Vector2(1, 0));
}

// A zero-length first segment would divide 0 by 0: the point is its start.
TEST(MovePath, ZeroLengthFirstSegmentGivesTheStart) {
    MovePath still(Vector2(2, 3), Vector2(1, 0));
    still.Complete(Vector2(2, 3));
    // A value GetPoint would not produce, so the (0,0) below must have been written by the call.
    Vector2 direction(9, 9);
    ExpectNear(still.GetPoint(0.0f, direction), Vector2(2, 3));
    ExpectNear(direction, Vector2(0, 0));

    MovePath struckAtStart(Vector2(2, 3), Vector2(1, 0));
    // This impact makes the first segment 0 long and the second 5. Distance 1 passes over the
    // empty one and lands 1 along the second, at (2,4).
    struckAtStart.AddImpact(At(Vector2(2, 3), true));
    struckAtStart.Complete(Vector2(2, 8));
    ExpectNear(struckAtStart.GetPoint(0.0f, direction), Vector2(2, 3));
    ExpectNear(struckAtStart.GetPoint(1.0f, direction), Vector2(2, 4));
    ExpectNear(direction, Vector2(0, 1));
}

} // namespace
