/*
 * Keeps a number within a range and turns presses, drags and directional moves into changes of it.
 * Pointer input runs through UpdateDrag to a fraction of the track and then through
 * normalizedValue and value to Set, while OnMove calls Set directly. Set stores the result and
 * UpdateVisuals turns it into anchors. The press handler leaves a grab offset in m_Offset that
 * later drag events subtract, so a press has to come before its drags.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Slider, "Engine") {
    type.Field("m_FillRect", &Slider::m_FillRect, FieldAccess::Protected);
    type.Field("m_HandleRect", &Slider::m_HandleRect, FieldAccess::Protected);
    type.Field("m_Direction", &Slider::m_Direction, FieldAccess::Protected);
    type.Field("m_MinValue", &Slider::m_MinValue, FieldAccess::Protected);
    type.Field("m_MaxValue", &Slider::m_MaxValue, FieldAccess::Protected);
    type.Field("m_WholeNumbers", &Slider::m_WholeNumbers, FieldAccess::Protected);
    type.Field("m_Value", &Slider::m_Value, FieldAccess::Protected);
}

void Slider::minValue(float value) {
    if (m_MinValue == value) return;
    m_MinValue = value;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::maxValue(float value) {
    if (m_MaxValue == value) return;
    m_MaxValue = value;
    Set(m_Value, true);
    // Set redraws only when the stored value changes, but a new bound moves the fraction even when
    // the value stays. Value 5 in 0..10 sits at 0.5; with a maximum of 20 it sits at 0.25.
    UpdateVisuals();
}

void Slider::wholeNumbers(bool value) {
    if (m_WholeNumbers == value) return;
    m_WholeNumbers = value;
    Set(m_Value, true);
    UpdateVisuals();
}

// Rounds on reading too, so a fraction still held in m_Value does not get out while whole numbers
// are on: 2.6 reads as 3.
float Slider::value() const { return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value; }

float Slider::normalizedValue() const {
    // Nearly equal bounds count as an empty range, which keeps the fraction from being computed
    // over almost no width.
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, value());
}

// Goes through value(), so the result is clamped, rounded and reported like a direct assignment.
// On a range of 0 to 8, 0.25 sets 2.
void Slider::normalizedValue(float v) { value(Mathf::Lerp(m_MinValue, m_MaxValue, v)); }

void Slider::direction(Direction value) {
    if (m_Direction == value) return;
    m_Direction = value;
    // The value stays as it is. Both axes of the anchors are rewritten, so nothing of the old
    // direction remains after a change between horizontal and vertical.
    UpdateVisuals();
}

void Slider::fillRect(Ref<RectTransform> value) {
    m_FillRect = std::move(value);
    UpdateVisuals();
}

void Slider::handleRect(Ref<RectTransform> value) {
    m_HandleRect = std::move(value);
    UpdateVisuals();
}

float Slider::ClampValue(float input) const {
    float v = Mathf::Clamp(input, m_MinValue, m_MaxValue);
    if (m_WholeNumbers) v = Mathf::Round(v);
    return v;
}

// Stores and redraws before raising the event, so listeners already find the new value in place. A
// listener that sets the same value again ends at the equality test instead of looping.
void Slider::Set(float input, bool sendCallback) {
    float newValue = ClampValue(input);
    if (m_Value == newValue) return;
    m_Value = newValue;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(newValue);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into the range without raising the event. The redraw after it is
    // still needed, because Set returns early when the value already fits.
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateVisuals();
}

// Places fill and handle by anchors alone. At a fraction of 0.25, a LeftToRight fill spans 0 to
// 0.25 and a RightToLeft fill spans 0.75 to 1; across the axis both rectangles stretch fully.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = m_FillRect.get()) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        auto image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            // A filled image shows the fraction itself, so its anchors stay at the full 0 to 1
            // span; shrinking them too would apply the fraction twice.
            image->fillAmount(n);
        } else if (reverseValue()) {
            anchorMin[a] = 1.0f - n;
        } else {
            anchorMax[a] = n;
        }
        fill->anchorMin(anchorMin);
        fill->anchorMax(anchorMax);
    }
    if (RectTransform* handle = m_HandleRect.get()) {
        Vector2 anchorMin = Vector2::zero();
        Vector2 anchorMax = Vector2::one();
        // Both anchors meet at one point on the axis, so the handle moves with the value instead
        // of stretching.
        anchorMin[a] = anchorMax[a] = reverseValue() ? 1.0f - n : n;
        handle->anchorMin(anchorMin);
        handle->anchorMax(anchorMax);
    }
}

// Tested on every press and drag event, so a slider that stops being interactable in the middle of
// a drag stops following the pointer.
bool Slider::MayDrag(const PointerEventData& eventData) const {
    return IsActive() && IsInteractable() && eventData.button() == PointerEventData::InputButton::Left;
}

// Measures the pointer against the parent of the handle, or of the fill when there is no handle.
// On a track 200 wide, a point 50 from its start gives 0.25, which a reversed slider turns into
// 0.75.
void Slider::UpdateDrag(const PointerEventData& eventData, Camera* cam) {
    RectTransform* handle = m_HandleRect.get();
    RectTransform* fill = m_FillRect.get();
    auto* clickRect = handle ? dynamic_cast<RectTransform*>(handle->parent())
                             : (fill ? dynamic_cast<RectTransform*>(fill->parent()) : nullptr);
    int a = axis();
    // Guards the division below; written as a negated comparison, it turns away a NaN size as well
    // as zero.
    if (!clickRect || !(clickRect->rect().size()[a] > 0.0f)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData.position(), cam, local)) return;
    // Shifts the point so that it is measured from the rectangle's own corner, as the division by
    // its size requires.
    local -= clickRect->rect().position();
    float v = Mathf::Clamp01((local - m_Offset)[a] / clickRect->rect().size()[a]);
    normalizedValue(reverseValue() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Clears the grab offset of an earlier press; otherwise a press on the track would land beside
    // the pointer.
    m_Offset = Vector2::zero();
    RectTransform* handle = m_HandleRect.get();
    Vector2 pressAt = eventData.pointerPressRaycast().screenPosition;
    if (handle && dynamic_cast<RectTransform*>(handle->parent()) &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, pressAt, eventData.enterEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, pressAt, eventData.pressEventCamera(), local)) {
            // A press on the handle leaves the value alone and only remembers where it was
            // grabbed. If that is 5 units along the axis, later drags subtract 5, so the handle
            // does not jump to the pointer.
            m_Offset = local;
        }
    } else {
        UpdateDrag(eventData, eventData.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold(false); }

// A move steps the value only when it runs along the slider's axis and the matching FindSelectable
// call returns null; otherwise the base class handles it as navigation.
void Slider::OnMove(AxisEventData& eventData) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    bool horizontal = axis() == 0;
    switch (eventData.moveDir()) {
        case MoveDirection::Left:
            // Larger values lie to the left on a reversed slider, so a left move adds a step
            // there. Set clamps a step that would pass the end.
            if (horizontal && !FindSelectableOnLeft()) Set(reverseValue() ? value() + stepSize() : value() - stepSize(), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Right:
            if (horizontal && !FindSelectableOnRight()) Set(reverseValue() ? value() - stepSize() : value() + stepSize(), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Up:
            if (!horizontal && !FindSelectableOnUp()) Set(reverseValue() ? value() - stepSize() : value() + stepSize(), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Down:
            if (!horizontal && !FindSelectableOnDown()) Set(reverseValue() ? value() + stepSize() : value() - stepSize(), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::None:
            break;
    }
}

// Along its own axis a slider keeps automatic navigation for itself.
Selectable* Slider::FindSelectableOnLeft() const {
    // Returning null is what makes OnMove step the value. In other modes a neighbour found here
    // takes the move instead.
    if (m_Navigation.mode() == Navigation::Mode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    if (m_Navigation.mode() == Navigation::Mode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    // Only a vertical slider holds back up and down; a horizontal one still navigates to its
    // neighbours that way.
    if (m_Navigation.mode() == Navigation::Mode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (m_Navigation.mode() == Navigation::Mode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnDown();
}

} // namespace Engine
