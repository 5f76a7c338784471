/*
 * Reads a whole number from a text field and answers through a promise. The end of an edit and the
 * confirm button both lead to ResolvePromise, which parses the text, hides the popup and then
 * resolves. The step keys only rewrite the field, so their result still has to be confirmed.
 * Subscriptions to the keys and the field last from Awake to OnDestroy, while the button's handler
 * and the enabled state of the keys follow the popup's activation.
 */
#include "game/core/DebugToolValuePopup.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/input/PlayerInput.h"
#include "engine/text/Number.h"
#include "engine/text/Parse.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(DebugToolValuePopup, "DM") {
    type.Field("input", &DebugToolValuePopup::input);
    type.Field("window", &DebugToolValuePopup::window);
    type.Field("toggleButton", &DebugToolValuePopup::toggleButton);
    type.Field("toggleButtonGroup", &DebugToolValuePopup::toggleButtonGroup);
    type.Field("incrementKey", &DebugToolValuePopup::incrementKey);
    type.Field("decrementKey", &DebugToolValuePopup::decrementKey);
}

namespace {
// The control schemes of mouse play name the mouse.
bool IsUsingMouseScheme() {
    Kelmo::KelmoInput* service = Kelmo::KelmoInput::I.get();
    // With no service or no player the answer is no, and Show then does not select the field.
    if (!service) return false;
    PlayerInput* player = service->playerInput().get();
    if (!player) return false;
    const String& scheme = player->currentControlScheme();
    // The search is case-sensitive and matches anywhere in the name: "Keyboard&Mouse" counts,
    // "Gamepad" does not.
    return !scheme.IsNull() && scheme.str().find("Mouse") != std::string::npos;
}
} // namespace

void DebugToolValuePopup::Awake() {
    // A key left out of the content reads nothing rather than failing.
    if (!incrementKey) incrementKey = std::make_shared<InputAction>();
    if (!decrementKey) decrementKey = std::make_shared<InputAction>();
    // Both keys now hold an action, which OnEnable, OnDisable and OnDestroy rely on by using them
    // without a null test.
    incrementKey->performed += {this, &DebugToolValuePopup::OnIncrement};
    decrementKey->performed += {this, &DebugToolValuePopup::OnDecrement};
    input->onEndEdit.AddListener({this, &DebugToolValuePopup::OnInputEndEdit});
}

void DebugToolValuePopup::OnDestroy() {
    incrementKey->performed -= {this, &DebugToolValuePopup::OnIncrement};
    decrementKey->performed -= {this, &DebugToolValuePopup::OnDecrement};
    // The field is a separate object that may already be gone by now, unlike the keys, which this
    // popup holds through shared_ptr.
    if (input) input->onEndEdit.RemoveListener({this, &DebugToolValuePopup::OnInputEndEdit});
}

void DebugToolValuePopup::OnEnable() {
    toggleButton->onClicked += {this, &DebugToolValuePopup::OnButtonClick};
    // The actions are enabled only along with the popup, so a press made while it is hidden does
    // not step the field.
    incrementKey->Enable();
    decrementKey->Enable();
}

void DebugToolValuePopup::OnDisable() {
    toggleButton->onClicked -= {this, &DebugToolValuePopup::OnButtonClick};
    incrementKey->Disable();
    decrementKey->Disable();
}

void DebugToolValuePopup::Step(int32_t step, int32_t fallback) {
    int32_t n = 0;
    // With "abc" in the field, an increment writes 1 and the next one 2.
    if (!Int32::TryParse(input->text(), n)) {
        input->text(Engine::ToString(fallback));
        return;
    }
    // Stepping past the ends wraps, as unchecked integer arithmetic does.
    const auto stepped = static_cast<int32_t>(static_cast<uint32_t>(n) + static_cast<uint32_t>(step));
    // For example, 2147483647 stepped by 1 becomes -2147483648; adding as signed integers would be
    // undefined behaviour.
    input->text(Engine::ToString(stepped));
}

void DebugToolValuePopup::OnIncrement(InputAction::CallbackContext) { Step(1, 1); }

void DebugToolValuePopup::OnDecrement(InputAction::CallbackContext) { Step(-1, -1); }

std::shared_ptr<Promise<int32_t>> DebugToolValuePopup::Show(Vector2 position) {
    // Runs before the new promise is stored, as Hide rejects the pending promise it finds in the
    // member.
    if (gameObject()->activeSelf()) Hide();
    gameObject()->SetActive(true);
    window->anchoredPosition(position);
    input->text("");
    if (IsUsingMouseScheme()) {
        // Typing goes to the field at once; the group must not take the selection from it.
        toggleButtonGroup->focusOnEnable = false;
        input->Select();
    }
    Kelmo::ToggleButtonGroup::LoseFocusAll(Kelmo::ToggleButtonGroup::DefaultContext);
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, FocusPriority);
    promise = std::make_shared<Promise<int32_t>>();
    return promise;
}

void DebugToolValuePopup::Hide() {
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
    // Deactivating ends a running edit; hiding answers with nothing, whatever was typed.
    hiding_ = true;
    // The end of edit raised in here comes back through OnInputEndEdit while the promise may still
    // be pending. With the flag set, a typed but unconfirmed 7 is not taken as the answer.
    gameObject()->SetActive(false);
    hiding_ = false;
    // When ResolvePromise is the caller the member is already empty, so this rejects only a popup
    // closed without a number.
    if (promise && promise->CurState() == PromiseState::Pending)
        promise->Reject(Exception("The value popup was closed before a number was given."));
}

void DebugToolValuePopup::OnInputEndEdit(String text) { ResolvePromise(text); }

void DebugToolValuePopup::OnButtonClick() { ResolvePromise(input->text()); }

void DebugToolValuePopup::ResolvePromise(const String& text) {
    if (String::IsNullOrEmpty(text) || hiding_) return;
    // The end of an edit and the button may both report the same number; the first one through
    // empties the member and the second stops here.
    if (!promise || promise->CurState() != PromiseState::Pending) return;
    int32_t value = 0;
    if (!Int32::TryParse(text, value)) {
        Debug::LogError("The debug value popup cannot read '" + text + "' as a whole number.", this);
        return;
    }
    // Cleared and hidden before the promise settles, so a tool that asks
    // again from its continuation gets a popup that stays open.
    std::shared_ptr<Promise<int32_t>> taken = std::move(promise);
    promise.reset();
    Hide();
    // No null test is needed: the promise was found pending above, and Hide could not reach it
    // through the emptied member.
    taken->Resolve(value);
}

} // namespace DM
