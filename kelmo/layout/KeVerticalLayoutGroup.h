#pragma once
// KeVerticalLayoutGroup: a column: axis 1 is the main axis.
// Component menu: "Layout/Ke Vertical Layout Group".
#include "kelmo/layout/KeHorizontalOrVerticalLayoutGroup.h"

namespace Kelmo {

class KeVerticalLayoutGroup : public KeHorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(KeVerticalLayoutGroup, KeHorizontalOrVerticalLayoutGroup)
public:
    static constexpr const char* ComponentMenu = "Layout/Ke Vertical Layout Group";

    KeVerticalLayoutGroup() = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace Kelmo
