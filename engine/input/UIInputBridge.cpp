#include "engine/input/UIInputBridge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIInputModule.h"

namespace Engine {

ENGINE_DEFINE_TYPE(UIInputBridge, "Engine") {
    type.Field("actions", &UIInputBridge::actions);
    type.Field("pointAction", &UIInputBridge::pointAction);
    type.Field("clickAction", &UIInputBridge::clickAction);
    type.Field("rightClickAction", &UIInputBridge::rightClickAction);
    type.Field("middleClickAction", &UIInputBridge::middleClickAction);
    type.Field("scrollWheelAction", &UIInputBridge::scrollWheelAction);
    type.Field("moveAction", &UIInputBridge::moveAction);
    type.Field("submitAction", &UIInputBridge::submitAction);
    type.Field("cancelAction", &UIInputBridge::cancelAction);
    type.Field("moveRepeatDelay", &UIInputBridge::moveRepeatDelay);
    type.Field("moveRepeatRate", &UIInputBridge::moveRepeatRate);
}

Ref<InputActionAsset> UIInputBridge::actionsAsset() const {
    if (actions) return actions;
    if (Ref<PlayerInput> player = GetComponent<PlayerInput>()) return player->actions();
    return {};
}

std::shared_ptr<InputAction> UIInputBridge::Find(const String& name) {
    if (String::IsNullOrEmpty(name)) return nullptr;
    Ref<InputActionAsset> asset = actionsAsset();
    if (!asset) return nullptr;
    std::shared_ptr<InputAction> action = asset->FindAction(name);
    if (!action) {
        if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
            missing_.push_back(name);
            Debug::LogError("UIInputBridge: the input actions '" + asset->name() + "' hold no action '" + name + "'.",
                            this);
        }
        return nullptr;
    }
    if (!action->enabled()) action->Enable();
    return action;
}

void UIInputBridge::OnEnable() {
    // Enabled from the start, so the first change of each control is seen.
    for (const String* name : {&pointAction, &clickAction, &rightClickAction, &middleClickAction, &scrollWheelAction,
                               &moveAction, &submitAction, &cancelAction})
        Find(*name);
}

void UIInputBridge::Update() {
    Ref<EventSystem> events = GetComponent<EventSystem>();
    Ref<UIInputModule> module = GetComponent<UIInputModule>();
    if (!events || !module || EventSystem::current() != events.get() || !module->isActiveAndEnabled()) return;
    Pointer(*module);
    Buttons(*module);
    Navigation(*module);
}

void UIInputBridge::Pointer(UIInputModule& module) {
    std::shared_ptr<InputAction> point = Find(pointAction);
    if (point) {
        const Vector2 at = point->ReadValue<Vector2>();
        // A pointer that has never reported stays off the UI.
        if (!hasPosition_ ? point->triggered() || at != Vector2::zero() : at != position_) {
            hasPosition_ = true;
            position_ = at;
            module.PointerMove(at);
        }
    }
    if (std::shared_ptr<InputAction> wheel = Find(scrollWheelAction); wheel && wheel->triggered()) {
        const Vector2 delta = wheel->ReadValue<Vector2>();
        if (delta != Vector2::zero()) module.PointerScroll(delta);
    }
}

void UIInputBridge::Buttons(UIInputModule& module) {
    const String* names[3] = {&clickAction, &rightClickAction, &middleClickAction};
    for (int b = 0; b < 3; ++b) {
        std::shared_ptr<InputAction> action = Find(*names[b]);
        if (!action) continue;
        const auto button = static_cast<UIInputModule::InputButton>(b);
        const bool pressedNow = action->triggered();
        const bool heldNow = action->ReadValueAsButton();
        // Released and pressed again between two frames: the first press ends first.
        if (pressedNow && wasHeld_[b]) module.PointerUp(button);
        if (pressedNow) module.PointerDown(button);
        if (!heldNow && (pressedNow || wasHeld_[b])) module.PointerUp(button);
        wasHeld_[b] = heldNow;
    }
}

void UIInputBridge::Navigation(UIInputModule& module) {
    if (std::shared_ptr<InputAction> move = Find(moveAction)) {
        const Vector2 v = move->ReadValue<Vector2>();
        int direction = -1;
        if (v != Vector2::zero()) {
            if (std::fabs(v.x) > std::fabs(v.y))
                direction = static_cast<int>(v.x > 0 ? MoveDirection::Right : MoveDirection::Left);
            else
                direction = static_cast<int>(v.y > 0 ? MoveDirection::Up : MoveDirection::Down);
        }
        const double now = Time::realtimeSinceStartupAsDouble();
        if (direction < 0) {
            moveDirection_ = -1;
        } else if (direction != moveDirection_) {
            moveDirection_ = direction;
            nextMoveTime_ = now + moveRepeatDelay;
            module.Move(static_cast<MoveDirection>(direction));
        } else if (now >= nextMoveTime_ - 1e-5) {
            nextMoveTime_ += moveRepeatRate > 0 ? moveRepeatRate : 1e9;
            module.Move(static_cast<MoveDirection>(direction));
        }
    }
    if (std::shared_ptr<InputAction> submit = Find(submitAction); submit && submit->triggered()) module.Submit();
    if (std::shared_ptr<InputAction> cancel = Find(cancelAction); cancel && cancel->triggered()) module.Cancel();
}

} // namespace Engine
