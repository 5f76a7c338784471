/*
 * Shows one companion as an entry and reports clicks on it together with its data.
 * SetCompanionData must run before the first click, as it stores the companion that onClicked
 * carries. The button is listened to only while the entry is enabled.
 */
#include "game/homebase/AvailableCompanionView.h"

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(AvailableCompanionView, "DM") {
    type.Field("nameLabel", &AvailableCompanionView::nameLabel);
    type.Field("lockedString", &AvailableCompanionView::lockedString);
    type.Field("selectedLabel", &AvailableCompanionView::selectedLabel);
    type.Field("button", &AvailableCompanionView::button);
}

void AvailableCompanionView::OnEnable() {
    if (button) button->onClicked += {this, &AvailableCompanionView::OnButtonClicked};
}

void AvailableCompanionView::OnDisable() {
    if (button) button->onClicked -= {this, &AvailableCompanionView::OnButtonClicked};
}

void AvailableCompanionView::SetCompanionData(const Ref<CompanionData>& data, bool isSelected, bool isLocked) {
    if (!data) throw NullReferenceException("A companion entry needs a companion.");
    companionData_ = data;
    nameLabel->SetString(isLocked ? lockedString : data->displayName);
    // The lock is kept nowhere else: the button's interactable state is what OnButtonClicked later
    // tests.
    button->interactable(!isLocked);
    selectedLabel->SetActive(isSelected);
}

// Moves only the marker, so a selection can change without the name and the lock being set again.
void AvailableCompanionView::SetIsSelected(bool value) { selectedLabel->SetActive(value); }

void AvailableCompanionView::OnButtonClicked() {
    // A button that is not interactable reports no clicks; the check keeps a
    // locked companion out of the choice whatever drives the button.
    if (button && !button->interactable()) return;
    // With no listener the click is dropped.
    if (onClicked) onClicked.Invoke(companionData_);
}

} // namespace DM
