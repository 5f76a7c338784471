/*
 * Turns one stored number into a handle's anchors, and pointer drags or directional moves back
 * into that number. Dragging and stepping compute a new value, clamp it to 0..1 and pass it to
 * Set, which stores it and, when the reading changes, calls UpdateVisuals before raising
 * onValueChanged, so listeners find the handle already placed. A drag depends on OnBeginDrag
 * having recorded the grab offset that UpdateDrag subtracts. Changes of size, direction or handle
 * redraw without raising the event.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Scrollbar, "Engine") {
    type.Field("m_HandleRect", &Scrollbar::m_HandleRect, FieldAccess::Protected);
    type.Field("m_Direction", &Scrollbar::m_Direction, FieldAccess::Protected);
    type.Field("m_Value", &Scrollbar::m_Value, FieldAccess::Protected);
    type.Field("m_Size", &Scrollbar::m_Size, FieldAccess::Protected);
    type.Field("m_NumberOfSteps", &Scrollbar::m_NumberOfSteps, FieldAccess::Protected);
}

float Scrollbar::value() const {
    float v = m_Value;
    // Rounds to the nearest of the evenly spaced stops, ends included: with 5 steps, 0.6 becomes
    // Round(2.4) / 4 = 0.5. The test above 1 also keeps the divisor from being zero.
    if (m_NumberOfSteps > 1) v = Mathf::Round(v * static_cast<float>(m_NumberOfSteps - 1)) / static_cast<float>(m_NumberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float input, bool sendCallback) {
    float current = value();
    m_Value = input;
    // Compares readings, not stored numbers: with 5 steps, going from 0.5 to 0.6 stores 0.6 but
    // still reads 0.5, so neither the handle nor the listeners are touched.
    if (current == value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(value());
}

void Scrollbar::size(float value) {
    float clamped = Mathf::Clamp01(value);
    if (m_Size == clamped) return;
    m_Size = clamped;
    UpdateVisuals();
}

void Scrollbar::numberOfSteps(int32_t value) {
    if (m_NumberOfSteps == value) return;
    m_NumberOfSteps = value;
    Set(m_Value, true);
    UpdateVisuals();
}

void Scrollbar::direction(Direction value) {
    if (m_Direction == value) return;
    m_Direction = value;
    UpdateVisuals();
}

void Scrollbar::handleRect(Ref<RectTransform> value) {
    m_HandleRect = std::move(value);
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    Set(m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnRectTransformDimensionsChange() {
    // Size changes while inactive are ignored here; OnEnable redraws the handle afterwards.
    if (IsActive()) UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_HandleRect.get();
    // The anchors are fractions of the parent's rectangle, so a handle without a RectTransform
    // parent has no track to be placed on.
    if (!handle || !dynamic_cast<RectTransform*>(handle->parent())) return;
    int a = axis();
    Vector2 anchorMin = Vector2::zero();
    Vector2 anchorMax = Vector2::one();
    // The handle's near edge can travel only the part of the track it doesn't cover. Size 0.2 at
    // value 0.5 gives movement 0.4 and anchors 0.4 to 0.6. The clamp keeps the handle on the track
    // when the stored value lies outside 0..1.
    float movement = Mathf::Clamp01(value()) * (1.0f - m_Size);
    if (reverseValue()) {
        anchorMin[a] = 1.0f - movement - m_Size;
        anchorMax[a] = 1.0f - movement;
    } else {
        anchorMin[a] = movement;
        anchorMax[a] = movement + m_Size;
    }
    handle->anchorMin(anchorMin);
    handle->anchorMax(anchorMax);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    RectTransform* handle = m_HandleRect.get();
    auto* container = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
    if (!container) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position(), eventData.pressEventCamera(), local)) {
        return;
    }
    // Goes from the pointer to the handle's lower left corner within the track: the grab offset
    // gives the handle's centre, and half of its anchored size (its size without sizeDelta) leads
    // from there to the corner.
    Vector2 handleCorner = local - m_Offset - container->rect().position() - (handle->rect().size() - handle->sizeDelta()) * 0.5f;
    int a = axis();
    float parentSize = container->rect().size()[a];
    float remaining = parentSize * (1.0f - m_Size);
    // A handle that fills the track, or a track of no length, leaves nothing to drag along and
    // would divide by zero below.
    if (remaining <= 0.0f) return;
    // Inverse of UpdateVisuals: on a 200 unit track with size 0.2, 160 units remain, so a corner
    // at 40 gives 0.25, or 0.75 when reversed.
    float v = handleCorner[a] / remaining;
    Set(Mathf::Clamp01(reverseValue() ? 1.0f - v : v), true);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button() != PointerEventData::InputButton::Left) return;
    // With a zero offset, a drag begun outside the handle centres the handle on the pointer.
    m_Offset = Vector2::zero();
    RectTransform* handle = m_HandleRect.get();
    // Uses the point of the press, as the pointer may have moved by the time the drag begins.
    // Keeping its distance from the handle's centre stops the handle from jumping under the
    // pointer.
    Vector2 pressAt = eventData.pointerPressRaycast().screenPosition;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, pressAt, eventData.enterEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, pressAt, eventData.pressEventCamera(), local)) {
            m_Offset = local - handle->rect().center();
        }
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button() != PointerEventData::InputButton::Left) return;
    if (m_HandleRect) UpdateDrag(eventData);
}

// Lets even the smallest pointer movement start a drag, so fine adjustments aren't swallowed by
// the threshold.
void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold(false); }

void Scrollbar::OnMove(AxisEventData& eventData) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    bool horizontal = axis() == 0;
    // A move changes the value only along the bar's own axis and only when no neighbour is found
    // that way; otherwise the base class handles it as navigation. Reversed directions swap the
    // sign, so Down raises a TopToBottom bar. With 5 steps a move adds or takes 0.25, without
    // steps 0.1.
    switch (eventData.moveDir()) {
        case MoveDirection::Left:
            if (horizontal && !FindSelectableOnLeft()) Set(Mathf::Clamp01(reverseValue() ? value() + stepSize() : value() - stepSize()), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Right:
            if (horizontal && !FindSelectableOnRight()) Set(Mathf::Clamp01(reverseValue() ? value() - stepSize() : value() + stepSize()), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Up:
            if (!horizontal && !FindSelectableOnUp()) Set(Mathf::Clamp01(reverseValue() ? value() - stepSize() : value() + stepSize()), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::Down:
            if (!horizontal && !FindSelectableOnDown()) Set(Mathf::Clamp01(reverseValue() ? value() + stepSize() : value() - stepSize()), true);
            else Selectable::OnMove(eventData);
            break;
        case MoveDirection::None:
            break;
    }
}

} // namespace Engine
