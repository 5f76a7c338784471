#include "engine/ui/Button.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Button, "Engine") {}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    m_OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button() != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // A submitted button shows its pressed state; nothing is drawn over time,
    // so it settles back at once.
    if (IsActive() && IsInteractable()) {
        DoStateTransition(SelectionState::Pressed, false);
        DoStateTransition(currentSelectionState(), false);
    }
}

} // namespace Engine
