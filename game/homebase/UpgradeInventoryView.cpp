/*
 * Lists the upgradable pieces of the chosen tab and shows ability panels for the weapon under the
 * pointer. Refresh returns the old entries, gathers the tab's owned pieces and spawns an entry for
 * each that has a recipe and is not upgraded. A tab click stores the tab and runs Refresh again
 * with the remembered recipes. Entries come from a pool, so their handlers are added on spawning
 * and removed on release.
 */
#include "game/homebase/UpgradeInventoryView.h"

#include <optional>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/data/Weapon.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(UpgradeInventoryView, "DM") {
    type.Field("equipmentViewPool", &UpgradeInventoryView::equipmentViewPool);
    type.Field("tooltipViewPool", &UpgradeInventoryView::tooltipViewPool);
    type.Field("tabs", &UpgradeInventoryView::tabs);
    type.Field("equipmentGroup", &UpgradeInventoryView::equipmentGroup);
}

void UpgradeInventoryView::Awake() {
    for (const std::shared_ptr<TabData>& tab : tabs) {
        if (!tab || !tab->button) continue;
        std::shared_ptr<TabData> chosen = tab;
        // The lambda captures its own shared pointer to the tab, so the tab it passes on stays
        // alive as long as the handler does.
        tab->button->onClicked += Action<>::Handler::Bind(tab.get(), [this, chosen] { OnTabClicked(chosen); });
    }
}

void UpgradeInventoryView::OnTabClicked(std::shared_ptr<TabData> tab) {
    currentTab = std::move(tab);
    Refresh(upgradeRecipes);
    if (equipmentViews_.empty()) return;
    Kelmo::ToggleButtonGroup::LoseFocusAll(ExpeditionMenuView::NavigationContext);
    equipmentGroup->Focus();
}

void UpgradeInventoryView::OnItemClicked(RecipePtr recipe) {
    if (onEquipmentClicked) onEquipmentClicked.Invoke(recipe);
}

void UpgradeInventoryView::ReleaseItems() {
    for (const Ref<UpgradeInventoryEquipmentView>& view : equipmentViews_) {
        if (!view) continue;
        // Handlers come off before the views go back to the pool: a view spawned again with its
        // old handler still attached would get a second one and report one click twice.
        view->onClicked -= {this, &UpgradeInventoryView::OnItemClicked};
        view->onShowTooltips -= {this, &UpgradeInventoryView::OnShowTooltips};
        view->onHideTooltips -= {this, &UpgradeInventoryView::OnHideToolips};
    }
    equipmentViews_.clear();
    equipmentViewPool->DespawnAll();
}

void UpgradeInventoryView::Refresh(Ref<UpgradeRecipes> recipes) {
    if (recipes == nullptr) return;
    if (upgradeRecipes == nullptr) {
        // The recipes are stored before the tab is chosen, because OnTabClicked calls Refresh
        // again; the nested call finds them set and does not recurse further.
        upgradeRecipes = recipes;
        if (tabs.empty() || !tabs.front())
            throw ArgumentException("The upgrade list '" + name() + "' has no first tab to choose.");
        OnTabClicked(tabs.front());
    }

    ReleaseItems();

    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The upgrade list needs the avatar's data.");
    const std::shared_ptr<AvatarEquipmentData>& owned = avatar->equipmentData;

    std::vector<Ref<Equipment>> pieces;
    if (currentTab) {
        const int32_t id = static_cast<int32_t>(currentTab->id);
        if (currentTab->id == TabId::Armor) {
            for (const Ref<ArmorSetData>& armor : owned->armorInventory.items()) pieces.emplace_back(armor);
        } else if (id >= static_cast<int32_t>(TabId::Sword) && id <= static_cast<int32_t>(TabId::Spellbook)) {
            // TabId::Bow is 2 and so asks for weapon type 1, and TabId::Spellbook is 5 and asks
            // for type 4. An id outside the weapon range adds no pieces, which leaves the list
            // empty.
            for (const Ref<Weapon>& weapon : owned->GetWeaponInventory(static_cast<WeaponType>(id - 1)).ToVector())
                pieces.emplace_back(weapon);
        }
    }

    for (const Ref<Equipment>& piece : pieces) {
        RecipePtr recipe = recipes->FindMatch(piece);
        if (!recipe || owned->IsEquipmentUpgraded(piece)) continue;
        Ref<UpgradeInventoryEquipmentView> view = equipmentViewPool->Spawn<UpgradeInventoryEquipmentView>();
        if (!view) throw NullReferenceException("The upgrade list's pool gave no entry.");
        view->onClicked += {this, &UpgradeInventoryView::OnItemClicked};
        view->onShowTooltips += {this, &UpgradeInventoryView::OnShowTooltips};
        view->onHideTooltips += {this, &UpgradeInventoryView::OnHideToolips};
        view->Refresh(recipe);
        equipmentViews_.push_back(view);
    }
}

void UpgradeInventoryView::OnShowTooltips(RecipePtr recipe) {
    if (!recipe) return;
    Ref<Weapon> weapon = recipe->equipment.As<Weapon>();
    if (weapon == nullptr) return;
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The upgrade list needs the avatar's data.");
    for (const Ref<AbilityData>& ability : weapon->GetAllAbilities()) {
        // An empty ability slot of the piece has nothing to explain.
        if (ability == nullptr) continue;
        Ref<PlayerAbilityDetailView> detail = tooltipViewPool->Spawn<PlayerAbilityDetailView>();
        if (!detail) throw NullReferenceException("The upgrade list's tooltip pool gave no detail view.");
        // The popup is summoned before SetData is started. That task is not awaited, so the loop
        // goes on to the next ability while a panel may still be filling.
        if (detail->hoverPopup()) detail->hoverPopup()->Summon();
        FireAndForget(detail->SetData(ability, std::nullopt, std::nullopt,
                                      avatar->equipmentData->IsAbilityUpgraded(weapon, ability)));
    }
}

void UpgradeInventoryView::OnHideToolips(RecipePtr) {
    const List<Ref<PlayerAbilityDetailView>> details = tooltipViewPool->GetAll<PlayerAbilityDetailView>();
    // The popups are dismissed before DespawnAll takes their panels back. The recipe argument is
    // ignored, so leaving one entry closes whatever panels are open.
    for (const Ref<PlayerAbilityDetailView>& detail : details.items())
        if (detail && detail->hoverPopup()) detail->hoverPopup()->Dismiss();
    tooltipViewPool->DespawnAll();
}

} // namespace DM
