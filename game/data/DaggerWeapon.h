/*
 * Declares the dagger pieces as weapons that share one ability lookup by slot type and index.
 */
#pragma once
// Dagger pieces: kits and components (there is no dagger part). Slots are
// addressed as the bow's: types 0 and 1 one slot each, type 2 two slots.
#include <cstdint>

#include "game/data/Weapon.h"

namespace DM {

// The values double as slot numbers, because EquippedDaggers adds the index to them: Third is slot
// 2 at index 0 and slot 3 at index 1. Renumbering them would move pieces to other slots.
enum class DaggerComponentType : int32_t { First = 0, Second = 1, Third = 2 };

class DaggerWeapon : public Weapon {
    ENGINE_TYPE(DaggerWeapon, Weapon)
public:
    WeaponType weaponType() const override { return WeaponType::Dagger; }
    // Lets EquippedDaggers query a piece without knowing whether it is a kit or a component; a
    // type the piece does not serve gives none.
    virtual Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const = 0;
};

class DaggerKit : public DaggerWeapon {
    ENGINE_TYPE(DaggerKit, DaggerWeapon)
public:
    Engine::Ref<AbilityData> slot0Ability;
    Engine::Ref<AbilityData> slot1Ability;
    Engine::Ref<AbilityData> slot2Ability;
    Engine::Ref<AbilityData> slot3Ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const override;
};

class DaggerComponent : public DaggerWeapon {
    ENGINE_TYPE(DaggerComponent, DaggerWeapon)
public:
    DaggerComponentType componentType = DaggerComponentType::First;
    Engine::Ref<AbilityData> ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const override;
};

} // namespace DM
