/*
 * Declares the bow pieces behind one abstract base, so a caller can ask any piece for its ability
 * in a slot without knowing its kind. Kits, parts and components differ in how many slots they
 * cover, and that coverage drives their conflict rules.
 */
#pragma once
// Bow pieces. A bow has four ability slots addressed by component type and
// index: types 0 and 1 one slot each, type 2 the last two slots (index 0, 1).
#include <cstdint>

#include "game/data/Weapon.h"

namespace DM {

// These values are compared with the plain `type` numbers of GetAbilityForSlot and with literals
// in BowPart::ConflictsWith, so renumbering them breaks both.
enum class BowComponentType : int32_t { First = 0, Second = 1, Third = 2 };

class BowWeapon : public Weapon {
    ENGINE_TYPE(BowWeapon, Weapon)
public:
    WeaponType weaponType() const override { return WeaponType::Bow; }
    // An empty result means that the piece has no ability for that slot.
    virtual Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const = 0;
};

class BowKit : public BowWeapon {
    ENGINE_TYPE(BowKit, BowWeapon)
public:
    Engine::Ref<AbilityData> slot0Ability;
    Engine::Ref<AbilityData> slot1Ability;
    // This slot and the next share type 2 and are told apart by index.
    Engine::Ref<AbilityData> slot2Ability;
    Engine::Ref<AbilityData> slot3Ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const override;
};

class BowPart : public BowWeapon {
    ENGINE_TYPE(BowPart, BowWeapon)
public:
    // Numbered apart from BowComponentType: part type Second is 1, yet it overlaps component types
    // 1 and 2.
    enum class PartType : int32_t { First = 0, Second = 1 };

    PartType partType = PartType::First;
    // Serves types 0 and 1; secondAbility serves type 2.
    Engine::Ref<AbilityData> firstAbility;
    Engine::Ref<AbilityData> secondAbility;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const override;
};

class BowComponent : public BowWeapon {
    ENGINE_TYPE(BowComponent, BowWeapon)
public:
    BowComponentType componentType = BowComponentType::First;
    Engine::Ref<AbilityData> ability;

    std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const override;
    bool ConflictsWith(const Engine::Ref<Weapon>& other) const override;
    Engine::Ref<AbilityData> GetAbilityForSlot(int32_t type, int32_t index) const override;
};

} // namespace DM
