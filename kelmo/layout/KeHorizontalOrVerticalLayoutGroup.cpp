/*
 * Measures and places children for both the row and the column group, which differ here only in
 * the isVertical flag. CalcAlongAxis folds the child sizes into one minimum, preferred and
 * flexible total per axis and stores them in the base class; SetChildrenAlongAxis reads those
 * totals back to divide the real size. An axis must therefore be measured before it is placed, and
 * both steps need rectChildren already filled. Both ask GetChildSizes with the same switches, so
 * the totals and the placement agree.
 */
#include "kelmo/layout/KeHorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Mathf.h"
#include "engine/ui/LayoutUtility.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(KeHorizontalOrVerticalLayoutGroup, "Kelmo") {
    type.Field("m_Spacing", &KeHorizontalOrVerticalLayoutGroup::m_Spacing, FieldAccess::Protected);
    type.Field("m_ChildForceExpandWidth", &KeHorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth,
               FieldAccess::Protected);
    type.Field("m_ChildForceExpandHeight", &KeHorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight,
               FieldAccess::Protected);
    type.Field("m_ChildControlWidth", &KeHorizontalOrVerticalLayoutGroup::m_ChildControlWidth, FieldAccess::Protected);
    type.Field("m_ChildControlHeight", &KeHorizontalOrVerticalLayoutGroup::m_ChildControlHeight,
               FieldAccess::Protected);
    type.Field("m_ChildScaleWidth", &KeHorizontalOrVerticalLayoutGroup::m_ChildScaleWidth, FieldAccess::Protected);
    type.Field("m_ChildScaleHeight", &KeHorizontalOrVerticalLayoutGroup::m_ChildScaleHeight, FieldAccess::Protected);
}

KeHorizontalOrVerticalLayoutGroup::ChildSizes KeHorizontalOrVerticalLayoutGroup::GetChildSizes(
    RectTransform* child, int32_t axis, bool controlSize, bool childForceExpand) {
    ChildSizes sizes;
    if (controlSize) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled reports its current size as both minimum and
        // preferred, so it neither shrinks nor grows. Force expand can still raise its flexible
        // size below, which enlarges its cell but not the child.
        sizes.min = child->sizeDelta()[axis];
        sizes.preferred = sizes.min;
        sizes.flexible = 0.0f;
    }
    // A floor, not a replacement: a flexible size of 0 becomes 1, while 3 stays 3.
    if (childForceExpand) sizes.flexible = Mathf::Max(sizes.flexible, 1.0f);
    return sizes;
}

void KeHorizontalOrVerticalLayoutGroup::CalcAlongAxis(int32_t axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    const bool childForceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;

    // True on the cross axis. A row (isVertical false) gets false for axis 0 and true for axis 1;
    // a column gets the reverse.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int32_t count = rectChildren.Count();
    for (int32_t i = 0; i < count; ++i) {
        RectTransform* child = rectChildren[i].get();
        if (!child) continue;
        ChildSizes sizes = GetChildSizes(child, axis, controlSize, childForceExpand);
        if (useScale) {
            const float scale = child->localScale()[axis];
            sizes.min *= scale;
            sizes.preferred *= scale;
            // The flexible size is scaled as well because placement multiplies each child's share
            // by its scale. With a surplus of 100 and two children of flexible 1 scaled 1 and 3,
            // the total is 4, a unit is 25, and the children take 25 and 75.
            sizes.flexible *= scale;
        }
        if (alongOtherAxis) {
            // Across the main axis the children do not queue up, so the largest one decides.
            // Padding is added to each candidate because the running total already contains it.
            totalMin = Mathf::Max(sizes.min + combinedPadding, totalMin);
            totalPreferred = Mathf::Max(sizes.preferred + combinedPadding, totalPreferred);
            totalFlexible = Mathf::Max(sizes.flexible, totalFlexible);
        } else {
            totalMin += sizes.min + m_Spacing;
            totalPreferred += sizes.preferred + m_Spacing;
            totalFlexible += sizes.flexible;
        }
    }

    // The loop added a spacing after the last child too. With padding 10, children of 30 and 50
    // and spacing 5, the sum is 100 and the result 95.
    if (!alongOtherAxis && count > 0) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // Keeps the preferred total from dropping below the minimum, so the range that
    // SetChildrenAlongAxis divides by is not negative.
    totalPreferred = Mathf::Max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void KeHorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int32_t axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    const bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    const bool childForceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const float combinedPadding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());

    const bool alongOtherAxis = isVertical != (axis == 1);
    const int32_t count = rectChildren.Count();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (int32_t i = 0; i < count; ++i) {
            RectTransform* child = rectChildren[i].get();
            if (!child) continue;
            const ChildSizes sizes = GetChildSizes(child, axis, controlSize, childForceExpand);
            const float scaleFactor = useScale ? child->localScale()[axis] : 1.0f;
            // With size 200 and padding 20 the inner size is 180: a child of minimum 50 and
            // preferred 100 gets 100, a flexible one gets 180, and one whose minimum is 190 gets
            // 190 and overflows the padding.
            const float requiredSpace =
                Mathf::Clamp(innerSize, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
            const float startOffset = GetStartOffset(axis, requiredSpace * scaleFactor);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, startOffset, requiredSpace, scaleFactor);
            } else {
                // The child keeps its size and is aligned inside its cell: a 100 wide child in a
                // cell of 180, centred, moves by 40. Without a flexible size the cell equals the
                // child and the offset is 0.
                const float offsetInCell = (requiredSpace - child->sizeDelta()[axis]) * alignmentOnAxis;
                SetChildAlongAxisWithScale(child, axis, startOffset + offsetInCell, scaleFactor);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? m_Padding.left() : m_Padding.top());
    float itemFlexibleMultiplier = 0.0f;
    // The totals are those stored by the last CalcAlongAxis for this axis, with padding and
    // spacing included.
    const float surplusSpace = size - GetTotalPreferredSize(axis);
    if (surplusSpace > 0.0f) {
        // With nothing flexible the whole block is shifted by the alignment; its padding is taken
        // off first because GetStartOffset adds it again. Otherwise the surplus is priced per
        // flexible unit: size 300, preferred 200 and flexible 4 give 25 a unit.
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            itemFlexibleMultiplier = surplusSpace / GetTotalFlexibleSize(axis);
    }
    float minMaxLerp = 0.0f;
    // Skipped when both totals are equal, which would divide by zero. With minimum 100, preferred
    // 200 and size 150 the fraction is 0.5; below the minimum it stays 0, so the children keep
    // their minimum sizes and run past the end.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));

    for (int32_t i = 0; i < count; ++i) {
        RectTransform* child = rectChildren[i].get();
        if (!child) continue;
        const ChildSizes sizes = GetChildSizes(child, axis, controlSize, childForceExpand);
        const float scaleFactor = useScale ? child->localScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(sizes.min, sizes.preferred, minMaxLerp);
        childSize += sizes.flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scaleFactor);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scaleFactor);
        }
        // Advances by the scaled cell, not by the child's own size, so an uncontrolled child still
        // takes up its full share.
        pos += childSize * scaleFactor + m_Spacing;
    }
}

} // namespace Kelmo
