// UI selectables with the Animation transition drive the animator on their
// object: the selectable's other triggers are reset and the new one set, as
// long as that animator is enabled on an active object with a controller.
// Triggers the controller lacks are not reset; setting one it lacks warns.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {

void DriveAnimator(Selectable& selectable, const String& trigger) {
    Ref<Animator> animator = selectable.GetComponent<Animator>();
    if (!animator || !animator->isActiveAndEnabled() || !animator->hasController()) return;
    const AnimationTriggers triggers = selectable.animationTriggers();
    for (const String& t : {triggers.normalTrigger(), triggers.highlightedTrigger(), triggers.pressedTrigger(),
                            triggers.selectedTrigger(), triggers.disabledTrigger()}) {
        for (const AnimatorControllerParameter& p : animator->parameters()) {
            if (p.name == t && p.type == AnimatorControllerParameterType::Trigger) animator->ResetTrigger(t);
        }
    }
    animator->SetTrigger(trigger);
}

[[maybe_unused]] const bool kInstalled = (Selectable::SetAnimationTriggerHandler(&DriveAnimator), true);

} // namespace

} // namespace Engine
