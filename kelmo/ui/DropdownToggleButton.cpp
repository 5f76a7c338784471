/*
 * Ties a toggle button to a choice panel and a label. A click runs OnConfirm, which hands the
 * stored texts and index to the panel; the panel answers through onChoice or onCancelChoice, and
 * either answer hides it and switches the button off before this button's own listeners are told.
 * The subscriptions are made in OnEnable and dropped in OnDisable, and only in play. Both
 * _choiceList and _currentIndex can be written from outside without a check, so ShowLabel tests
 * them again before it reads a text.
 */
#include "kelmo/ui/DropdownToggleButton.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(DropdownToggleButton, "Kelmo") {
    type.Field("choices", &DropdownToggleButton::choices);
    type.Field("label", &DropdownToggleButton::label);
}

// The subscriptions reach the button through a weak handle, so the button's
// own onClicked never keeps it alive; each has its own identity for removal.
Delegate<void()> DropdownToggleButton::ConfirmHandler() {
    Ref<DropdownToggleButton> self(this);
    return Delegate<void()>::Bind(this, [self] {
        if (DropdownToggleButton* button = self.get()) button->OnConfirm();
    });
}

Delegate<void(int32_t)> DropdownToggleButton::ChoiceHandler() {
    Ref<DropdownToggleButton> self(this);
    return Delegate<void(int32_t)>::Bind(&onChoiceChanged, [self](int32_t index) {
        if (DropdownToggleButton* button = self.get()) button->OnChoiceConfirmed(index);
    });
}

Delegate<void()> DropdownToggleButton::CancelHandler() {
    Ref<DropdownToggleButton> self(this);
    return Delegate<void()>::Bind(&onChoiceCanceled, [self] {
        if (DropdownToggleButton* button = self.get()) button->OnCanceled();
    });
}

void DropdownToggleButton::OnEnable() {
    ToggleButton::OnEnable();
    if (!Application::isPlaying()) return;
    // Texts set before enabling are kept: the placeholder goes in only while there is no list.
    if (!_choiceList) label->text(PlaceholderText);
    onClicked += ConfirmHandler();
    choices->onChoice += ChoiceHandler();
    choices->onCancelChoice += CancelHandler();
}

void DropdownToggleButton::OnDisable() {
    ToggleButton::OnDisable();
    if (!Application::isPlaying()) return;
    // ConfirmHandler builds a new delegate here; it matches the one added in OnEnable through the
    // key given to Bind, so that key must stay the same between the two calls.
    onClicked -= ConfirmHandler();
    if (DropdownToggleButtonChoices* panel = choices.unchecked()) {
        panel->onChoice -= ChoiceHandler();
        panel->onCancelChoice -= CancelHandler();
    }
}

void DropdownToggleButton::ShowLabel() {
    // An empty list ends here too: with size 0, index 0 already fails the upper bound.
    if (!_choiceList || _currentIndex < 0 || _currentIndex >= static_cast<int32_t>(_choiceList->size())) {
        label->text(PlaceholderText);
        return;
    }
    label->text((*_choiceList)[static_cast<size_t>(_currentIndex)]);
}

void DropdownToggleButton::SetChoices(const List<String>& newChoices, int32_t index) {
    _choiceList = std::make_shared<std::vector<String>>(newChoices.items().begin(), newChoices.items().end());
    const int32_t count = static_cast<int32_t>(_choiceList->size());
    // With 3 choices, index 7 becomes 2 and -2 becomes 0. An empty list has no valid index to
    // clamp to, so the index is kept as given.
    if (count > 0 && (index < 0 || index >= count)) {
        Debug::LogWarning("DropdownToggleButton: choice " + String(std::to_string(index)) + " is outside the " +
                              String(std::to_string(count)) + " choices of '" + name() + "'; the nearest is shown.",
                          this);
        index = index < 0 ? 0 : count - 1;
    }
    _currentIndex = index;
    ShowLabel();
}

void DropdownToggleButton::OnConfirm() {
    if (_choiceList && !_choiceList->empty()) {
        choices->Show(*_choiceList, _currentIndex);
        return;
    }
    Debug::LogWarning("DropdownToggleButton: '" + name() + "' has no choices to open.", this);
}

void DropdownToggleButton::OnChoiceConfirmed(int32_t index) {
    choices->Hide();
    isOn(false);
    // Stored before the event, so a listener that reads currentIndex sees the new choice.
    _currentIndex = index;
    ShowLabel();
    onChoiceChanged.Invoke(index);
}

void DropdownToggleButton::OnCanceled() {
    choices->Hide();
    isOn(false);
    onChoiceCanceled.Invoke();
}

} // namespace Kelmo
