/*
 * Keeps the avatar's owned and equipped gear. Calls taking general equipment choose the weapon or
 * armour path by dynamic_cast; weapon calls then read the piece's weapon type and reach its slots
 * through FindSet and its owned list through FindList, both of which give null for a type without
 * an entry. Ownership and equipped state are stored apart, so the removal methods clear the
 * equipped side before the inventory.
 */
#include "game/data/AvatarEquipmentData.h"

#include "engine/core/Exceptions.h"

namespace DM {

namespace {

// The per-weapon inventory and slot operations start here, so a null weapon throws before a list
// or set is touched.
WeaponType TypeOfPiece(const Engine::Ref<Weapon>& weapon) {
    const Weapon* piece = weapon.unchecked();
    if (!piece) throw Engine::NullReferenceException("No weapon given.");
    return piece->weaponType();
}

// Being noreturn, this lets the bool methods end on the call without a return value. A null piece
// fails every dynamic_cast in the callers and so arrives here too.
[[noreturn]] void ThrowUnknownEquipment(const Equipment* equipment) {
    if (!equipment) throw Engine::NotImplementedException("No equipment given.");
    throw Engine::NotImplementedException("Equipment of type '" + equipment->GetType().FullName() +
                                          "' is not handled.");
}

} // namespace

// ---------------------------------------------------------------------------
// WeaponInventoryView

WeaponInventoryView::iterator::iterator(std::shared_ptr<const WeaponList> list) : list_(std::move(list)) {
    // A type without a list leaves list_ null, which the comparison with the sentinel treats as
    // the end, so the walk is simply empty. The shared pointer keeps the list alive during the
    // walk even if the dictionary entry is replaced.
    if (list_) {
        current_ = list_->begin();
        end_ = list_->end();
    }
}

// The list is looked up on each begin(), not when the view is made. The view holds a plain pointer
// to its owner and must not outlive it.
WeaponInventoryView::iterator WeaponInventoryView::begin() const { return iterator(owner_->FindList(type_)); }

std::vector<Engine::Ref<Weapon>> WeaponInventoryView::ToVector() const {
    std::vector<Engine::Ref<Weapon>> all;
    for (const auto& weapon : *this) all.push_back(weapon);
    return all;
}

// ---------------------------------------------------------------------------
// Construction

AvatarEquipmentData::AvatarEquipmentData()
    : equippedWeapons(std::make_shared<EquippedWeaponsMap>()), weaponInventory(std::make_shared<WeaponInventoryMap>()) {
    // Sets and lists must cover the same weapon types. Lookups never create a missing entry, so a
    // type left out here would have its equip and add calls silently do nothing.
    equippedWeapons->Add(WeaponType::Sword, std::make_shared<EquippedSwords>());
    equippedWeapons->Add(WeaponType::Bow, std::make_shared<EquippedBows>());
    equippedWeapons->Add(WeaponType::Hammer, std::make_shared<EquippedHammers>());
    equippedWeapons->Add(WeaponType::Dagger, std::make_shared<EquippedDaggers>());
    equippedWeapons->Add(WeaponType::Spellbook, std::make_shared<EquippedSpellbook>());
    for (WeaponType type : {WeaponType::Sword, WeaponType::Bow, WeaponType::Hammer, WeaponType::Dagger,
                            WeaponType::Spellbook})
        weaponInventory->Add(type, std::make_shared<WeaponList>());
}

AvatarEquipmentData::AvatarEquipmentData(const AvatarEquipmentData& other)
    : unlockedWeaponTypes(other.unlockedWeaponTypes),
      armorInventory(other.armorInventory),
      snailInventory(other.snailInventory),
      upgradedEquipment(other.upgradedEquipment),
      selectedWeapon_(other.selectedWeapon_),
      equippedArmorSet_(other.equippedArmorSet_),
      equippedSnails_(other.equippedSnails_) {
    if (!other.equippedWeapons || !other.weaponInventory)
        throw Engine::NullReferenceException("The equipment to copy has no weapon sets or no weapon inventory.");
    // The dictionaries hold shared pointers, so copying them as they are would let edits to the
    // copy change the original. Each set is cloned and each list duplicated instead; the weapon
    // assets themselves stay shared.
    equippedWeapons = std::make_shared<EquippedWeaponsMap>();
    for (const auto& [type, set] : *other.equippedWeapons) {
        if (!set) throw Engine::NullReferenceException("The equipment to copy has an empty weapon set.");
        equippedWeapons->Add(type, set->Clone());
    }
    weaponInventory = std::make_shared<WeaponInventoryMap>();
    for (const auto& [type, list] : *other.weaponInventory) {
        if (!list) throw Engine::NullReferenceException("The equipment to copy has an empty weapon list.");
        weaponInventory->Add(type, std::make_shared<WeaponList>(*list));
    }
}

// ---------------------------------------------------------------------------
// Lookups

EquippedWeapons* AvatarEquipmentData::FindSet(WeaponType type) const {
    if (!equippedWeapons) throw Engine::NullReferenceException("The equipment has no weapon sets.");
    std::shared_ptr<EquippedWeapons> set;
    if (!equippedWeapons->TryGetValue(type, set)) return nullptr;
    // The plain pointer stays valid only while the dictionary still holds the set, so callers use
    // it at once and do not store it. A null entry reads the same as a missing one.
    return set.get();
}

std::shared_ptr<WeaponList> AvatarEquipmentData::FindList(WeaponType type) const {
    if (!weaponInventory) throw Engine::NullReferenceException("The equipment has no weapon inventory.");
    std::shared_ptr<WeaponList> list;
    // The result can be ignored because a miss leaves `list` null, which the callers test for.
    weaponInventory->TryGetValue(type, list);
    return list;
}

// ---------------------------------------------------------------------------
// Inventory by class

bool AvatarEquipmentData::OwnsEquipment(const Engine::Ref<Equipment>& equipment) const {
    Equipment* piece = equipment.unchecked();
    if (dynamic_cast<Weapon*>(piece)) {
        if (!weaponInventory) throw Engine::NullReferenceException("The equipment has no weapon inventory.");
        const Engine::Ref<Weapon> weapon = equipment.As<Weapon>();
        // Searches the lists of all types, not just the piece's own, so a weapon filed under
        // another type still counts as owned.
        for (const auto& [type, list] : *weaponInventory)
            if (list && list->Contains(weapon)) return true;
        return false;
    }
    if (dynamic_cast<ArmorSetData*>(piece)) return armorInventory.Contains(equipment.As<ArmorSetData>());
    ThrowUnknownEquipment(piece);
}

void AvatarEquipmentData::AddToInventory(const Engine::Ref<Equipment>& equipment) {
    Equipment* piece = equipment.unchecked();
    if (dynamic_cast<Weapon*>(piece)) return AddToWeaponInventory(equipment.As<Weapon>());
    if (dynamic_cast<ArmorSetData*>(piece)) return AddToArmorInventory(equipment.As<ArmorSetData>());
    ThrowUnknownEquipment(piece);
}

void AvatarEquipmentData::RemoveFromInventory(const Engine::Ref<Equipment>& equipment) {
    Equipment* piece = equipment.unchecked();
    if (dynamic_cast<Weapon*>(piece)) return RemoveFromWeaponInventory(equipment.As<Weapon>());
    if (dynamic_cast<ArmorSetData*>(piece)) return RemoveFromArmorInventory(equipment.As<ArmorSetData>());
    ThrowUnknownEquipment(piece);
}

bool AvatarEquipmentData::IsEquipped(const Engine::Ref<Equipment>& equipment) const {
    Equipment* piece = equipment.unchecked();
    if (dynamic_cast<Weapon*>(piece)) return IsWeaponEquipped(equipment.As<Weapon>());
    if (dynamic_cast<ArmorSetData*>(piece)) return equipment.As<ArmorSetData>() == equippedArmorSet_;
    ThrowUnknownEquipment(piece);
}

// ---------------------------------------------------------------------------
// Inventories

void AvatarEquipmentData::AddToWeaponInventory(const Engine::Ref<Weapon>& weapon) {
    // Nothing here looks for the piece already being listed, so callers that want no repeats must
    // check OwnsEquipment first.
    if (auto list = FindList(TypeOfPiece(weapon))) list->Add(weapon);
}

void AvatarEquipmentData::RemoveFromWeaponInventory(const Engine::Ref<Weapon>& weapon) {
    const WeaponType type = TypeOfPiece(weapon);
    auto list = FindList(type);
    if (!list) return;
    // Unequipping comes before removal so that the type's set does not keep a piece that has left
    // the inventory. A type without a list has already returned, with its set untouched.
    if (EquippedWeapons* set = FindSet(type); set && set->IsEquipped(weapon)) set->Unequip(weapon);
    list->Remove(weapon);
}

void AvatarEquipmentData::AddToArmorInventory(const Engine::Ref<ArmorSetData>& armorSet) { armorInventory.Add(armorSet); }

void AvatarEquipmentData::RemoveFromArmorInventory(const Engine::Ref<ArmorSetData>& armorSet) {
    // Assigned directly because EquipArmor would also empty equippedSnails_.
    if (armorSet == equippedArmorSet_) equippedArmorSet_ = nullptr;
    armorInventory.Remove(armorSet);
}

void AvatarEquipmentData::AddToSnailInventory(const Engine::Ref<SnailCharmData>& snail) { snailInventory.Add(snail); }

void AvatarEquipmentData::RemoveFromSnailInventory(const Engine::Ref<SnailCharmData>& snail) {
    // Equipped charms are a separate list, so the charm has to be taken out of both.
    equippedSnails_.Remove(snail);
    snailInventory.Remove(snail);
}

// ---------------------------------------------------------------------------
// Weapons

void AvatarEquipmentData::EquipWeapon(const Engine::Ref<Weapon>& weapon, int32_t index) {
    // Ownership is not consulted: the weapon goes to the set whether or not the inventory lists
    // it.
    if (EquippedWeapons* set = FindSet(TypeOfPiece(weapon))) set->Equip(weapon, index);
}

void AvatarEquipmentData::UnequipWeapon(const Engine::Ref<Weapon>& weapon) {
    if (EquippedWeapons* set = FindSet(TypeOfPiece(weapon))) set->Unequip(weapon);
}

bool AvatarEquipmentData::IsWeaponEquipped(const Engine::Ref<Weapon>& weapon) const {
    const EquippedWeapons* set = FindSet(TypeOfPiece(weapon));
    return set && set->IsEquipped(weapon);
}

int32_t AvatarEquipmentData::GetWeaponIndex(const Engine::Ref<Weapon>& weapon) const {
    const EquippedWeapons* set = FindSet(TypeOfPiece(weapon));
    // A missing set also answers 0, so the number alone does not show that the weapon is equipped;
    // IsWeaponEquipped does.
    return set ? set->IndexOf(weapon) : 0;
}

std::optional<std::vector<Engine::Ref<Weapon>>> AvatarEquipmentData::GetEquippedWeapons(WeaponType type) const {
    const EquippedWeapons* set = FindSet(type);
    // No value means the type has no set, which differs from a set that returns an empty vector.
    if (!set) return std::nullopt;
    return set->GetAllWeapons();
}

// ---------------------------------------------------------------------------
// Armour and charms

void AvatarEquipmentData::EquipArmor(const Engine::Ref<ArmorSetData>& armorSet) {
    // The charms were admitted under the previous set's slot count: three from a set with 3 slots
    // would not fit one with 1. Equipping the same set again empties them as well.
    equippedSnails_.Clear();
    equippedArmorSet_ = armorSet;
}

void AvatarEquipmentData::EquipSnail(const Engine::Ref<SnailCharmData>& snail) {
    if (!equippedArmorSet_) return;
    // With snailSlots = 2, a charm is added at counts 0 and 1 and silently ignored at 2; a set
    // with 0 slots takes none.
    if (equippedSnails_.Count() < equippedArmorSet_->snailSlots) equippedSnails_.Add(snail);
}

void AvatarEquipmentData::UnequipSnail(const Engine::Ref<SnailCharmData>& snail) { equippedSnails_.Remove(snail); }

// ---------------------------------------------------------------------------
// Upgrades

void AvatarEquipmentData::SetEquipmentUpgraded(const Engine::Ref<Equipment>& equipment) {
    // The mark is independent of ownership: removing the piece from an inventory leaves it in this
    // set.
    upgradedEquipment.Add(equipment);
}

bool AvatarEquipmentData::IsEquipmentUpgraded(const Engine::Ref<Equipment>& equipment) const {
    return upgradedEquipment.Contains(equipment);
}

bool AvatarEquipmentData::IsAbilityUpgraded(const Engine::Ref<Weapon>& weapon,
                                            const Engine::Ref<AbilityData>& ability) const {
    // The set is keyed by Equipment, hence the conversion. Testing it first means the weapon is
    // dereferenced only once it is known to be marked as upgraded.
    if (!upgradedEquipment.Contains(Engine::Ref<Equipment>(weapon))) return false;
    return weapon->GetUpgradedAbility() == ability;
}

} // namespace DM
