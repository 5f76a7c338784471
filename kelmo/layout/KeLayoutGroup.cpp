/*
 * Gathers the children that take part, holds the measured totals for each axis, turns positions
 * into anchored coordinates, and requests rebuilds. In a pass, CalculateLayoutInputHorizontal
 * refills rectChildren and clears m_Tracker, a derived group stores its totals through
 * SetLayoutInputForAxis, and its placement step calls the SetChildAlongAxis family, which records
 * in the tracker what it drives. Property changes, child changes and the two broadcasts lead to
 * SetDirty, which only asks for such a pass. OnEnable and OnDisable must stay paired, since they
 * add and remove the broadcast handlers.
 */
#include "kelmo/layout/KeLayoutGroup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "kelmo/platform/PlatformState.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(KeLayoutGroup, "Kelmo") {
    type.Field("m_Padding", &KeLayoutGroup::m_Padding, FieldAccess::Protected);
    type.Field("m_ChildAlignment", &KeLayoutGroup::m_ChildAlignment, FieldAccess::Protected);
}

void KeLayoutGroup::SetDirtyGlobal() {
    if (onSetDirtyGlobal) onSetDirtyGlobal.Invoke();
}

const Ref<RectTransform>& KeLayoutGroup::rectTransform() {
    if (!m_Rect) m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void KeLayoutGroup::CalculateLayoutInputHorizontal() {
    // The vertical calculation and both placement steps reuse this list without refilling it, so
    // this must run before them.
    rectChildren.Clear();
    RectTransform* rect = rectTransform().get();
    if (rect) {
        const int32_t count = rect->childCount();
        for (int32_t i = 0; i < count; ++i) {
            // A child with a plain Transform fails the cast and is skipped.
            auto* child = dynamic_cast<RectTransform*>(rect->GetChild(i));
            if (!child || !child->gameObject()->activeInHierarchy()) continue;
            // Left out only when every ignorer on it asks to be ignored. Walked
            // in place, so the steady state allocates nothing.
            bool anyIgnorer = false;
            bool takesPart = false;
            for (const auto& component : child->gameObject()->components()) {
                if (!component->IsAlive()) continue;
                auto* ignorer = dynamic_cast<ILayoutIgnorer*>(component.get());
                if (!ignorer) continue;
                anyIgnorer = true;
                if (!ignorer->ignoreLayout()) {
                    takesPart = true;
                    // One component that wants the child laid out settles it, whatever the others
                    // say.
                    break;
                }
            }
            if (!anyIgnorer || takesPart) rectChildren.Add(Ref<RectTransform>(child));
        }
    }
    // Drops what the previous pass drove, so a child that has left the layout is no longer held.
    // The placement steps register the current children again.
    m_Tracker.Clear();
}

bool KeLayoutGroup::isRootLayoutGroup() {
    Transform* parent = transform()->parent();
    // Before the first call both m_ParentSeen and m_ParentIsGroup are empty, so a group without a
    // parent matches here and is correctly reported as root.
    if (m_ParentSeen == parent) return !m_ParentIsGroup;
    m_ParentSeen = Ref<Transform>(parent);
    if (!parent) {
        m_ParentIsGroup = false;
        return true;
    }
    m_ParentIsGroup = false;
    // Only the direct parent is examined, not the ancestors above it.
    for (const auto& component : parent->gameObject()->components()) {
        if (component->IsAlive() && dynamic_cast<ILayoutGroup*>(component.get())) {
            m_ParentIsGroup = true;
            break;
        }
    }
    return !m_ParentIsGroup;
}

// Relies on the nine anchors being numbered row by row from the upper left: the remainder by 3 is
// the column and the quotient the row. Value 5 gives 1.0 on axis 0 (right) and 0.5 on axis 1
// (middle).
float KeLayoutGroup::GetAlignmentOnAxis(int32_t axis) const {
    const int32_t alignment = static_cast<int32_t>(m_ChildAlignment);
    return axis == 0 ? static_cast<float>(alignment % 3) * 0.5f : static_cast<float>(alignment / 3) * 0.5f;
}

float KeLayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding) {
    const float requiredSpace =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    const float availableSpace = rectTransform()->rect().size()[axis];
    // With width 300, left padding 10, right padding 20 and content 150, the surplus is 120, and
    // centring starts at 10 + 60 = 70. Content that does not fit makes the surplus negative, so
    // centred or far-aligned content starts before the padding.
    const float surplusSpace = availableSpace - requiredSpace;
    const float alignment = GetAlignmentOnAxis(axis);
    return static_cast<float>(axis == 0 ? m_Padding.left() : m_Padding.top()) + surplusSpace * alignment;
}

void KeLayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis) {
    m_TotalMinSize[axis] = totalMin;
    m_TotalPreferredSize[axis] = totalPreferred;
    m_TotalFlexibleSize[axis] = totalFlexible;
}

void KeLayoutGroup::SetChildAlongAxis(RectTransform* child, int32_t axis, float pos) {
    SetChildAlongAxisWithScale(child, axis, pos, 1.0f);
}

void KeLayoutGroup::SetChildAlongAxis(RectTransform* child, int32_t axis, float pos, float size) {
    SetChildAlongAxisWithScale(child, axis, pos, size, 1.0f);
}

void KeLayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int32_t axis, float pos, float scaleFactor) {
    if (!child) return;
    // The size is not registered as driven here, because this overload only reads it.
    m_Tracker.Add(this, child,
                  DrivenTransformProperties::Anchors | (axis == 0 ? DrivenTransformProperties::AnchoredPositionX
                                                                  : DrivenTransformProperties::AnchoredPositionY));
    child->anchorMin(Vector2::up());
    child->anchorMax(Vector2::up());
    // With both anchors on one point the size delta is the child's own size.
    const float size = child->sizeDelta()[axis];
    Vector2 anchored = child->anchoredPosition();
    // The anchored position locates the pivot, so the distance from the child's leading edge to
    // its pivot is added. At pos 10, size 100, pivot 0.5 and scale 1, axis 0 gives 60. Axis 1
    // gives -60: y grows upwards while pos runs downwards, and the pivot is measured from the
    // bottom, hence 1 - pivot.
    anchored[axis] = axis == 0 ? pos + size * child->pivot()[axis] * scaleFactor
                               : -pos - size * (1.0f - child->pivot()[axis]) * scaleFactor;
    child->anchoredPosition(anchored);
}

void KeLayoutGroup::SetChildAlongAxisWithScale(RectTransform* child, int32_t axis, float pos, float size,
                                               float scaleFactor) {
    if (!child) return;
    m_Tracker.Add(this, child,
                  DrivenTransformProperties::Anchors |
                      (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                                 : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY));
    child->anchorMin(Vector2::up());
    child->anchorMax(Vector2::up());
    // Only the component for this axis is replaced; the other one belongs to the pass for the
    // other axis.
    Vector2 sizeDelta = child->sizeDelta();
    sizeDelta[axis] = size;
    child->sizeDelta(sizeDelta);
    Vector2 anchored = child->anchoredPosition();
    anchored[axis] = axis == 0 ? pos + size * child->pivot()[axis] * scaleFactor
                               : -pos - size * (1.0f - child->pivot()[axis]) * scaleFactor;
    child->anchoredPosition(anchored);
}

void KeLayoutGroup::SetDirty() {
    if (!IsActive()) return;
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
        // A mark now would be dropped by the running pass: take it up next frame.
        StartCoroutine(DelayedSetDirty(rectTransform()));
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

Coroutine KeLayoutGroup::DelayedSetDirty(Ref<RectTransform> rect) {
    // Resumes on the next frame. The function is static and takes its Ref by value, so after the
    // wait it uses nothing of the group itself.
    co_yield nullptr;
    LayoutRebuilder::MarkLayoutForRebuild(rect);
}

// Builds a new delegate on each call, so the removal in OnDisable depends on delegates with the
// same object and method comparing equal.
Delegate<void()> KeLayoutGroup::SetDirtyHandler() { return Delegate<void()>(this, &KeLayoutGroup::SetDirty); }

void KeLayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
    onSetDirtyGlobal += SetDirtyHandler();
    PlatformState::onChangeDisplay += SetDirtyHandler();
}

void KeLayoutGroup::OnDisable() {
    m_Tracker.Clear();
    // Marked directly, not through SetDirty, whose IsActive test could drop the request of a group
    // that is being disabled.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
    UIBehaviour::OnDisable();
    onSetDirtyGlobal -= SetDirtyHandler();
    PlatformState::onChangeDisplay -= SetDirtyHandler();
}

// Animation writes the fields without going through SetProperty, so the change has to be marked
// here.
void KeLayoutGroup::OnDidApplyAnimationProperties() { SetDirty(); }

// Only requests a pass; rectChildren keeps its old contents until the next horizontal calculation.
void KeLayoutGroup::OnTransformChildrenChanged() { SetDirty(); }

void KeLayoutGroup::OnRectTransformDimensionsChange() {
    UIBehaviour::OnRectTransformDimensionsChange();
    // While playing, resizes of the group's own rectangle do not re-lay it
    // out; the screen-size and UI-scale broadcasts do.
    if (isRootLayoutGroup() && !Application::isPlaying()) SetDirty();
}

} // namespace Kelmo
