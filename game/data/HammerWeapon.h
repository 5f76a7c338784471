/*
 * Splits hammers into a kit that fills the four slots by itself, a part that serves two
 * neighbouring slots, and a component that serves one. Code holding any of them can ask the shared
 * base for the ability of a slot without knowing which kind it has.
 */
#pragma once
// Hammer pieces. A hammer has four ability slots, one per component type.
#include <cstdint>

#include "game/data/Weapon.h"

namespace DM {

// These numbers are compared directly with slot numbers and with literals in
// HammerPart::ConflictsWith, so renumbering them changes both lookups and conflicts.
enum class HammerComponentType : int32_t { First = 0, Second = 1, Third = 2, Fourth = 3 };

class HammerWeapon : public Weapon {
    ENGINE_TYPE(HammerWeapon, Weapon)
public:
    WeaponType weaponType() const override { return WeaponType::Hammer; }
    virtual Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const = 0;
};

class HammerKit : public HammerWeapon {
    ENGINE_TYPE(HammerKit, HammerWeapon)
public:
    Engine::Ref<AbilityData> slot0Ability;
    Engine::Ref<AbilityData> slot1Ability;
    Engine::Ref<AbilityData> slot2Ability;
    Engine::Ref<AbilityData> slot3Ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const override;
};

class HammerPart : public HammerWeapon {
    ENGINE_TYPE(HammerPart, HammerWeapon)
public:
    enum class PartType : int32_t { First = 0, Second = 1 };

    PartType partType = PartType::First;
    // Served for slots 0 and 1, and only while partType is First. GetAllAbilities lists it for
    // either part type.
    Engine::Ref<AbilityData> firstAbility;
    // Served for slots 2 and 3, and only while partType is Second.
    Engine::Ref<AbilityData> secondAbility;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const override;
};

class HammerComponent : public HammerWeapon {
    ENGINE_TYPE(HammerComponent, HammerWeapon)
public:
    HammerComponentType componentType = HammerComponentType::First;
    Engine::Ref<AbilityData> ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const override;
};

} // namespace DM
