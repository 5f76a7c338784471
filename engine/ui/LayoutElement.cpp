/*
 * Holds layout sizes set by hand and asks for a new layout when one of them changes. The setters
 * go through SetIfChanged to SetDirty, which hands the rectangle to LayoutRebuilder; the
 * lifecycle, reparenting and animation callbacks call SetDirty directly. No size is worked out
 * here.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(LayoutElement, "Engine") {
    type.Requires<RectTransform>();
    type.Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout, FieldAccess::Protected);
    type.Field("m_MinWidth", &LayoutElement::m_MinWidth, FieldAccess::Protected);
    type.Field("m_MinHeight", &LayoutElement::m_MinHeight, FieldAccess::Protected);
    type.Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth, FieldAccess::Protected);
    type.Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight, FieldAccess::Protected);
    type.Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth, FieldAccess::Protected);
    type.Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight, FieldAccess::Protected);
    type.Field("m_LayoutPriority", &LayoutElement::m_LayoutPriority, FieldAccess::Protected);
}

namespace {
// Returns true only when the field was written, so setting a minWidth of 40 to 40 again causes no
// rebuild.
template <class T>
bool SetIfChanged(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
} // namespace

// In this and the following setters the value is kept even while the component is inactive;
// SetDirty then marks nothing, and OnEnable marks the layout later.
void LayoutElement::ignoreLayout(bool value) { if (SetIfChanged(m_IgnoreLayout, value)) SetDirty(); }
void LayoutElement::minWidth(float value) { if (SetIfChanged(m_MinWidth, value)) SetDirty(); }
void LayoutElement::minHeight(float value) { if (SetIfChanged(m_MinHeight, value)) SetDirty(); }
void LayoutElement::preferredWidth(float value) { if (SetIfChanged(m_PreferredWidth, value)) SetDirty(); }
void LayoutElement::preferredHeight(float value) { if (SetIfChanged(m_PreferredHeight, value)) SetDirty(); }
void LayoutElement::flexibleWidth(float value) { if (SetIfChanged(m_FlexibleWidth, value)) SetDirty(); }
void LayoutElement::flexibleHeight(float value) { if (SetIfChanged(m_FlexibleHeight, value)) SetDirty(); }
void LayoutElement::layoutPriority(int32_t value) { if (SetIfChanged(m_LayoutPriority, value)) SetDirty(); }

void LayoutElement::OnEnable() { SetDirty(); }
// While OnDisable runs the component no longer counts as active, so this marks
// nothing; the parent group notices the change on its own next rebuild.
void LayoutElement::OnDisable() { SetDirty(); }
void LayoutElement::OnTransformParentChanged() { SetDirty(); }
// The callback does not tell which field changed, so the layout is marked without a comparison.
void LayoutElement::OnDidApplyAnimationProperties() { SetDirty(); }

void LayoutElement::SetDirty() {
    if (!IsActive()) return;
    // The cast gives null for a transform that is not a RectTransform, and MarkLayoutForRebuild
    // ignores null.
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

} // namespace Engine
