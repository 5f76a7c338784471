#pragma once
// EquippedWeapons: the equipped ability slots of one weapon type, and how that
// type's kits, parts and components occupy them. One subclass per weapon type.
//
// Slots are addressed by a component-type enumeration T and an index; a set
// answers only for its own weapon type's enumeration (the spellbook ignores T
// and uses the index alone).
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/AbilityData.h"
#include "game/data/Weapon.h"

namespace DM {

template <class T>
concept SlotTypeValue = std::is_enum_v<T> || std::is_integral_v<T>;

class EquippedWeapons {
public:
    virtual ~EquippedWeapons() = default;

    // One entry per slot; an empty slot holds none.
    std::vector<Engine::Ref<Weapon>> weapons;

    // Puts the piece into the slots its class fills (overwriting them); a
    // piece of another class is an ArgumentException, none a NullReferenceException,
    // a slot outside the set an IndexOutOfRangeException.
    virtual void Equip(const Engine::Ref<Weapon>& weapon, int32_t index) = 0;
    // The index to pass back to Equip for this piece.
    virtual int32_t IndexOf(const Engine::Ref<Weapon>& weapon) const = 0;

    // The ability granted at (type, index), or none for an empty slot or
    // another enumeration than the set's.
    template <SlotTypeValue T>
    Engine::Ref<AbilityData> GetAbility(T type, int32_t index) const {
        return GetAbilityOfSlot(typeid(T), static_cast<int32_t>(type), index);
    }
    // The piece at (type, index), or none.
    template <SlotTypeValue T>
    Engine::Ref<Weapon> GetWeapon(T type, int32_t index) const {
        return GetWeaponOfSlot(typeid(T), static_cast<int32_t>(type), index);
    }

    // A new set of the same kind whose slots hold the same pieces.
    virtual std::shared_ptr<EquippedWeapons> Clone() const = 0;

    // Whether some slot holds this piece (engine object equality).
    bool IsEquipped(const Engine::Ref<Weapon>& weapon) const;
    // Empties every slot holding the piece.
    void Unequip(const Engine::Ref<Weapon>& weapon);
    // The distinct pieces in slot order, empty slots left out.
    std::vector<Engine::Ref<Weapon>> GetAllWeapons() const;
    // The first slot holding the piece (-1 when none) minus the type's value.
    template <SlotTypeValue T>
    int32_t CalculateIndex(const Engine::Ref<Weapon>& weapon, T type) const {
        return FirstSlotOf(weapon) - static_cast<int32_t>(type);
    }

protected:
    explicit EquippedWeapons(int32_t slotCount) : weapons(static_cast<size_t>(slotCount)) {}
    EquippedWeapons(const EquippedWeapons&) = default;

    virtual Engine::Ref<AbilityData> GetAbilityOfSlot(const std::type_info& enumType, int32_t type,
                                                      int32_t index) const = 0;
    virtual Engine::Ref<Weapon> GetWeaponOfSlot(const std::type_info& enumType, int32_t type,
                                                int32_t index) const = 0;

    int32_t FirstSlotOf(const Engine::Ref<Weapon>& weapon) const;
    // The slot itself; IndexOutOfRangeException outside the set.
    Engine::Ref<Weapon>& Slot(int32_t slot);
    const Engine::Ref<Weapon>& Slot(int32_t slot) const;
    // The ArgumentException for a piece this set cannot hold.
    [[noreturn]] static void ThrowWrongPiece(const Weapon& weapon, const char* setName);
};

class EquippedSwords final : public EquippedWeapons {
public:
    EquippedSwords() : EquippedWeapons(4) {}
    void Equip(const Engine::Ref<Weapon>& weapon, int32_t index) override;
    int32_t IndexOf(const Engine::Ref<Weapon>& weapon) const override;
    std::shared_ptr<EquippedWeapons> Clone() const override;

protected:
    Engine::Ref<AbilityData> GetAbilityOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
    Engine::Ref<Weapon> GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
};

class EquippedBows final : public EquippedWeapons {
public:
    EquippedBows() : EquippedWeapons(4) {}
    void Equip(const Engine::Ref<Weapon>& weapon, int32_t index) override;
    int32_t IndexOf(const Engine::Ref<Weapon>& weapon) const override;
    std::shared_ptr<EquippedWeapons> Clone() const override;

protected:
    Engine::Ref<AbilityData> GetAbilityOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
    Engine::Ref<Weapon> GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
};

class EquippedHammers final : public EquippedWeapons {
public:
    EquippedHammers() : EquippedWeapons(4) {}
    void Equip(const Engine::Ref<Weapon>& weapon, int32_t index) override;
    int32_t IndexOf(const Engine::Ref<Weapon>& weapon) const override;
    std::shared_ptr<EquippedWeapons> Clone() const override;

protected:
    Engine::Ref<AbilityData> GetAbilityOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
    Engine::Ref<Weapon> GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
};

class EquippedDaggers final : public EquippedWeapons {
public:
    EquippedDaggers() : EquippedWeapons(4) {}
    void Equip(const Engine::Ref<Weapon>& weapon, int32_t index) override;
    int32_t IndexOf(const Engine::Ref<Weapon>& weapon) const override;
    std::shared_ptr<EquippedWeapons> Clone() const override;

protected:
    Engine::Ref<AbilityData> GetAbilityOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
    Engine::Ref<Weapon> GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
};

class EquippedSpellbook final : public EquippedWeapons {
public:
    EquippedSpellbook() : EquippedWeapons(6) {}
    void Equip(const Engine::Ref<Weapon>& weapon, int32_t index) override;
    int32_t IndexOf(const Engine::Ref<Weapon>& weapon) const override;
    std::shared_ptr<EquippedWeapons> Clone() const override;

protected:
    Engine::Ref<AbilityData> GetAbilityOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
    Engine::Ref<Weapon> GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const override;
};

} // namespace DM
