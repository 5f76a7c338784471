/*
 * Runs the shared row-or-column passes with isVertical true, so heights add up down the column
 * while widths take the largest child. Children are collected before the first pass reads them.
 */
#include "kelmo/layout/KeVerticalLayoutGroup.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(KeVerticalLayoutGroup, "Kelmo") {}

void KeVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    KeLayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void KeVerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

void KeVerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }

void KeVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

} // namespace Kelmo
