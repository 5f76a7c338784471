/*
 * Redraws the armour panel from the avatar's current equipment on each Refresh. The base class
 * refreshes first, then the armour set view, and last the charm lines are rebuilt from the pool.
 */
#include "game/homebase/ArmorDetailsPanelView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "game/homebase/EquippedSnailCharmView.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ArmorDetailsPanelView, "DM") {
    type.Field("armorSetView", &ArmorDetailsPanelView::armorSetView);
    type.Field("snailCharmViewPool", &ArmorDetailsPanelView::snailCharmViewPool);
}

void ArmorDetailsPanelView::Refresh(bool locked) {
    DetailsPanelView::Refresh(locked);
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    const AvatarEquipmentData& equipment = *avatar->equipmentData;
    armorSetView->gameObject()->SetActive(!locked);
    armorSetView->Refresh(equipment.equippedArmorSet());
    // Emptied before both early returns, so a locked panel or one without a set keeps no lines
    // from the last refresh.
    snailCharmViewPool->DespawnAll();
    if (locked) return;
    const Ref<ArmorSetData>& set = equipment.equippedArmorSet();
    if (!set) return;
    const auto& charms = equipment.equippedSnails();
    for (int32_t i = 0; i < set->snailSlots; ++i) {
        Ref<EquippedSnailCharmView> line = snailCharmViewPool->Spawn<EquippedSnailCharmView>();
        if (!line) throw NullReferenceException("The armour panel's charm pool gave no charm line.");
        line->Refresh(i < charms.Count() ? charms[i] : Ref<SnailCharmData>());
    }
}

} // namespace DM
