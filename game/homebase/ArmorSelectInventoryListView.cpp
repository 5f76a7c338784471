/*
 * Builds the list of the current tab from pooled item views and passes their clicks on as its own
 * events. A call to Refresh or a change of tab leads to a full rebuild: ReleaseViews unhooks and
 * despawns the old items, then one item is spawned and subscribed for each inventory entry, and
 * focus is set last. The equipment is only read here; whoever listens to the click events changes
 * it and calls Refresh again.
 */
#include "game/homebase/ArmorSelectInventoryListView.h"

#include "engine/core/Exceptions.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GlobalGameData.h"

namespace DM::Homebase::ArmorSelect {

using namespace Engine;

ENGINE_DEFINE_TYPE(InventoryListView, "DM.Homebase.ArmorSelect") {
    type.Field("armorSetTabToggle", &InventoryListView::armorSetTabToggle);
    type.Field("snailCharmTabToggle", &InventoryListView::snailCharmTabToggle);
    type.Field("equipmentGroup", &InventoryListView::equipmentGroup);
    type.Field("armorSetViewPool", &InventoryListView::armorSetViewPool);
    type.Field("snailCharmViewPool", &InventoryListView::snailCharmViewPool);
    type.Field("tooltipView", &InventoryListView::tooltipView);
}

void InventoryListView::Awake() {
    if (armorSetTabToggle) armorSetTabToggle->onValueChanged.AddListener({this, &InventoryListView::OnArmorSetTabToggled});
    if (snailCharmTabToggle)
        snailCharmTabToggle->onValueChanged.AddListener({this, &InventoryListView::OnSnailCharmTabToggled});
    // The tooltip starts hidden whatever state it was saved in.
    if (tooltipView) tooltipView->Hide();
}

void InventoryListView::OnDestroy() {
    if (armorSetTabToggle) armorSetTabToggle->onValueChanged.RemoveListener({this, &InventoryListView::OnArmorSetTabToggled});
    if (snailCharmTabToggle)
        snailCharmTabToggle->onValueChanged.RemoveListener({this, &InventoryListView::OnSnailCharmTabToggled});
}

// Undoes every subscription made in Refresh. A despawned view can come back from the pool, and
// with its old handlers still attached one click would be forwarded twice.
void InventoryListView::ReleaseViews() {
    for (const Ref<InventoryArmorSetView>& view : armorSetViews) {
        if (!view) continue;
        view->onClicked -= {this, &InventoryListView::ForwardArmorSet};
        view->onShowTooltips -= {this, &InventoryListView::OnShowArmorTooltip};
        view->onHideTooltips -= {this, &InventoryListView::OnHideArmorTooltip};
    }
    for (const Ref<InventorySnailCharmView>& view : snailCharmViews) {
        if (!view) continue;
        view->onClicked -= {this, &InventoryListView::ForwardSnailCharm};
        view->onShowTooltips -= {this, &InventoryListView::OnShowSnailTooltip};
        view->onHideTooltips -= {this, &InventoryListView::OnHideSnailTooltip};
    }
    armorSetViews.clear();
    snailCharmViews.clear();
    // Both pools are emptied whatever the tab, because SetCurrentTab has already changed
    // currentTab while the views of the other tab are still out.
    armorSetViewPool->DespawnAll();
    snailCharmViewPool->DespawnAll();
}

void InventoryListView::Refresh(std::shared_ptr<AvatarEquipmentData> equipment) {
    if (!equipment) throw NullReferenceException("The armour list was given no equipment.");
    // Shared with the caller, not copied, so changes the caller makes to it appear at the next
    // rebuild, including one caused by a tab change.
    data = equipment;
    ReleaseViews();

    if (currentTab == ArmorInventoryTab::ArmorSets) {
        // The loop walks a vector of its own, which a change to the inventory during the rebuild
        // cannot disturb.
        const std::vector<Ref<ArmorSetData>> sets(data->armorInventory.items());
        for (const Ref<ArmorSetData>& set : sets) {
            Ref<InventoryArmorSetView> view = armorSetViewPool->Spawn<InventoryArmorSetView>();
            if (!view) throw NullReferenceException("The armour list's pool gave no armour set item.");
            view->onClicked += {this, &InventoryListView::ForwardArmorSet};
            view->onShowTooltips += {this, &InventoryListView::OnShowArmorTooltip};
            view->onHideTooltips += {this, &InventoryListView::OnHideArmorTooltip};
            // At most one set is worn, so a plain comparison finds the entry to mark.
            view->Refresh(set, set == data->equippedArmorSet());
            armorSetViews.push_back(view);
        }
    } else {
        const std::vector<Ref<SnailCharmData>> charms(data->snailInventory.items());
        for (const Ref<SnailCharmData>& charm : charms) {
            Ref<InventorySnailCharmView> view = snailCharmViewPool->Spawn<InventorySnailCharmView>();
            if (!view) throw NullReferenceException("The armour list's pool gave no charm item.");
            view->onClicked += {this, &InventoryListView::ForwardSnailCharm};
            view->onShowTooltips += {this, &InventoryListView::OnShowSnailTooltip};
            view->onHideTooltips += {this, &InventoryListView::OnHideSnailTooltip};
            // Several charms can be worn at once, so the mark comes from a search of the equipped
            // ones.
            view->Refresh(charm, data->equippedSnails().Contains(charm));
            snailCharmViews.push_back(view);
        }
    }

    // Done before the new toggle list is built, since the focused toggle may belong to an item
    // that was just despawned.
    Kelmo::ToggleButtonGroup::LoseFocusAll(equipmentGroup->context);
    equipmentGroup->BuildSortedToggleList(armorSetViewPool->GetComponent<RectTransform>());
    if (currentTab == ArmorInventoryTab::ArmorSets) {
        if (!armorSetViews.empty()) equipmentGroup->Focus(Ref<Toggle>(armorSetViews.front()->button));
    } else if (!snailCharmViews.empty()) {
        equipmentGroup->Focus(Ref<Toggle>(snailCharmViews.front()->button));
    }
}

void InventoryListView::SetCurrentTab(ArmorInventoryTab tab) {
    currentTab = tab;
    // The tab is stored even when there is no equipment yet, so the first Refresh opens on it.
    if (data) Refresh(data);
}

void InventoryListView::OnArmorSetTabToggled(bool on) {
    // A change of tab can report one toggle going off and another going on; acting on the second
    // alone gives a single rebuild.
    if (on) SetCurrentTab(ArmorInventoryTab::ArmorSets);
}

void InventoryListView::OnSnailCharmTabToggled(bool on) {
    if (on) SetCurrentTab(ArmorInventoryTab::SnailCharms);
}

void InventoryListView::ForwardArmorSet(Ref<ArmorSetData> set) { onArmorSetClicked.Invoke(set); }
void InventoryListView::ForwardSnailCharm(Ref<SnailCharmData> charm) { onSnailCharmClicked.Invoke(charm); }

// The displayed name depends on whether the set is upgraded. That is asked of the avatar's stored
// equipment, not of the list's own data, so this needs a loaded avatar and throws without one.
void InventoryListView::OnShowArmorTooltip(Ref<ArmorSetData> set) {
    if (!set) return;
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    tooltipView->Show(set->GetDisplayName(avatar->equipmentData->IsEquipmentUpgraded(Ref<Equipment>(set))),
                      set->description);
}

// The event passes the set it was raised for, but there is one tooltip for all items, so the
// argument is not needed.
void InventoryListView::OnHideArmorTooltip(Ref<ArmorSetData>) { tooltipView->Hide(); }

// Charms have no upgraded name here, so the avatar is not consulted.
void InventoryListView::OnShowSnailTooltip(Ref<SnailCharmData> charm) {
    if (!charm) return;
    tooltipView->Show(charm->displayName, charm->description);
}

void InventoryListView::OnHideSnailTooltip(Ref<SnailCharmData>) { tooltipView->Hide(); }

} // namespace DM::Homebase::ArmorSelect
