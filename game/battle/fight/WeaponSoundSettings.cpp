/*
 * Finds an impact sound by walking three levels: the weapon's record, its entry for the element,
 * then the string for the tile kind. GetSound chains the three step methods, and a missing entry
 * is passed along as null, so an unknown key at one level yields a default-constructed string. The
 * remaining code describes the asset and its nested records to the engine.
 */
#include "game/battle/fight/WeaponSoundSettings.h"

namespace DM {

ENGINE_DEFINE_TYPE(WeaponSoundSettings, "DM") {
    type.Field("swordImpact", &WeaponSoundSettings::swordImpact);
    type.Field("bowImpact", &WeaponSoundSettings::bowImpact);
    type.Field("daggerImpact", &WeaponSoundSettings::daggerImpact);
    type.Field("hammerImpact", &WeaponSoundSettings::hammerImpact);
    type.Field("spellbookImpact", &WeaponSoundSettings::spellbookImpact);
}

// The nested records are registered by hand: their full names carry the
// enclosing class ("DM.WeaponSoundSettings.Weapon").
const Engine::TypeInfo& WeaponSoundSettings::Weapon::StaticType() {
    // The static reference is bound on the first call, so Build runs once and later calls return
    // the same description.
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<Weapon>::Build("Weapon", "DM.WeaponSoundSettings", &Weapon::EngineDescribe);
    return info;
}
void WeaponSoundSettings::Weapon::EngineDescribe(Engine::TypeBuilder<Weapon>& type) {
    type.Field("element0", &Weapon::element0);
    type.Field("element1", &Weapon::element1);
    type.Field("element2", &Weapon::element2);
    type.Field("element3", &Weapon::element3);
}

const Engine::TypeInfo& WeaponSoundSettings::BeastType::StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<BeastType>::Build("BeastType", "DM.WeaponSoundSettings", &BeastType::EngineDescribe);
    return info;
}
void WeaponSoundSettings::BeastType::EngineDescribe(Engine::TypeBuilder<BeastType>& type) {
    type.Field("scale", &BeastType::scale);
    type.Field("core", &BeastType::core);
    type.Field("barrier", &BeastType::barrier);
}

namespace {
// The initializer exists for its side effect: the comma expression calls both StaticType methods
// while the program's statics are initialized, then yields true.
[[maybe_unused]] const bool registeredNested =
    (static_cast<void>(WeaponSoundSettings::Weapon::StaticType()),
     static_cast<void>(WeaponSoundSettings::BeastType::StaticType()), true);
}  // namespace

Engine::String WeaponSoundSettings::GetSound(WeaponType weaponType, int32_t element, int32_t tileType) const {
    // For the bow, element 2 and tile type 1, the steps read bowImpact, then its element2, then
    // that entry's core.
    std::shared_ptr<Weapon> weapon = GetWeapon(weaponType);
    std::shared_ptr<BeastType> beastType = GetElement(weapon, element);
    return GetTileSound(beastType, tileType);
}

std::shared_ptr<WeaponSoundSettings::Weapon> WeaponSoundSettings::GetWeapon(WeaponType weaponType) const {
    // The hammer (2) and dagger (3) entries are declared in the other order.
    switch (weaponType) {
        case WeaponType::Sword: return swordImpact;
        case WeaponType::Bow: return bowImpact;
        case WeaponType::Hammer: return hammerImpact;
        case WeaponType::Dagger: return daggerImpact;
        case WeaponType::Spellbook: return spellbookImpact;
    }
    // Reached when the value matches none of the cases, such as a number cast to the enum. Without
    // a default label, a compiler can warn about an enumerator left out of the switch.
    return nullptr;
}

std::shared_ptr<WeaponSoundSettings::BeastType> WeaponSoundSettings::GetElement(const std::shared_ptr<Weapon>& weapon,
                                                                                  int32_t element) {
    // GetWeapon gives null for an unknown weapon or an unset field, so the test comes before an
    // entry is read.
    if (!weapon) return nullptr;
    switch (element) {
        case 0: return weapon->element0;
        case 1: return weapon->element1;
        case 2: return weapon->element2;
        case 3: return weapon->element3;
        default: return nullptr;
    }
}

Engine::String WeaponSoundSettings::GetTileSound(const std::shared_ptr<BeastType>& beastType, int32_t tileType) {
    // Covers a null weapon as well as a missing element entry, since GetElement reports both as
    // null.
    if (!beastType) return {};
    switch (tileType) {
        case 0: return beastType->scale;
        case 1: return beastType->core;
        case 2: return beastType->barrier;
        default: return {};
    }
}

} // namespace DM
