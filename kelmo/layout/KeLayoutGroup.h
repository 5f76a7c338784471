#pragma once
// KeLayoutGroup: the base of the studio's layout groups. A layout element and
// layout group of the UI layout system: it first reports the minimum,
// preferred and flexible size its children need, then, when the rebuilder
// asks, sizes and places each child (horizontal before vertical).
//
// Unlike the engine's own groups, a group does not re-lay itself out when its
// own rectangle is resized while playing. Every enabled group instead listens
// to two broadcasts: SetDirtyGlobal (raised when the UI scale changes) and the
// platform state's screen-size notification. That keeps large menus from
// rebuilding on every animated size change.
//
// Conventions: axis 0 is horizontal, axis 1 vertical; placement positions are
// distances from the group rectangle's top-left corner, rightwards on axis 0
// and downwards on axis 1.
#include <cstdint>

#include "engine/async/Coroutine.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {
class Transform;
}

namespace Kelmo {

class KeLayoutGroup : public Engine::UIBehaviour, public Engine::ILayoutElement, public Engine::ILayoutGroup {
    ENGINE_TYPE(KeLayoutGroup, Engine::UIBehaviour)
public:
    // Every enabled group's SetDirty is subscribed here.
    static inline Engine::Action<> onSetDirtyGlobal;

    // Marks every enabled group for rebuilding (the UI scale changed).
    static void SetDirtyGlobal();

    const Engine::RectOffset& padding() const noexcept { return m_Padding; }
    void padding(const Engine::RectOffset& value) { SetProperty(m_Padding, value); }
    Engine::TextAnchor childAlignment() const noexcept { return m_ChildAlignment; }
    void childAlignment(Engine::TextAnchor value) { SetProperty(m_ChildAlignment, value); }

    // The group's own rectangle, looked up again whenever the cached one is gone.
    const Engine::Ref<Engine::RectTransform>& rectTransform();

    // The children that take part in the layout, in child order; rebuilt by
    // each horizontal size calculation.
    Engine::List<Engine::Ref<Engine::RectTransform>> rectChildren;

    // -- ILayoutElement ---------------------------------------------------------
    // Collects the children; derived groups call it first.
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int32_t layoutPriority() const override { return 0; }

    float GetTotalMinSize(int32_t axis) const { return m_TotalMinSize[axis]; }
    float GetTotalPreferredSize(int32_t axis) const { return m_TotalPreferredSize[axis]; }
    float GetTotalFlexibleSize(int32_t axis) const { return m_TotalFlexibleSize[axis]; }

    // No enclosing layout group: decided from a cached answer that is
    // recomputed only when the parent changes.
    bool isRootLayoutGroup();

    // Marks the group for the next layout rebuild (one frame later when the UI
    // is rebuilding its layout right now). Nothing while inactive or disabled.
    void SetDirty();

protected:
    KeLayoutGroup() = default;

    // 0, 0.5 or 1: where the children sit on `axis` by the child alignment.
    float GetAlignmentOnAxis(int32_t axis) const;
    // Leading padding plus the surplus space on `axis` shared out by the alignment.
    float GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);

    // Anchor the child to the top-left corner and place it `pos` from that
    // corner on `axis`, with `size` (or keeping its own size), scaled by `scaleFactor`.
    void SetChildAlongAxis(Engine::RectTransform* child, int32_t axis, float pos);
    void SetChildAlongAxis(Engine::RectTransform* child, int32_t axis, float pos, float size);
    void SetChildAlongAxisWithScale(Engine::RectTransform* child, int32_t axis, float pos, float scaleFactor);
    void SetChildAlongAxisWithScale(Engine::RectTransform* child, int32_t axis, float pos, float size,
                                    float scaleFactor);

    // Stores a changed value and marks the group; an equal value does nothing.
    template <class T>
    void SetProperty(T& current, const T& value) {
        if (PropertyEquals(current, value)) return;
        current = value;
        SetDirty();
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformChildrenChanged() override;

    // Serialized.
    Engine::RectOffset m_Padding;
    Engine::TextAnchor m_ChildAlignment = Engine::TextAnchor::UpperLeft;

    Engine::DrivenRectTransformTracker m_Tracker;

private:
    template <class T>
    static bool PropertyEquals(const T& a, const T& b) {
        return a == b;
    }
    // Exact equality (the vector's == is approximate).
    static bool PropertyEquals(const Engine::Vector2& a, const Engine::Vector2& b) { return a.Equals(b); }

    // Waits one frame, then marks `rect`.
    static Engine::Coroutine DelayedSetDirty(Engine::Ref<Engine::RectTransform> rect);
    Engine::Delegate<void()> SetDirtyHandler();

    Engine::Ref<Engine::RectTransform> m_Rect;
    Engine::Vector2 m_TotalMinSize{};
    Engine::Vector2 m_TotalPreferredSize{};
    Engine::Vector2 m_TotalFlexibleSize{};
    // The parent for which the root test was last answered, and its answer.
    Engine::Ref<Engine::Transform> m_ParentSeen;
    bool m_ParentIsGroup = false;
};

} // namespace Kelmo
