/*
 * Shows one charm slot by name, or the empty text, and opens a tooltip for the charm on button
 * focus or hover. Refresh sets the item that the tooltip handlers read later.
 */
#include "game/homebase/EquippedSnailCharmView.h"

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquippedSnailCharmView, "DM") {
    type.Field("nameText", &EquippedSnailCharmView::nameText);
    type.Field("emptySlotString", &EquippedSnailCharmView::emptySlotString);
    type.Field("tooltipView", &EquippedSnailCharmView::tooltipView);
    type.Field("toggleButton", &EquippedSnailCharmView::toggleButton);
}

void EquippedSnailCharmView::OnEnable() {
    if (!toggleButton) return;
    toggleButton->onSelected += {this, &EquippedSnailCharmView::ShowTooltip};
    toggleButton->onDeselected += {this, &EquippedSnailCharmView::HideTooltip};
}

// Mirrors OnEnable, so a line that is switched off and on again holds one subscription to each
// event, not two.
void EquippedSnailCharmView::OnDisable() {
    if (!toggleButton) return;
    toggleButton->onSelected -= {this, &EquippedSnailCharmView::ShowTooltip};
    toggleButton->onDeselected -= {this, &EquippedSnailCharmView::HideTooltip};
}

void EquippedSnailCharmView::Refresh(Ref<SnailCharmData> item) {
    item_ = std::move(item);
    nameText->SetString(item_ ? item_->displayName : emptySlotString);
    // A line can be given a different charm while its tooltip is open, so the old description is
    // closed here.
    if (tooltipView) tooltipView->Hide();
}

void EquippedSnailCharmView::ShowTooltip() {
    // An empty slot has nothing to describe, so focus and hover leave the tooltip closed.
    if (!item_ || !tooltipView) return;
    tooltipView->Show(item_->displayName, item_->description);
}

void EquippedSnailCharmView::HideTooltip() {
    if (tooltipView) tooltipView->Hide();
}

void EquippedSnailCharmView::OnPointerEnter(PointerEventData&) { ShowTooltip(); }
void EquippedSnailCharmView::OnPointerExit(PointerEventData&) { HideTooltip(); }

} // namespace DM
