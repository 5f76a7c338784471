#pragma once
// LayoutElement: overrides the sizes a rectangle reports to the layout. A
// negative value (the default) leaves that size to the other elements;
// layoutPriority 1 outranks the built-in elements (priority 0). With
// ignoreLayout the rectangle takes no part in its parent group's layout.
#include <cstdint>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_TYPE(LayoutElement, UIBehaviour)
public:
    LayoutElement() = default;

    bool ignoreLayout() const override { return m_IgnoreLayout; }
    void ignoreLayout(bool value);
    float minWidth() const override { return m_MinWidth; }
    void minWidth(float value);
    float minHeight() const override { return m_MinHeight; }
    void minHeight(float value);
    float preferredWidth() const override { return m_PreferredWidth; }
    void preferredWidth(float value);
    float preferredHeight() const override { return m_PreferredHeight; }
    void preferredHeight(float value);
    float flexibleWidth() const override { return m_FlexibleWidth; }
    void flexibleWidth(float value);
    float flexibleHeight() const override { return m_FlexibleHeight; }
    void flexibleHeight(float value);
    int32_t layoutPriority() const override { return m_LayoutPriority; }
    void layoutPriority(int32_t value);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    // Marks the layout containing this rectangle for the next rebuild.
    void SetDirty();

    bool m_IgnoreLayout = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;
    int32_t m_LayoutPriority = 1;
};

} // namespace Engine
