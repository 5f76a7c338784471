/*
 * Fills a weapon entry and turns its input into events that carry the weapon. Refresh stores the
 * weapon in weapon_, and the click, selection and pointer handlers pass that same reference on, so
 * Refresh has to run before an event can name a weapon. The button handlers are attached in
 * OnEnable and detached in OnDisable.
 */
#include "game/homebase/InventoryEquipmentView.h"

#include "engine/core/Exceptions.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(InventoryEquipmentView, "DM") {
    type.Field("nameLabel", &InventoryEquipmentView::nameLabel);
    type.Field("equippedIndicator", &InventoryEquipmentView::equippedIndicator);
    type.Field("button", &InventoryEquipmentView::button);
    type.Field("abilityViews", &InventoryEquipmentView::abilityViews);
}

void InventoryEquipmentView::OnEnable() {
    // Without a button the entry still reports the pointer, whose handlers come from the
    // interfaces and not from the button.
    if (!button) return;
    button->onClicked += {this, &InventoryEquipmentView::OnConfirmed};
    button->onSelected += {this, &InventoryEquipmentView::OnSelected};
    button->onDeselected += {this, &InventoryEquipmentView::OnDeselected};
}

void InventoryEquipmentView::OnDisable() {
    if (!button) return;
    button->onClicked -= {this, &InventoryEquipmentView::OnConfirmed};
    button->onSelected -= {this, &InventoryEquipmentView::OnSelected};
    button->onDeselected -= {this, &InventoryEquipmentView::OnDeselected};
}

void InventoryEquipmentView::Refresh(Ref<Weapon> weapon, bool isEquipped) {
    if (!weapon) throw NullReferenceException("The weapon list item '" + name() + "' was given no weapon.");
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    const AvatarEquipmentData& owned = *avatar->equipmentData;
    // Stored only after both checks, so a throw above leaves the entry with its former weapon and
    // texts.
    weapon_ = weapon;
    nameLabel->SetString(weapon->GetDisplayName(owned.IsEquipmentUpgraded(Ref<Equipment>(weapon))));
    equippedIndicator->SetActive(isEquipped);
    const std::vector<Ref<AbilityData>> abilities = weapon->GetAllAbilities();
    // Runs over the views, not the abilities: with four views and two abilities, views 0 and 1 are
    // filled and 2 and 3 are cleared and hidden; a fifth ability would have no view and is left
    // out.
    for (size_t i = 0; i < abilityViews.size(); ++i) {
        const Ref<EquipmentAbilityView>& view = abilityViews[i];
        if (i < abilities.size()) {
            view->SetAbilityData(abilities[i], owned.IsAbilityUpgraded(weapon, abilities[i]));
        } else {
            view->SetAbilityData({}, false);
            view->SetVisible(false);
        }
    }
}

void InventoryEquipmentView::OnConfirmed() { onClicked.Invoke(weapon_); }
void InventoryEquipmentView::OnSelected() { onShowTooltips.Invoke(weapon_); }
void InventoryEquipmentView::OnDeselected() { onHideTooltips.Invoke(weapon_); }
void InventoryEquipmentView::OnPointerEnter(PointerEventData&) { onShowTooltips.Invoke(weapon_); }
void InventoryEquipmentView::OnPointerExit(PointerEventData&) { onHideTooltips.Invoke(weapon_); }

} // namespace DM
