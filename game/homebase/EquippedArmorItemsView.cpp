/*
 * Passes the worn armour set to its own view and rebuilds the charm lines from a pool on each
 * refresh.
 */
#include "game/homebase/EquippedArmorItemsView.h"

#include "engine/core/Exceptions.h"
#include "game/homebase/EquippedSnailCharmView.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquippedArmorItemsView, "DM") {
    type.Field("armorSetView", &EquippedArmorItemsView::armorSetView);
    type.Field("snailCharmViewPool", &EquippedArmorItemsView::snailCharmViewPool);
}

void EquippedArmorItemsView::Refresh(const AvatarEquipmentData& data) {
    const Ref<ArmorSetData>& set = data.equippedArmorSet();
    armorSetView->Refresh(set);
    // Comes before the early return, so that taking the set off also clears its charm lines.
    snailCharmViewPool->DespawnAll();
    if (!set) return;
    const auto& charms = data.equippedSnails();
    for (int32_t i = 0; i < set->snailSlots; ++i) {
        Ref<EquippedSnailCharmView> line = snailCharmViewPool->Spawn<EquippedSnailCharmView>();
        if (!line) throw NullReferenceException("The worn panel's charm pool gave no charm line.");
        // With 3 slots and 2 charms, i = 2 is past the count and the third line gets an empty ref.
        line->Refresh(i < charms.Count() ? charms[i] : Ref<SnailCharmData>());
    }
}

} // namespace DM
