/*
 * Asks for one choice by filling a window with button copies and answering through a promise. Show
 * builds the copies, claims menu focus and stores the promise; a press goes to ResolvePromise,
 * which takes the promise out of the member before it calls Hide. When Hide is called on its own,
 * it still finds the promise there and rejects it.
 */
#include "game/core/DebugToolChoicePopup.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(DebugToolChoicePopup, "DM") {
    type.Field("buttonParent", &DebugToolChoicePopup::buttonParent);
    type.Field("window", &DebugToolChoicePopup::window);
    type.Field("buttonPrefab", &DebugToolChoicePopup::buttonPrefab);
    type.Field("toggleButtonGroup", &DebugToolChoicePopup::toggleButtonGroup);
}

std::shared_ptr<Promise<int32_t>> DebugToolChoicePopup::Show(const std::vector<String>& choices, Vector2 position) {
    // Has to come before the new copies and the new promise exist, because Hide would destroy the
    // former and reject the latter.
    if (gameObject()->activeSelf()) Hide();
    buttonPrefab->gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    window->anchoredPosition(position);

    const Ref<DebugToolChoicePopup> self(this);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        Ref<Kelmo::ToggleButton> button = Object::Instantiate(buttonPrefab, buttonParent.get());
        button->gameObject()->SetActive(true);
        if (Ref<Text> label = button->GetComponentInChildren<Text>(true)) label->text(choices[i]);
        // Captured by value, so each handler keeps its own number: the third button answers 2.
        const int32_t index = static_cast<int32_t>(i);
        // The copy goes with the popup's Hide, so the handler is never removed.
        button->onClicked += Action<>::Handler::Bind(button.get(), [self, index] {
            if (DebugToolChoicePopup* popup = self.get()) popup->ResolvePromise(index);
        });
    }

    Kelmo::ToggleButtonGroup::LoseFocusAll(Kelmo::ToggleButtonGroup::DefaultContext);
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, FocusPriority);
    promise = std::make_shared<Promise<int32_t>>();
    return promise;
}

void DebugToolChoicePopup::Hide() {
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
    gameObject()->SetActive(false);
    GameObject* templateObject = buttonPrefab ? buttonPrefab->gameObject() : nullptr;
    // The template sits among its copies and is skipped, since the next Show needs it to copy
    // from.
    for (Transform* child : *buttonParent) {
        if (child->gameObject() != templateObject) Object::Destroy(Ref<GameObject>(child->gameObject()));
    }
    if (promise && promise->CurState() == PromiseState::Pending)
        promise->Reject(Exception("The choice popup was closed before a choice was made."));
}

void DebugToolChoicePopup::ResolvePromise(int32_t index) {
    // Emptying the member first keeps Hide from rejecting the promise. Resolving comes last, so a
    // continuation that calls Show again does not have its new buttons cleared by this Hide.
    std::shared_ptr<Promise<int32_t>> taken = std::move(promise);
    promise.reset();
    Hide();
    // A press that arrives once the promise is settled (or gone) has nothing to answer.
    if (taken && taken->CurState() == PromiseState::Pending) taken->Resolve(index);
}

} // namespace DM
