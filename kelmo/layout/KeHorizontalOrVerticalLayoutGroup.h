#pragma once
// KeHorizontalOrVerticalLayoutGroup: lays the children out along one axis (a
// row or a column). On the main axis the children share the group's size:
// first each grows from its minimum towards its preferred size by the same
// fraction, then the surplus goes to the flexible sizes. On the cross axis each
// child fills the inner size between its minimum and (when flexible) the whole
// size or its preferred size, placed by the child alignment.
#include <cstdint>

#include "kelmo/layout/KeLayoutGroup.h"

namespace Kelmo {

class KeHorizontalOrVerticalLayoutGroup : public KeLayoutGroup {
    ENGINE_TYPE(KeHorizontalOrVerticalLayoutGroup, KeLayoutGroup)
public:
    float spacing() const noexcept { return m_Spacing; }
    void spacing(float value) { SetProperty(m_Spacing, value); }
    bool childForceExpandWidth() const noexcept { return m_ChildForceExpandWidth; }
    void childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool childForceExpandHeight() const noexcept { return m_ChildForceExpandHeight; }
    void childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }
    bool childControlWidth() const noexcept { return m_ChildControlWidth; }
    void childControlWidth(bool value) { SetProperty(m_ChildControlWidth, value); }
    bool childControlHeight() const noexcept { return m_ChildControlHeight; }
    void childControlHeight(bool value) { SetProperty(m_ChildControlHeight, value); }
    bool childScaleWidth() const noexcept { return m_ChildScaleWidth; }
    void childScaleWidth(bool value) { SetProperty(m_ChildScaleWidth, value); }
    bool childScaleHeight() const noexcept { return m_ChildScaleHeight; }
    void childScaleHeight(bool value) { SetProperty(m_ChildScaleHeight, value); }

protected:
    KeHorizontalOrVerticalLayoutGroup() = default;

    // Totals of the children on `axis`; the main axis when `isVertical` matches the axis.
    void CalcAlongAxis(int32_t axis, bool isVertical);
    // Sizes and places the children on `axis`.
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

    // Serialized.
    float m_Spacing = 0.0f;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    bool m_ChildScaleWidth = false;
    bool m_ChildScaleHeight = false;

private:
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    static ChildSizes GetChildSizes(Engine::RectTransform* child, int32_t axis, bool controlSize, bool childForceExpand);
};

} // namespace Kelmo
