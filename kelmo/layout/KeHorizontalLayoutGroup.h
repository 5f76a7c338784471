#pragma once
// KeHorizontalLayoutGroup: a row: axis 0 is the main axis.
// Component menu: "Layout/Ke Horizontal Layout Group".
#include "kelmo/layout/KeHorizontalOrVerticalLayoutGroup.h"

namespace Kelmo {

class KeHorizontalLayoutGroup : public KeHorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(KeHorizontalLayoutGroup, KeHorizontalOrVerticalLayoutGroup)
public:
    static constexpr const char* ComponentMenu = "Layout/Ke Horizontal Layout Group";

    KeHorizontalLayoutGroup() = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace Kelmo
