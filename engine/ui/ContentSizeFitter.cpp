/*
 * Resizes its own rectangle to fit its content, one axis at a time. Setting changes, enabling and
 * dimension changes only mark the layout through SetDirty; the size is written later, when the
 * rebuild calls SetLayoutHorizontal and SetLayoutVertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(ContentSizeFitter, "Engine") {
    type.Requires<RectTransform>();
    type.Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit, FieldAccess::Protected);
    type.Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit, FieldAccess::Protected);
}

// Null when the transform is not a RectTransform.
RectTransform* ContentSizeFitter::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void ContentSizeFitter::horizontalFit(FitMode value) {
    if (m_HorizontalFit == value) return;
    m_HorizontalFit = value;
    SetDirty();
}

void ContentSizeFitter::verticalFit(FitMode value) {
    if (m_VerticalFit == value) return;
    m_VerticalFit = value;
    SetDirty();
}

void ContentSizeFitter::OnEnable() { SetDirty(); }

void ContentSizeFitter::OnDisable() {
    m_Tracker.Clear();
    // Marks directly because the IsActive check in SetDirty could swallow the request while
    // disabling.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnRectTransformDimensionsChange() { SetDirty(); }

void ContentSizeFitter::SetLayoutHorizontal() {
    // Only the horizontal pass clears, so it has to run first; clearing in the vertical pass would
    // discard the horizontal record.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis) {
    FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    RectTransform* rect = rectTransform();
    // An unconstrained axis keeps its current size.
    if (fit == FitMode::Unconstrained || !rect) return;
    m_Tracker.Add(this, rect, axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // The cast relies on RectTransform::Axis numbering horizontal 0 and vertical 1.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

} // namespace Engine
