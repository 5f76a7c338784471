#pragma once
// KeGridLayoutGroup: lays the children out in a grid of equal cells, from a
// start corner, filling rows (start axis horizontal) or columns (vertical)
// first. The column or row count is fixed, or, under the flexible constraint,
// as many as fit the group's rectangle. The block of used cells is placed by
// the padding and the child alignment.
// Component menu: "Layout/Ke Grid Layout Group".
#include <cstdint>

#include "engine/core/Vector2.h"
#include "kelmo/layout/KeLayoutGroup.h"

namespace Kelmo {

class KeGridLayoutGroup : public KeLayoutGroup {
    ENGINE_TYPE(KeGridLayoutGroup, KeLayoutGroup)
public:
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    static constexpr const char* ComponentMenu = "Layout/Ke Grid Layout Group";

    KeGridLayoutGroup() = default;

    Corner startCorner() const noexcept { return m_StartCorner; }
    void startCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis startAxis() const noexcept { return m_StartAxis; }
    void startAxis(Axis value) { SetProperty(m_StartAxis, value); }
    Engine::Vector2 cellSize() const noexcept { return m_CellSize; }
    void cellSize(Engine::Vector2 value) { SetProperty(m_CellSize, value); }
    Engine::Vector2 spacing() const noexcept { return m_Spacing; }
    void spacing(Engine::Vector2 value) { SetProperty(m_Spacing, value); }
    Constraint constraint() const noexcept { return m_Constraint; }
    void constraint(Constraint value) { SetProperty(m_Constraint, value); }
    int32_t constraintCount() const noexcept { return m_ConstraintCount; }
    // Values below 1 are raised to 1.
    void constraintCount(int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Sizes every child to the cell size.
    void SetLayoutHorizontal() override;
    // Places every child on both axes.
    void SetLayoutVertical() override;

protected:
    void SetCellsAlongAxis(int32_t axis);

    // Serialized.
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    Engine::Vector2 m_CellSize{100.0f, 100.0f};
    Engine::Vector2 m_Spacing{0.0f, 0.0f};
    Constraint m_Constraint = Constraint::Flexible;
    int32_t m_ConstraintCount = 2;

private:
    // The constraint count as used: a serialized value below 1 counts as 1, so
    // no count divides by zero.
    int32_t usedConstraintCount() const noexcept { return m_ConstraintCount < 1 ? 1 : m_ConstraintCount; }
};

} // namespace Kelmo
