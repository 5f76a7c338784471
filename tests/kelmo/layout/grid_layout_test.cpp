// Grids: row and column counts per constraint, the start corner and axis,
// exact fits, unbounded columns, the totals, and the block alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelmo/layout/KeGridLayoutGroup.h"
#include "layout_fixture.h"

namespace {

using namespace Engine;
using Kelmo::KeGridLayoutGroup;
using Corner = KeGridLayoutGroup::Corner;
using Axis = KeGridLayoutGroup::Axis;
using Constraint = KeGridLayoutGroup::Constraint;

class GridLayout : public Testing::LayoutTest {
protected:
    Ref<KeGridLayoutGroup> Grid(float width, float height, int children) {
        auto grid = MakeGroup<KeGridLayoutGroup>(width, height);
        for (int i = 0; i < children; ++i) cells.push_back(AddPlainChild(grid, 10, 10));
        return grid;
    }
    std::vector<Ref<RectTransform>> cells;
};

struct Cell {
    int index, column, row;
};

struct PlacementCase {
    const char* name;
    Constraint constraint;
    int count;
    Corner corner;
    Axis axis;
    int children;
    float width, height;
    Vector2 cellSize, spacing;
    std::vector<Cell> expected;
};

class GridPlacement : public GridLayout, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(GridPlacement, ChildrenLandInTheirCells) {
    const PlacementCase& c = GetParam();
    auto grid = Grid(c.width, c.height, c.children);
    grid->constraint(c.constraint);
    grid->constraintCount(c.count);
    grid->startCorner(c.corner);
    grid->startAxis(c.axis);
    grid->cellSize(c.cellSize);
    grid->spacing(c.spacing);
    Rebuild(grid);
    for (const Cell& e : c.expected) {
        SCOPED_TRACE("child " + std::to_string(e.index));
        const auto& cell = cells[static_cast<size_t>(e.index)];
        EXPECT_FLOAT_EQ(Width(cell), c.cellSize.x);
        EXPECT_FLOAT_EQ(Height(cell), c.cellSize.y);
        EXPECT_FLOAT_EQ(Left(cell), static_cast<float>(e.column) * (c.cellSize.x + c.spacing.x));
        EXPECT_FLOAT_EQ(Top(cell), static_cast<float>(e.row) * (c.cellSize.y + c.spacing.y));
    }
}

const Vector2 kCell{100, 100};
const Vector2 kNoGap{0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, GridPlacement,
    ::testing::Values(
        // Three columns, seven children: the last row holds one child, first or last column.
        PlacementCase{"FixedColumnsUpperLeft", Constraint::FixedColumnCount, 3, Corner::UpperLeft, Axis::Horizontal, 7,
                      300, 300, kCell, kNoGap, {{0, 0, 0}, {2, 2, 0}, {3, 0, 1}, {6, 0, 2}}},
        PlacementCase{"FixedColumnsUpperRight", Constraint::FixedColumnCount, 3, Corner::UpperRight,
                      Axis::Horizontal, 7, 300, 300, kCell, kNoGap, {{0, 2, 0}, {2, 0, 0}, {6, 2, 2}}},
        // Lower right, horizontal: the first child in the bottom-right cell, filling leftwards, then upwards.
        PlacementCase{"LowerRightFillsLeftThenUp", Constraint::FixedColumnCount, 2, Corner::LowerRight,
                      Axis::Horizontal, 4, 200, 200, kCell, kNoGap, {{0, 1, 1}, {1, 0, 1}, {2, 1, 0}, {3, 0, 0}}},
        // Two rows, five children, vertical start: three columns filled column by column.
        PlacementCase{"FixedRowsVerticalAxis", Constraint::FixedRowCount, 2, Corner::UpperLeft, Axis::Vertical, 5,
                      300, 200, kCell, kNoGap, {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}, {4, 2, 0}}},
        // 320 = 3 cells of 100 and 2 gaps of 10 exactly: three columns fit.
        PlacementCase{"ExactFitKeepsTheColumn", Constraint::Flexible, 2, Corner::UpperLeft, Axis::Horizontal, 4, 320,
                      400, kCell, Vector2{10, 10}, {{2, 2, 0}, {3, 0, 1}}},
        // Cell width plus spacing of 0: columns are unbounded, so one row.
        PlacementCase{"NoWidthMeansOneRow", Constraint::Flexible, 2, Corner::UpperLeft, Axis::Horizontal, 3, 100,
                      300, Vector2{50, 100}, Vector2{-50, 0}, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(GridLayout, FlexibleHeightFollowsTheColumnsThatFit) {
    auto grid = Grid(250, 100, 5);
    Rebuild(grid);
    // Two columns of 100 fit in 250; five children need three rows.
    EXPECT_FLOAT_EQ(grid->minHeight(), 300.0f);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), 300.0f);
    EXPECT_FLOAT_EQ(grid->flexibleHeight(), -1.0f);
    // One column at least, the square root of the count rounded up preferred.
    EXPECT_FLOAT_EQ(grid->minWidth(), 100.0f);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), 300.0f);
    EXPECT_FLOAT_EQ(grid->flexibleWidth(), -1.0f);
}

struct TotalsCase {
    const char* name;
    Constraint constraint;
    int count;
    int children;
    float minWidth, preferredWidth, height;
};

class GridTotals : public GridLayout, public ::testing::WithParamInterface<TotalsCase> {};

// Cells 100 by 100, spacing 10 by 5, padding 3 on every side.
TEST_P(GridTotals, TotalsPerConstraint) {
    const TotalsCase& c = GetParam();
    auto grid = Grid(1000, 1000, c.children);
    grid->padding(RectOffset(3, 3, 3, 3));
    grid->spacing({10, 5});
    grid->constraint(c.constraint);
    grid->constraintCount(c.count);
    Rebuild(grid);
    EXPECT_FLOAT_EQ(grid->minWidth(), c.minWidth);
    EXPECT_FLOAT_EQ(grid->preferredWidth(), c.preferredWidth);
    EXPECT_FLOAT_EQ(grid->minHeight(), c.height);
    EXPECT_FLOAT_EQ(grid->preferredHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridTotals,
    ::testing::Values(
        // Three columns: 6 children are exactly two rows (not three).
        TotalsCase{"FixedColumnsExactMultiple", Constraint::FixedColumnCount, 3, 6, 6 + 330 - 10, 6 + 330 - 10,
                   6 + 210 - 5},
        TotalsCase{"FixedColumnsRemainder", Constraint::FixedColumnCount, 3, 7, 326, 326, 6 + 315 - 5},
        // Two rows: 4 children are exactly two columns.
        TotalsCase{"FixedRowsExactMultiple", Constraint::FixedRowCount, 2, 4, 6 + 220 - 10, 6 + 220 - 10,
                   6 + 210 - 5},
        // No children, flexible: zero preferred columns leave the padding less one spacing.
        TotalsCase{"FlexibleEmpty", Constraint::Flexible, 2, 0, 6 + 110 - 10, 6 - 10, 6 - 5}),
    [](const ::testing::TestParamInfo<TotalsCase>& info) { return std::string(info.param.name); });

TEST_F(GridLayout, TheUsedBlockIsPlacedByTheAlignment) {
    auto grid = Grid(400, 400, 2);
    grid->childAlignment(TextAnchor::MiddleCenter);
    Rebuild(grid);
    // Four columns would fit; two are used, one row: a block of 200 by 100.
    EXPECT_FLOAT_EQ(Left(cells[0]), 100.0f);
    EXPECT_FLOAT_EQ(Top(cells[0]), 150.0f);
    EXPECT_FLOAT_EQ(Left(cells[1]), 200.0f);
}

TEST_F(GridLayout, ConstraintCountIsAtLeastOneAndSettersMarkOnlyOnAChange) {
    auto grid = Grid(400, 400, 1);
    Step();
    ASSERT_EQ(Pending(), 0);
    grid->cellSize({100, 100});
    grid->spacing({0, 0});
    grid->constraintCount(2);
    grid->startCorner(Corner::UpperLeft);
    EXPECT_EQ(Pending(), 0);
    grid->constraintCount(0);
    EXPECT_EQ(grid->constraintCount(), 1);
    EXPECT_EQ(Pending(), 1);
}

} // namespace
