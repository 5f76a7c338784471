/*
 * Shows one charm's name and equipped marker and reports clicks and pointer moves with the charm
 * stored by Refresh. The click handler is attached while the component is enabled; the pointer
 * handlers need no button.
 */
#include "game/homebase/InventorySnailCharmView.h"

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(InventorySnailCharmView, "DM") {
    type.Field("nameLabel", &InventorySnailCharmView::nameLabel);
    type.Field("equippedIndicator", &InventorySnailCharmView::equippedIndicator);
    type.Field("button", &InventorySnailCharmView::button);
}

void InventorySnailCharmView::OnEnable() {
    if (button) button->onClicked += {this, &InventorySnailCharmView::OnConfirmed};
}

void InventorySnailCharmView::OnDisable() {
    if (button) button->onClicked -= {this, &InventorySnailCharmView::OnConfirmed};
}

void InventorySnailCharmView::Refresh(Ref<SnailCharmData> item, bool isEquipped) {
    if (!item) throw NullReferenceException("The armour list item '" + name() + "' was given nothing to show.");
    // Set after the null check, so a rejected call keeps the former charm for the events.
    item_ = item;
    nameLabel->SetString(item->displayName);
    equippedIndicator->SetActive(isEquipped);
}

void InventorySnailCharmView::OnConfirmed() { onClicked.Invoke(item_); }
void InventorySnailCharmView::OnPointerEnter(PointerEventData&) { onShowTooltips.Invoke(item_); }
void InventorySnailCharmView::OnPointerExit(PointerEventData&) { onHideTooltips.Invoke(item_); }

} // namespace DM
