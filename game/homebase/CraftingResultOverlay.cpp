/*
 * Fills and opens the result panel for one item, choosing between ability lines and a description
 * by the item's class. Show then clears the current gamepad focus and registers the overlay's
 * group as pending. Hide withdraws that registration, and OnCloseClicked adds the return of focus
 * to the sparks group. The ability views are pooled and rebuilt at each Show.
 */
#include "game/homebase/CraftingResultOverlay.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarData.h"
#include "game/data/Weapon.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;
using Kelmo::ToggleButtonGroup;

ENGINE_DEFINE_TYPE(CraftingResultOverlay, "DM") {
    type.Field("itemName", &CraftingResultOverlay::itemName);
    type.Field("itemDescription", &CraftingResultOverlay::itemDescription);
    type.Field("abilityPool", &CraftingResultOverlay::abilityPool);
    type.Field("confetti", &CraftingResultOverlay::confetti);
    type.Field("closeButton", &CraftingResultOverlay::closeButton);
    type.Field("toggleButtonGroup", &CraftingResultOverlay::toggleButtonGroup);
    type.Field("sparksGroup", &CraftingResultOverlay::sparksGroup);
}

void CraftingResultOverlay::OnEnable() {
    if (closeButton) closeButton->onClicked += {this, &CraftingResultOverlay::OnCloseClicked};
}

void CraftingResultOverlay::OnDisable() {
    if (closeButton) closeButton->onClicked -= {this, &CraftingResultOverlay::OnCloseClicked};
}

void CraftingResultOverlay::Show(const Ref<Equipment>& item) {
    if (item == nullptr) throw NullReferenceException("The crafting result overlay was given no item.");
    gameObject()->SetActive(true);
    // Drops the lines of the item shown before, also when the new item is an armour set and spawns
    // none.
    abilityPool->DespawnAll();

    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The crafting result overlay needs the avatar's data.");
    const std::shared_ptr<AvatarEquipmentData>& equipment = avatar->equipmentData;
    itemName->SetString(item->GetDisplayName(equipment->IsEquipmentUpgraded(item)));

    // Each cast gives null for an item of another class. The two results decide which part is
    // visible: a weapon shows the ability pool, an armour set the description, and anything else
    // hides both before the throw below.
    const Ref<Weapon> weapon = item.As<Weapon>();
    const Ref<ArmorSetData> armor = item.As<ArmorSetData>();
    itemDescription->gameObject()->SetActive(armor != nullptr);
    abilityPool->gameObject()->SetActive(weapon != nullptr);
    if (weapon != nullptr) {
        for (const Ref<AbilityData>& ability : weapon->GetAllAbilities()) {
            Ref<EquipmentAbilityView> view = abilityPool->Spawn<EquipmentAbilityView>();
            if (!view) throw NullReferenceException("The crafting result's ability pool gave no ability line.");
            // The upgrade state is looked up per ability of this weapon, separately from the
            // item-wide state used for the name.
            view->SetAbilityData(ability, equipment->IsAbilityUpgraded(weapon, ability));
        }
    } else if (armor != nullptr) {
        itemDescription->SetString(armor->description);
    } else {
        throw NotImplementedException("The crafting result overlay cannot present items of class " +
                                      item->GetType().Name() + ".");
    }

    confetti->Play();

    const String context = ExpeditionMenuView::NavigationContext;
    // Focus may pass to another group when one lets go, so the test is repeated after each call.
    // With two groups focused in turn, the loop makes two calls and stops; the limit ends it if
    // some group keeps regaining focus.
    for (int32_t i = 0; i < MaxLoseFocusTries && ToggleButtonGroup::IsAnythingFocused(context); ++i)
        ToggleButtonGroup::GetFocusedGroup(context)->LoseFocus();
    // Registered after the loop, so the overlay's own group is not among those just asked to let
    // go.
    ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, PendingFocusKey);
}

void CraftingResultOverlay::Hide() {
    gameObject()->SetActive(false);
    // CraftingMenuController also calls Hide from its Awake, before any Show, so this can run for
    // a group that was never registered.
    if (toggleButtonGroup) ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
}

void CraftingResultOverlay::OnCloseClicked() {
    // The overlay's pending focus is withdrawn first, so that it no longer competes when the
    // sparks group takes focus.
    Hide();
    sparksGroup->Focus();
}

} // namespace DM
