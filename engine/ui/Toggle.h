#pragma once
// Toggle: an on/off selectable. Setting isOn to a new value changes it and
// raises onValueChanged synchronously (handlers may set isOn again inside;
// each change raises its own event). SetIsOnWithoutNotify changes it silently.
//
// In an enabled group: turning a toggle on turns the group's others off
// (each raising its own event when notifying). Turning off the last toggle
// that is on in a group that does not allow switching off leaves it on, and
// the event is still raised, with true. A click (left button) or a submit
// flips an interactable toggle.
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_TYPE(Toggle, Selectable)
public:
    // Values as the engine numbers them.
    enum class ToggleTransition { None = 0, Fade = 1 };

    Toggle() = default;

    bool isOn() const noexcept { return m_IsOn; }
    void isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    const Ref<ToggleGroup>& group() const noexcept { return m_Group; }
    void group(Ref<ToggleGroup> value);

    // Switches the current value (as a click does) when active and interactable.
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // The checkmark: shown (alpha 1) while on, hidden (alpha 0) while off.
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The group this toggle joins (registering only while active).
    void SetToggleGroup(Ref<ToggleGroup> newGroup, bool setMemberValue);
    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void InternalToggle();

    Ref<ToggleGroup> m_Group;
    bool m_IsOn = false;
};

} // namespace Engine
