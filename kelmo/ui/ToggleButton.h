#pragma once
// ToggleButton: the UI framework's button, an engine toggle that raises plain
// callbacks when switched on (onClicked), toggled, selected and deselected,
// drives an Animator's bool parameter with its on state (Animation
// transition), can spring back off as a momentary button, and moves a focused
// ToggleButtonGroup's selection to itself when a pointer switches it on.
//
// The click callbacks stay silent in the frame the toggle was enabled, so a
// screen restoring saved on states while it is built raises no clicks.
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/Toggle.h"

namespace Kelmo {

class ToggleButton : public Engine::Toggle {
    ENGINE_TYPE(ToggleButton, Engine::Toggle)
public:
    // Toggle stays on; Button springs back off after it was switched on.
    enum class Behavior : int32_t { Toggle = 0, Button = 1 };

    static constexpr const char* DefaultAnimatorParameter = "isOn";

    ToggleButton() = default;

    Engine::Action<> onClicked;
    Engine::Action<> onSelected;
    Engine::Action<> onDeselected;
    Engine::Action<bool> onToggled;

    // Serialized settings.
    Behavior behavior = Behavior::Toggle;
    Engine::String animatorParameter = DefaultAnimatorParameter;
    bool navigableWhenNotInteractable = false;

    // Found when enabled with the Animation transition.
    Engine::Ref<Engine::Animator> animator;
    bool isSelected = false;
    int32_t enabledOnFrame = 0;

    bool useAnimator() const noexcept { return transition() == Transition::Animation; }

    void OnSelect(Engine::BaseEventData& eventData) override;
    void OnDeselect(Engine::BaseEventData& eventData) override;
    // The listener of the toggle's own onValueChanged.
    void OnToggleChanged(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Delegate<void(bool)> ToggleListener();
};

} // namespace Kelmo
