#pragma once
// DebugToolValuePopup: the debug menu's popup that asks for a whole number.
// Show opens it with an empty field and returns a pending promise; a typed
// whole number (confirmed with the button or by ending the edit) resolves it
// and hides the popup; any other text logs an error quoting it and keeps the
// popup open; an empty text is ignored. Two keys step the number up and down
// (unreadable text steps to 1 or -1). Hiding the popup with its promise
// pending rejects the promise.
//
// Calls that arrive with no promise pending (an end of edit after the popup
// already resolved) are ignored, and so is the end of edit that hiding the
// popup causes. Show on a popup that
// is showing hides it first, so the earlier promise is rejected, never lost.
#include <cstdint>
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputAction.h"
#include "engine/promise/Promise.h"

namespace Engine {
class InputField;
class RectTransform;
} // namespace Engine
namespace Kelmo {
class ToggleButton;
class ToggleButtonGroup;
} // namespace Kelmo

namespace DM {

class DebugToolValuePopup : public Engine::MonoBehaviour {
    ENGINE_TYPE(DebugToolValuePopup, Engine::MonoBehaviour)
public:
    // Focus priority of the popup (above the choice popup and the menu).
    static constexpr int32_t FocusPriority = 99999;

    DebugToolValuePopup() = default;

    // Serialized.
    Engine::Ref<Engine::InputField> input;
    Engine::Ref<Engine::RectTransform> window;
    Engine::Ref<Kelmo::ToggleButton> toggleButton;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    std::shared_ptr<Engine::InputAction> incrementKey = std::make_shared<Engine::InputAction>();
    std::shared_ptr<Engine::InputAction> decrementKey = std::make_shared<Engine::InputAction>();

    // The pending promise, or none. A rejected one stays stored until the next Show.
    std::shared_ptr<Engine::Promise<int32_t>> promise;

    // Shows the popup with its window at `position` and returns a new pending promise.
    std::shared_ptr<Engine::Promise<int32_t>> Show(Engine::Vector2 position);
    void Hide();

    void OnIncrement(Engine::InputAction::CallbackContext context);
    void OnDecrement(Engine::InputAction::CallbackContext context);
    // The field's end of edit.
    void OnInputEndEdit(Engine::String text);
    // The confirm button's turned-on callback.
    void OnButtonClick();
    void ResolvePromise(const Engine::String& text);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The field's number stepped by `step`, or `fallback` when it holds none.
    void Step(int32_t step, int32_t fallback);

    // Set while Hide deactivates the popup.
    bool hiding_ = false;
};

} // namespace DM
