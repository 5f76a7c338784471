/*
 * Runs the shared row-or-column passes with isVertical false, so widths add up along the row while
 * heights take the largest child. Children are collected before the first pass reads them.
 */
#include "kelmo/layout/KeHorizontalLayoutGroup.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(KeHorizontalLayoutGroup, "Kelmo") {}

void KeHorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    KeLayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void KeHorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void KeHorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }

void KeHorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

} // namespace Kelmo
