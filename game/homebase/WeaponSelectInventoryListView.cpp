/*
 * Rebuilds the list of owned weapons from pooled items and handles their events. Refresh unhooks
 * and returns the old items, spawns one for each weapon in the given type's inventory, then hands
 * focus to the new list. Clicks are passed on to the owner, while the tooltip events are answered
 * here by filling a second pool with ability panels. Those panels take their upgrade state from
 * the avatar in the global game state, not from the data given to Refresh.
 */
#include "game/homebase/WeaponSelectInventoryListView.h"

#include <optional>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "game/state/GlobalGameData.h"

namespace DM::Homebase::WeaponSelect {

using namespace Engine;

ENGINE_DEFINE_TYPE(InventoryListView, "DM.Homebase.WeaponSelect") {
    type.Field("equipmentViewPool", &InventoryListView::equipmentViewPool);
    type.Field("tooltipViewPool", &InventoryListView::tooltipViewPool);
    type.Field("toggleGroup", &InventoryListView::toggleGroup);
}

void InventoryListView::Refresh(const AvatarEquipmentData& data, WeaponType type) {
    for (const Ref<InventoryEquipmentView>& view : equipmentViews) {
        if (!view) continue;
        // The handlers must come off before the despawn: a pooled item that is handed out again
        // would otherwise report one click twice.
        view->onClicked -= {this, &InventoryListView::OnItemClicked};
        view->onShowTooltips -= {this, &InventoryListView::OnShowTooltips};
        view->onHideTooltips -= {this, &InventoryListView::OnHideTooltips};
    }
    equipmentViews.clear();
    // The items that held the panels go: so do their panels.
    OnHideTooltips({});
    equipmentViewPool->DespawnAll();

    for (const Ref<Weapon>& weapon : data.GetWeaponInventory(type).ToVector()) {
        Ref<InventoryEquipmentView> view = equipmentViewPool->Spawn<InventoryEquipmentView>();
        if (!view) throw NullReferenceException("The weapon list's pool gave no item.");
        view->onClicked += {this, &InventoryListView::OnItemClicked};
        view->onShowTooltips += {this, &InventoryListView::OnShowTooltips};
        view->onHideTooltips += {this, &InventoryListView::OnHideTooltips};
        // The equipped mark follows the passed data. The weapon select menu passes its working
        // copy, so the mark can show a choice that is not committed yet.
        view->Refresh(weapon, data.IsWeaponEquipped(weapon));
        equipmentViews.push_back(view);
    }

    // With no items there is nothing to focus, so focus and navigation are left alone.
    if (equipmentViews.empty()) return;
    Kelmo::ToggleButtonGroup::LoseFocusAll(toggleGroup->context);
    // The items changed: navigation follows the new list.
    toggleGroup->BuildSortedToggleList(equipmentViewPool->GetComponent<RectTransform>());
    toggleGroup->Focus();
}

void InventoryListView::OnItemClicked(Ref<Weapon> weapon) { onEquipmentClicked.Invoke(weapon); }

void InventoryListView::OnShowTooltips(Ref<Weapon> weapon) {
    if (!weapon) return;
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    for (const Ref<AbilityData>& ability : weapon->GetAllAbilities()) {
        if (!ability) continue;
        Ref<PlayerAbilityDetailView> view = tooltipViewPool->Spawn<PlayerAbilityDetailView>();
        if (!view || !view->hoverPopup()) throw NullReferenceException("The weapon list's tooltip pool gave no panel.");
        view->hoverPopup()->Summon();
        // Not awaited, so the panels for the remaining abilities are summoned without waiting for
        // this one to be filled.
        FireAndForget(view->SetData(ability, std::nullopt, std::nullopt,
                                    avatar->equipmentData->IsAbilityUpgraded(weapon, ability)));
    }
}

// The weapon is ignored: all panels go, whichever item asks. That is why Refresh can call this
// with an empty reference.
void InventoryListView::OnHideTooltips(Ref<Weapon>) {
    for (const Ref<PlayerAbilityDetailView>& view : tooltipViewPool->GetAll<PlayerAbilityDetailView>()) {
        if (!view) continue;
        // Each panel is dismissed and cleared first, because DespawnAll below hands them all back
        // to the pool.
        view->hoverPopup()->Dismiss();
        view->ClearAbility();
    }
    tooltipViewPool->DespawnAll();
}

} // namespace DM::Homebase::WeaponSelect
