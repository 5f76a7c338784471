#pragma once
// Spellbook pieces: kits (any number of abilities) and components (one).
// There is no spellbook part. Spellbook pieces conflict with every piece.
#include <cstdint>
#include <vector>

#include "game/data/Weapon.h"

namespace DM {

class SpellbookWeapon : public Weapon {
    ENGINE_TYPE(SpellbookWeapon, Weapon)
public:
    WeaponType weaponType() const override { return WeaponType::Spellbook; }
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override { return true; }
    virtual Engine::Ref<AbilityData> GetAbilityInSlot(int32_t index) const = 0;
};

class SpellbookKit : public SpellbookWeapon {
    ENGINE_TYPE(SpellbookKit, SpellbookWeapon)
public:
    std::vector<Engine::Ref<AbilityData>> abilities;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override { return abilities; }
    // abilities[index] below the length, else none; a negative index is an IndexOutOfRangeException.
    Engine::Ref<AbilityData> GetAbilityInSlot(int32_t index) const override;
};

class SpellbookComponent : public SpellbookWeapon {
    ENGINE_TYPE(SpellbookComponent, SpellbookWeapon)
public:
    Engine::Ref<AbilityData> ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override { return {ability}; }
    Engine::Ref<AbilityData> GetAbilityInSlot(int32_t index) const override { return ability; }
};

} // namespace DM
