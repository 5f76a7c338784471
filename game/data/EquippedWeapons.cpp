/*
 * Places weapon pieces into the ability slots of each weapon type and reads them back. Equip sorts
 * a piece by its class: a kit fills every slot, a part a pair of slots, a component a single one.
 * An ability lookup first finds the piece through GetWeaponOfSlot, then asks that piece for the
 * ability. Equip, IndexOf and GetWeaponOfSlot of one set must agree on the slot arithmetic, since
 * an index from IndexOf goes back into Equip.
 */
#include "game/data/EquippedWeapons.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"

namespace DM {

namespace {

// The piece to sort by class; a type test sees a destroyed asset as its class still.
Weapon& PieceOf(const Engine::Ref<Weapon>& weapon) {
    Weapon* piece = weapon.unchecked();
    // Past this check the callers can test classes with pointer casts, which give null on a
    // mismatch, so an unsuitable piece falls through to ThrowWrongPiece.
    if (!piece) throw Engine::NullReferenceException("No weapon to equip.");
    return *piece;
}

} // namespace

// ---------------------------------------------------------------------------
// EquippedWeapons

bool EquippedWeapons::IsEquipped(const Engine::Ref<Weapon>& weapon) const {
    return std::any_of(weapons.begin(), weapons.end(), [&](const Engine::Ref<Weapon>& w) { return w == weapon; });
}

// Does not stop at the first match, because a kit or part sits in several slots at once. A piece
// that is not equipped changes nothing.
void EquippedWeapons::Unequip(const Engine::Ref<Weapon>& weapon) {
    for (auto& w : weapons)
        if (w == weapon) w = nullptr;
}

std::vector<Engine::Ref<Weapon>> EquippedWeapons::GetAllWeapons() const {
    std::vector<Engine::Ref<Weapon>> all;
    for (const auto& w : weapons) {
        if (w == nullptr) continue;
        // The search keeps a kit or part from being listed once per slot: slots holding A, A, B
        // and none give A, B.
        if (std::find(all.begin(), all.end(), w) == all.end()) all.push_back(w);
    }
    return all;
}

// The lowest slot wins when a piece fills several, so a part in slots 2 and 3 gives 2.
int32_t EquippedWeapons::FirstSlotOf(const Engine::Ref<Weapon>& weapon) const {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i] == weapon) return static_cast<int32_t>(i);
    return -1;
}

Engine::Ref<Weapon>& EquippedWeapons::Slot(int32_t slot) {
    // Callers add type and index unchecked, so a bad pair is caught here: type 2 with index 2
    // makes slot 4, which a set of four rejects.
    if (slot < 0 || static_cast<size_t>(slot) >= weapons.size()) throw Engine::IndexOutOfRangeException();
    return weapons[static_cast<size_t>(slot)];
}

const Engine::Ref<Weapon>& EquippedWeapons::Slot(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= weapons.size()) throw Engine::IndexOutOfRangeException();
    return weapons[static_cast<size_t>(slot)];
}

void EquippedWeapons::ThrowWrongPiece(const Weapon& weapon, const char* setName) {
    throw Engine::ArgumentException("Cannot equip '" + weapon.name() + "' in the " + setName + " slots.");
}

// ---------------------------------------------------------------------------
// EquippedSwords

void EquippedSwords::Equip(const Engine::Ref<Weapon>& weapon, int32_t index) {
    Weapon& piece = PieceOf(weapon);
    if (dynamic_cast<SwordShieldKit*>(&piece)) {
        for (auto& slot : weapons) slot = weapon;
    } else if (auto* part = dynamic_cast<SwordShieldPart*>(&piece)) {
        // A First part takes slots 0 and 1; any other part type takes 2 and 3.
        if (part->partType == SwordShieldPart::PartType::First) {
            Slot(1) = weapon;
            Slot(0) = weapon;
        } else {
            Slot(3) = weapon;
            Slot(2) = weapon;
        }
    } else if (auto* component = dynamic_cast<SwordShieldComponent*>(&piece)) {
        // The component type's value is the slot number itself, so the index is not used.
        Slot(static_cast<int32_t>(component->componentType)) = weapon;
    } else {
        ThrowWrongPiece(piece, "sword and shield");
    }
}

// Equip ignores the index for this set, so 0 serves for any piece, equipped or not.
int32_t EquippedSwords::IndexOf(const Engine::Ref<Weapon>& weapon) const { return 0; }

// Copies the slot vector, so equipping into the clone leaves this set unchanged.
std::shared_ptr<EquippedWeapons> EquippedSwords::Clone() const { return std::make_shared<EquippedSwords>(*this); }

Engine::Ref<Weapon> EquippedSwords::GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const {
    // The type arrives as a bare integer, so the caller's enumeration is checked to keep another
    // weapon's value from picking a slot. The match is exact: a plain integer type also gets none.
    if (enumType != typeid(SwordComponentType)) return {};
    return Slot(type);
}

Engine::Ref<AbilityData> EquippedSwords::GetAbilityOfSlot(const std::type_info& enumType, int32_t type,
                                                          int32_t index) const {
    Engine::Ref<Weapon> piece = GetWeaponOfSlot(enumType, type, index);
    if (!piece) return {};
    return piece.Cast<SwordWeapon>()->GetAbilityForSlot(type);
}

// ---------------------------------------------------------------------------
// EquippedBows

void EquippedBows::Equip(const Engine::Ref<Weapon>& weapon, int32_t index) {
    Weapon& piece = PieceOf(weapon);
    if (dynamic_cast<BowKit*>(&piece)) {
        for (auto& slot : weapons) slot = weapon;
    } else if (auto* part = dynamic_cast<BowPart*>(&piece)) {
        // Both part types are tested by name, so a part with any other value leaves the slots as
        // they were and raises no error.
        if (part->partType == BowPart::PartType::First) {
            Slot(0) = weapon;
            Slot(1) = weapon;
        } else if (part->partType == BowPart::PartType::Second) {
            Slot(2) = weapon;
            Slot(3) = weapon;
        }
    } else if (auto* component = dynamic_cast<BowComponent*>(&piece)) {
        // The type gives the base slot and the index the offset: type 2 with index 1 fills slot 3.
        Slot(index + static_cast<int32_t>(component->componentType)) = weapon;
    } else {
        ThrowWrongPiece(piece, "bow");
    }
}

int32_t EquippedBows::IndexOf(const Engine::Ref<Weapon>& weapon) const {
    // Undoes the sum made in Equip: a type 2 component in slot 3 gives 3 - 2 = 1. If it is not
    // equipped, the result is -1 minus the type, which Equip would turn into slot -1 and reject.
    // Kits and parts ignore the index, so they get 0.
    if (const auto* component = dynamic_cast<const BowComponent*>(weapon.unchecked()))
        return CalculateIndex(weapon, component->componentType);
    return 0;
}

std::shared_ptr<EquippedWeapons> EquippedBows::Clone() const { return std::make_shared<EquippedBows>(*this); }

Engine::Ref<Weapon> EquippedBows::GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const {
    if (enumType != typeid(BowComponentType)) return {};
    // Only the sum is range-checked, so type 0 with index 1 reads the same slot as type 1 with
    // index 0.
    return Slot(index + type);
}

Engine::Ref<AbilityData> EquippedBows::GetAbilityOfSlot(const std::type_info& enumType, int32_t type,
                                                        int32_t index) const {
    Engine::Ref<Weapon> piece = GetWeaponOfSlot(enumType, type, index);
    if (!piece) return {};
    return piece.Cast<BowWeapon>()->GetAbilityForSlot(type, index);
}

// ---------------------------------------------------------------------------
// EquippedHammers

void EquippedHammers::Equip(const Engine::Ref<Weapon>& weapon, int32_t index) {
    Weapon& piece = PieceOf(weapon);
    if (dynamic_cast<HammerKit*>(&piece)) {
        for (auto& slot : weapons) slot = weapon;
    } else if (auto* part = dynamic_cast<HammerPart*>(&piece)) {
        if (part->partType == HammerPart::PartType::First) {
            Slot(1) = weapon;
            Slot(0) = weapon;
        } else {
            Slot(2) = weapon;
            Slot(3) = weapon;
        }
    } else if (auto* component = dynamic_cast<HammerComponent*>(&piece)) {
        // As with swords, each component type has one fixed slot and the index is ignored.
        Slot(static_cast<int32_t>(component->componentType)) = weapon;
    } else {
        ThrowWrongPiece(piece, "hammer");
    }
}

int32_t EquippedHammers::IndexOf(const Engine::Ref<Weapon>& weapon) const { return 0; }

std::shared_ptr<EquippedWeapons> EquippedHammers::Clone() const { return std::make_shared<EquippedHammers>(*this); }

Engine::Ref<Weapon> EquippedHammers::GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const {
    if (enumType != typeid(HammerComponentType)) return {};
    return Slot(type);
}

Engine::Ref<AbilityData> EquippedHammers::GetAbilityOfSlot(const std::type_info& enumType, int32_t type,
                                                           int32_t index) const {
    Engine::Ref<Weapon> piece = GetWeaponOfSlot(enumType, type, index);
    if (!piece) return {};
    return piece.Cast<HammerWeapon>()->GetAbilityForSlot(type);
}

// ---------------------------------------------------------------------------
// EquippedDaggers

void EquippedDaggers::Equip(const Engine::Ref<Weapon>& weapon, int32_t index) {
    Weapon& piece = PieceOf(weapon);
    if (dynamic_cast<DaggerKit*>(&piece)) {
        // A kit replaces whatever the four slots held. Daggers have no parts, so a single
        // component is the only other case.
        for (auto& slot : weapons) slot = weapon;
    } else if (auto* component = dynamic_cast<DaggerComponent*>(&piece)) {
        Slot(index + static_cast<int32_t>(component->componentType)) = weapon;
    } else {
        ThrowWrongPiece(piece, "dagger");
    }
}

int32_t EquippedDaggers::IndexOf(const Engine::Ref<Weapon>& weapon) const {
    // The same component in slots 2 and 3 reports index 0, since the first slot found is used.
    if (const auto* component = dynamic_cast<const DaggerComponent*>(weapon.unchecked()))
        return CalculateIndex(weapon, component->componentType);
    return 0;
}

std::shared_ptr<EquippedWeapons> EquippedDaggers::Clone() const { return std::make_shared<EquippedDaggers>(*this); }

Engine::Ref<Weapon> EquippedDaggers::GetWeaponOfSlot(const std::type_info& enumType, int32_t type, int32_t index) const {
    if (enumType != typeid(DaggerComponentType)) return {};
    return Slot(index + type);
}

Engine::Ref<AbilityData> EquippedDaggers::GetAbilityOfSlot(const std::type_info& enumType, int32_t type,
                                                           int32_t index) const {
    Engine::Ref<Weapon> piece = GetWeaponOfSlot(enumType, type, index);
    if (!piece) return {};
    // The piece gets the same type and index that located its slot, so a kit held in all four
    // slots still answers per slot: type 2 with index 1 reads slot 3 and yields slot3Ability.
    return piece.Cast<DaggerWeapon>()->GetAbilityForSlot(type, index);
}

// ---------------------------------------------------------------------------
// EquippedSpellbook

void EquippedSpellbook::Equip(const Engine::Ref<Weapon>& weapon, int32_t index) {
    Weapon& piece = PieceOf(weapon);
    if (dynamic_cast<SpellbookKit*>(&piece)) {
        for (auto& slot : weapons) slot = weapon;
    } else if (dynamic_cast<SpellbookComponent*>(&piece)) {
        // The component's class alone does not fix a slot here, so the index picks it directly and
        // must be 0 to 5.
        Slot(index) = weapon;
    } else {
        ThrowWrongPiece(piece, "spellbook");
    }
}

// The index is the slot itself, so no type is subtracted. A kit gives 0 and a piece that is not
// equipped gives -1, which Equip rejects for a component.
int32_t EquippedSpellbook::IndexOf(const Engine::Ref<Weapon>& weapon) const { return FirstSlotOf(weapon); }

std::shared_ptr<EquippedWeapons> EquippedSpellbook::Clone() const { return std::make_shared<EquippedSpellbook>(*this); }

Engine::Ref<Weapon> EquippedSpellbook::GetWeaponOfSlot(const std::type_info& enumType, int32_t type,
                                                       int32_t index) const {
    // Neither the enumeration nor the type is looked at, so an out-of-range index throws whatever
    // the type.
    return Slot(index);
}

Engine::Ref<AbilityData> EquippedSpellbook::GetAbilityOfSlot(const std::type_info& enumType, int32_t type,
                                                             int32_t index) const {
    Engine::Ref<Weapon> piece = GetWeaponOfSlot(enumType, type, index);
    if (!piece) return {};
    return piece.Cast<SpellbookWeapon>()->GetAbilityInSlot(index);
}

} // namespace DM
