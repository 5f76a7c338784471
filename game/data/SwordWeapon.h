/*
 * Declares the sword-and-shield pieces and the slot lookup they share. A caller holding a
 * SwordWeapon asks for a slot by number and need not know whether a kit, a part or a component
 * answers. An empty reference can mean that the piece does not fill the slot or that its field is
 * unset.
 */
#pragma once
// Sword-and-shield pieces. Four ability slots, one per component type; a part
// of type 0 fills types 0 and 1, one of type 1 types 2 and 3.
#include <cstdint>

#include "game/data/Weapon.h"

namespace DM {

// The values double as the slot numbers taken by GetAbilityForSlot and are cast to int32_t in the
// conflict rule, so renumbering them changes both.
enum class SwordComponentType : int32_t { First = 0, Second = 1, Third = 2, Fourth = 3 };

class SwordWeapon : public Weapon {
    ENGINE_TYPE(SwordWeapon, Weapon)
public:
    WeaponType weaponType() const override { return WeaponType::Sword; }
    virtual Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const = 0;
    // Sword-and-shield pieces share one conflict rule, symmetric in its two pieces.
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
};

class SwordShieldKit : public SwordWeapon {
    ENGINE_TYPE(SwordShieldKit, SwordWeapon)
public:
    Engine::Ref<AbilityData> slot0Ability;
    Engine::Ref<AbilityData> slot1Ability;
    Engine::Ref<AbilityData> slot2Ability;
    Engine::Ref<AbilityData> slot3Ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const override;
};

class SwordShieldPart : public SwordWeapon {
    ENGINE_TYPE(SwordShieldPart, SwordWeapon)
public:
    // Chooses the pair of slots: First answers 0 and 1, Second answers 2 and 3.
    enum class PartType : int32_t { First = 0, Second = 1 };

    PartType partType = PartType::First;
    Engine::Ref<AbilityData> firstAbility;
    Engine::Ref<AbilityData> secondAbility;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const override;
};

class SwordShieldComponent : public SwordWeapon {
    ENGINE_TYPE(SwordShieldComponent, SwordWeapon)
public:
    // The single slot this piece answers for.
    SwordComponentType componentType = SwordComponentType::First;
    Engine::Ref<AbilityData> ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type) const override;
};

} // namespace DM
