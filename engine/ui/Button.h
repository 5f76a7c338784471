#pragma once
// Button: raises onClick when clicked with the left button or submitted,
// while active and interactable.
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_TYPE(Button, Selectable)
public:
    Button() = default;

    UIEvent<>& onClick() noexcept { return m_OnClick; }
    void onClick(const UIEvent<>& value) { m_OnClick = value; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();

    UIEvent<> m_OnClick;
};

} // namespace Engine
