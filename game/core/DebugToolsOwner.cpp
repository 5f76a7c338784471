/*
 * Turns presses of one input action into opening and closing a menu. The handler stays hooked from
 * Awake to OnDestroy, while enabling and disabling the component only switches the action.
 */
#include "game/core/DebugToolsOwner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace DM {

ENGINE_DEFINE_TYPE(DebugToolsOwner, "DM") {
    type.Field("viewControllerPrefab", &DebugToolsOwner::viewControllerPrefab);
    type.Field("debugKey", &DebugToolsOwner::debugKey);
}

namespace {
using KeyHandler = Engine::InputAction::Callback::Handler;
} // namespace

void DebugToolsOwner::Awake() {
    if (!debugKey) debugKey = std::make_shared<Engine::InputAction>();
    debugKey->performed += KeyHandler(this, &DebugToolsOwner::OnKeyPressed);
}

void DebugToolsOwner::OnEnable() { debugKey->Enable(); }

void DebugToolsOwner::OnDisable() { debugKey->Disable(); }

void DebugToolsOwner::OnDestroy() {
    if (debugKey) debugKey->performed -= KeyHandler(this, &DebugToolsOwner::OnKeyPressed);
}

void DebugToolsOwner::OnKeyPressed(Engine::InputAction::CallbackContext) {
    if (viewController) {
        Engine::Object::Destroy(Engine::Ref<Engine::Object>(viewController->gameObject()));
        // Cleared at once, so the next press takes the opening path below.
        viewController = nullptr;
        return;
    }
    viewController = Engine::Object::Instantiate(viewControllerPrefab, transform(), false);
    // The menu is created before its tools because MakeTools receives it as an argument.
    viewController->Initialize(MakeTools(viewController));
}

} // namespace DM
