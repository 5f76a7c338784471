/*
 * Computes a grid's size requests and then sizes and places its children. The two Calculate
 * methods turn the child count and the constraint into column and row counts, and those into space
 * along each axis. The two SetLayout methods share SetCellsAlongAxis, which sizes cells in the
 * horizontal pass and positions them in the vertical one. Under the flexible constraint the row
 * count depends on the group's current width, so the horizontal results must be applied before the
 * vertical ones are calculated.
 */
#include "kelmo/layout/KeGridLayoutGroup.h"

#include <limits>

#include "engine/core/Mathf.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(KeGridLayoutGroup, "Kelmo") {
    type.Field("m_StartCorner", &KeGridLayoutGroup::m_StartCorner, FieldAccess::Protected);
    type.Field("m_StartAxis", &KeGridLayoutGroup::m_StartAxis, FieldAccess::Protected);
    type.Field("m_CellSize", &KeGridLayoutGroup::m_CellSize, FieldAccess::Protected);
    type.Field("m_Spacing", &KeGridLayoutGroup::m_Spacing, FieldAccess::Protected);
    type.Field("m_Constraint", &KeGridLayoutGroup::m_Constraint, FieldAccess::Protected);
    type.Field("m_ConstraintCount", &KeGridLayoutGroup::m_ConstraintCount, FieldAccess::Protected);
}

namespace {

// Ceiling of count / per less a little, so an exact multiple stays whole.
int32_t CeilAlmost(int32_t count, int32_t per) {
    // 6 children at 3 per line give 1.999, which rounds up to 2; 7 give about 2.332, which rounds
    // up to 3.
    return Mathf::CeilToInt(static_cast<float>(count) / static_cast<float>(per) - 0.001f);
}

// Cells that fit `space`, at least 1; the small addition keeps an exact fit.
int32_t CellsThatFit(float space, float padding, float cell, float gap) {
    // One gap is added to the space because n cells have only n - 1 gaps between them. For a space
    // of 320, no padding, cells of 100 and gaps of 10, 330.001 / 110 gives 3.
    return Mathf::Max(1, Mathf::FloorToInt((space - padding + gap + 0.001f) / (cell + gap)));
}

} // namespace

void KeGridLayoutGroup::constraintCount(int32_t value) { SetProperty(m_ConstraintCount, Mathf::Max(1, value)); }

void KeGridLayoutGroup::CalculateLayoutInputHorizontal() {
    KeLayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t n = rectChildren.Count();
    int32_t minColumns = 0;
    int32_t preferredColumns = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = usedConstraintCount();
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilAlmost(n, usedConstraintCount());
    } else {
        minColumns = 1;
        // The preferred shape is close to a square: 10 children have a root of about 3.16 and so
        // ask for 4 columns.
        preferredColumns = Mathf::CeilToInt(Mathf::Sqrt(static_cast<float>(n)));
    }
    const float paddingH = static_cast<float>(m_Padding.horizontal());
    // Each column is counted with a gap, so the one after the last column is taken off again: 3
    // columns of 100 with gaps of 10 need 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(paddingH + (m_CellSize.x + m_Spacing.x) * static_cast<float>(minColumns) - m_Spacing.x,
                          paddingH + (m_CellSize.x + m_Spacing.x) * static_cast<float>(preferredColumns) - m_Spacing.x,
                          -1.0f, 0);
}

void KeGridLayoutGroup::CalculateLayoutInputVertical() {
    const int32_t n = rectChildren.Count();
    int32_t minRows = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minRows = CeilAlmost(n, usedConstraintCount());
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minRows = usedConstraintCount();
    } else {
        // Uses the width the group has now, not the preferred column count, so a narrower group
        // asks for more rows.
        const float width = rectTransform()->rect().size().x;
        const int32_t cellCountX =
            CellsThatFit(width, static_cast<float>(m_Padding.horizontal()), m_CellSize.x, m_Spacing.x);
        minRows = Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellCountX));
    }
    const float minSpace = static_cast<float>(m_Padding.vertical()) +
                           (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
    // Minimum and preferred height are equal, since the row count is already settled by this
    // point.
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void KeGridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }

void KeGridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// Axis 0 writes sizes and anchors, and axis 1 writes positions on both axes. Placement waits for
// the second pass because the flexible cell counts need the final width and height together.
void KeGridLayoutGroup::SetCellsAlongAxis(int32_t axis) {
    const int32_t n = rectChildren.Count();
    if (axis == 0) {
        // Sizes only; the positions are set in the vertical pass.
        for (int32_t i = 0; i < n; ++i) {
            RectTransform* rect = rectChildren[i].get();
            if (!rect) continue;
            m_Tracker.Add(this, rect,
                          DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                              DrivenTransformProperties::SizeDelta);
            // Both anchors go to the parent's upper left corner, so the size delta set below is
            // the cell's actual size and does not stretch with the parent.
            rect->anchorMin(Vector2::up());
            rect->anchorMax(Vector2::up());
            rect->sizeDelta(m_CellSize);
        }
        return;
    }

    const Vector2 size = rectTransform()->rect().size();
    int32_t cellCountX = 1;
    int32_t cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellCountX = usedConstraintCount();
        // Integer division rounded up: 7 children in 3 columns give 2 full rows and 1 more for the
        // remainder. With no more children than columns the count stays at 1.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellCountY = usedConstraintCount();
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell plus gap of zero or less would make the division meaningless, so the count is
        // treated as unlimited and clamped to the children further down.
        if (m_CellSize.x + m_Spacing.x <= 0.0f)
            cellCountX = std::numeric_limits<int32_t>::max();
        else
            cellCountX = CellsThatFit(size.x, static_cast<float>(m_Padding.horizontal()), m_CellSize.x, m_Spacing.x);
        if (m_CellSize.y + m_Spacing.y <= 0.0f)
            cellCountY = std::numeric_limits<int32_t>::max();
        else
            cellCountY = CellsThatFit(size.y, static_cast<float>(m_Padding.vertical()), m_CellSize.y, m_Spacing.y);
    }

    // Relies on the numeric order of Corner: the remainder is 1 for the right corners and the
    // quotient is 1 for the lower ones, so LowerRight (3) gives 1 and 1.
    const int32_t cornerX = static_cast<int32_t>(m_StartCorner) % 2;
    const int32_t cornerY = static_cast<int32_t>(m_StartCorner) / 2;

    int32_t cellsPerMainAxis = 0;
    int32_t actualCellCountX = 0;
    int32_t actualCellCountY = 0;
    // cellsPerMainAxis decides where a line wraps, while the actual counts cover only the cells in
    // use. For 5 children in 3 fixed columns these are 3 columns and 2 rows, so alignment works on
    // the occupied block.
    if (m_StartAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        actualCellCountX = Mathf::Clamp(cellCountX, 1, n);
        actualCellCountY =
            Mathf::Clamp(cellCountY, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = Mathf::Clamp(cellCountY, 1, n);
        actualCellCountX =
            Mathf::Clamp(cellCountX, 1, Mathf::CeilToInt(static_cast<float>(n) / static_cast<float>(cellsPerMainAxis)));
    }

    const Vector2 requiredSpace(
        static_cast<float>(actualCellCountX) * m_CellSize.x + static_cast<float>(actualCellCountX - 1) * m_Spacing.x,
        static_cast<float>(actualCellCountY) * m_CellSize.y + static_cast<float>(actualCellCountY - 1) * m_Spacing.y);
    const Vector2 startOffset(GetStartOffset(0, requiredSpace.x), GetStartOffset(1, requiredSpace.y));

    // With 3 cells per line, child 5 lands in column 2, row 1 when filling rows, and in column 1,
    // row 2 when filling columns.
    for (int32_t i = 0; i < n; ++i) {
        int32_t positionX = 0;
        int32_t positionY = 0;
        if (m_StartAxis == Axis::Horizontal) {
            positionX = i % cellsPerMainAxis;
            positionY = i / cellsPerMainAxis;
        } else {
            positionX = i / cellsPerMainAxis;
            positionY = i % cellsPerMainAxis;
        }
        // Mirrors within the used block: of 3 columns, column 0 becomes 2, so a partly filled row
        // starts from the right.
        if (cornerX == 1) positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1) positionY = actualCellCountY - 1 - positionY;

        RectTransform* rect = rectChildren[i].get();
        // A null child is skipped but keeps its index, so its cell stays empty and later children
        // do not move up.
        if (!rect) continue;
        SetChildAlongAxis(rect, 0, startOffset.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(positionX),
                          m_CellSize.x);
        SetChildAlongAxis(rect, 1, startOffset.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(positionY),
                          m_CellSize.y);
    }
}

} // namespace Kelmo
