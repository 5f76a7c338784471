/*
 * Turns the value changes of an engine toggle into click, toggle and selection callbacks and
 * animator updates. While enabled in play mode it listens to its own onValueChanged;
 * OnToggleChanged then updates the animator, raises the callbacks and either switches a momentary
 * button back off or moves the group's selection. The frame number stored by OnEnable decides
 * whether the callbacks are raised.
 */
#include "kelmo/ui/ToggleButton.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ToggleGroup.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(ToggleButton, "Kelmo") {
    type.Field("behavior", &ToggleButton::behavior);
    type.Field("animatorParameter", &ToggleButton::animatorParameter);
    type.Field("navigableWhenNotInteractable", &ToggleButton::navigableWhenNotInteractable);
}

Delegate<void(bool)> ToggleButton::ToggleListener() {
    // Held by the toggle's own event: a weak handle keeps the toggle from owning itself.
    Ref<ToggleButton> self(this);
    // OnDisable removes the listener with a newly built delegate, so removal relies on delegates
    // made here comparing equal.
    return Delegate<void(bool)>::Bind(this, [self](bool on) {
        if (ToggleButton* button = self.unchecked()) button->OnToggleChanged(on);
    });
}

void ToggleButton::OnEnable() {
    Toggle::OnEnable();
    if (!Application::isPlaying()) return;
    enabledOnFrame = Time::frameCount();
    onValueChanged.AddListener(ToggleListener());
    if (useAnimator()) {
        animator = GetComponent<Animator>();
        if (!animator) {
            Debug::LogError("ToggleButton '" + name() + "' uses the Animation transition but has no Animator.", this);
            return;
        }
        // The listener is not attached while the button is disabled, so the animator is brought in
        // line with the current state here.
        animator->SetBool(animatorParameter, isOn());
    }
}

void ToggleButton::OnDisable() {
    Toggle::OnDisable();
    if (Application::isPlaying()) onValueChanged.RemoveListener(ToggleListener());
}

void ToggleButton::OnSelect(BaseEventData& eventData) {
    Toggle::OnSelect(eventData);
    isSelected = true;
    onSelected.Invoke();
}

void ToggleButton::OnDeselect(BaseEventData& eventData) {
    Toggle::OnDeselect(eventData);
    isSelected = false;
    onDeselected.Invoke();
}

void ToggleButton::OnToggleChanged(bool on) {
    if (!Application::isPlaying()) return;
    Animator* anim = useAnimator() ? animator.get() : nullptr;
    if (anim) anim->SetBool(animatorParameter, on);
    const bool enablingFrame = Time::frameCount() == enabledOnFrame;
    if (!on) {
        if (anim) anim->SetTrigger(animationTriggers().normalTrigger());
        if (!enablingFrame) onToggled.Invoke(false);
        return;
    }
    if (!enablingFrame) {
        onClicked.Invoke();
        onToggled.Invoke(true);
        if (behavior == Behavior::Button) {
            ToggleGroup* g = group().get();
            if (g && !g->allowSwitchOff()) {
                Debug::LogError("ToggleButton '" + name() +
                                    "' behaves as a button but its group does not allow switching off; it stays on.",
                                this);
                return;
            }
            // This raises the value change again, now with false, before it returns: listeners of
            // a button get onClicked, onToggled(true), then onToggled(false).
            isOn(false);
        }
    }
    if (behavior != Behavior::Toggle) return;
    // A pointer click inside the focused group moves the keyboard selection along.
    Ref<ToggleButtonGroup> buttonGroup = group().As<ToggleButtonGroup>();
    // When the group itself switches this toggle on, it has already stored the toggle's index, so
    // selectedToggle() is this one and Focus is not entered a second time.
    if (buttonGroup && buttonGroup->isFocused() && buttonGroup->selectedToggle() != this)
        buttonGroup->Focus(Ref<Toggle>(this));
}

} // namespace Kelmo
