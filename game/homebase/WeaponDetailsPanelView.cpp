/*
 * Refills the weapon panel from the avatar's equipment in one pass. The selected weapon type picks
 * the name text, and the weapons equipped for that same type supply the ability lines. The lines
 * come from a pool that is emptied at the start of each refresh, so no line is kept from one call
 * to the next. A locked refresh ends after that emptying and reads no equipment.
 */
#include "game/homebase/WeaponDetailsPanelView.h"

#include "engine/core/Exceptions.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(WeaponDetailsPanelView, "DM") {
    type.Field("weaponNameText", &WeaponDetailsPanelView::weaponNameText);
    type.Field("abilityViewPool", &WeaponDetailsPanelView::abilityViewPool);
    type.Field("swordString", &WeaponDetailsPanelView::swordString);
    type.Field("bowString", &WeaponDetailsPanelView::bowString);
    type.Field("hammerString", &WeaponDetailsPanelView::hammerString);
    type.Field("daggerString", &WeaponDetailsPanelView::daggerString);
    type.Field("spellbookString", &WeaponDetailsPanelView::spellbookString);
}

void WeaponDetailsPanelView::Refresh(bool locked) {
    DetailsPanelView::Refresh(locked);
    // Comes before the locked check so that a locked panel loses its old lines too.
    abilityViewPool->DespawnAll();
    // Locked: the name keeps what it showed.
    if (locked) return;
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    const AvatarEquipmentData& equipment = *avatar->equipmentData;
    const WeaponType type = equipment.selectedWeapon();
    // A new weapon type needs its own case and string here; without them the name shown before
    // would stay.
    switch (type) {
        case WeaponType::Sword: weaponNameText->SetString(swordString); break;
        case WeaponType::Bow: weaponNameText->SetString(bowString); break;
        case WeaponType::Hammer: weaponNameText->SetString(hammerString); break;
        case WeaponType::Dagger: weaponNameText->SetString(daggerString); break;
        case WeaponType::Spellbook: weaponNameText->SetString(spellbookString); break;
    }
    std::optional<std::vector<Ref<Weapon>>> weapons = equipment.GetEquippedWeapons(type);
    // No list for the type means no ability lines, while the name set above stays.
    if (!weapons) return;
    for (const Ref<Weapon>& weapon : *weapons) {
        for (const Ref<AbilityData>& ability : weapon->GetAllAbilities()) {
            if (!ability) continue;
            Ref<EquipmentAbilityView> line = abilityViewPool->Spawn<EquipmentAbilityView>();
            if (!line) throw NullReferenceException("The weapon panel's ability pool gave no ability line.");
            // Lines are not merged: two equipped weapons that share an ability give two lines,
            // each with the upgrade state asked for its own weapon.
            line->SetAbilityData(ability, equipment.IsAbilityUpgraded(weapon, ability));
        }
    }
}

} // namespace DM
