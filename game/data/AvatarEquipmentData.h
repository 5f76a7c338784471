#pragma once
// AvatarEquipmentData: the avatar's gear: what is owned (weapon pieces per
// weapon type, armour sets, snail charms), what is equipped (one set of
// weapon slots per weapon type, the selected weapon type, one armour set and
// its charms), the unlocked weapon types and the upgraded pieces. Assets are
// compared by identity.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/data/AbilityData.h"
#include "game/data/ArmorSetData.h"
#include "game/data/Equipment.h"
#include "game/data/EquippedWeapons.h"
#include "game/data/SnailCharmData.h"
#include "game/data/Weapon.h"
#include "game/data/WeaponType.h"

namespace DM {

// Equality of asset references by the object they name (a destroyed asset is still itself).
struct SameAsset {
    template <class T>
    bool operator()(const Engine::Ref<T>& a, const Engine::Ref<T>& b) const noexcept {
        return a.identity() == b.identity();
    }
};

using WeaponList = Engine::List<Engine::Ref<Weapon>>;

// The owned weapons of one type, looked up when a walk begins and walked
// live: changing the list during a walk fails the walk's next step with
// InvalidOperationException.
class WeaponInventoryView {
public:
    class iterator {
    public:
        using value_type = Engine::Ref<Weapon>;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        const Engine::Ref<Weapon>& operator*() const { return *current_; }
        iterator& operator++() {
            ++current_;
            return *this;
        }
        void operator++(int) { ++current_; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) {
            return !it.list_ || it.current_ == it.end_;
        }

    private:
        friend class WeaponInventoryView;
        explicit iterator(std::shared_ptr<const WeaponList> list);

        std::shared_ptr<const WeaponList> list_;
        WeaponList::const_iterator current_;
        WeaponList::const_iterator end_;
    };

    iterator begin() const;
    std::default_sentinel_t end() const noexcept { return {}; }
    // The walk gathered into a vector.
    std::vector<Engine::Ref<Weapon>> ToVector() const;

private:
    friend class AvatarEquipmentData;
    WeaponInventoryView(const class AvatarEquipmentData* owner, WeaponType type) : owner_(owner), type_(type) {}

    const class AvatarEquipmentData* owner_;
    WeaponType type_;
};

class AvatarEquipmentData {
public:
    using EquippedWeaponsMap = Engine::Dictionary<WeaponType, std::shared_ptr<EquippedWeapons>>;
    using WeaponInventoryMap = Engine::Dictionary<WeaponType, std::shared_ptr<WeaponList>>;

    // Nothing owned, one empty set and one empty list per weapon type, sword selected, no armour.
    AvatarEquipmentData();
    // A deep copy (the equipment menus edit one): new lists and sets with the
    // same pieces, cloned weapon sets. NullReferenceException when a
    // dictionary of `other` is absent.
    AvatarEquipmentData(const AvatarEquipmentData& other);
    AvatarEquipmentData& operator=(const AvatarEquipmentData&) = delete;

    WeaponType selectedWeapon() const noexcept { return selectedWeapon_; }
    void selectedWeapon(WeaponType value) noexcept { selectedWeapon_ = value; }
    const Engine::Ref<ArmorSetData>& equippedArmorSet() const noexcept { return equippedArmorSet_; }
    void equippedArmorSet(const Engine::Ref<ArmorSetData>& value) { equippedArmorSet_ = value; }
    Engine::List<Engine::Ref<SnailCharmData>>& equippedSnails() noexcept { return equippedSnails_; }
    const Engine::List<Engine::Ref<SnailCharmData>>& equippedSnails() const noexcept { return equippedSnails_; }
    void equippedSnails(Engine::List<Engine::Ref<SnailCharmData>> value) { equippedSnails_ = std::move(value); }

    // Read and filled directly by the save mapping.
    Engine::HashSet<WeaponType> unlockedWeaponTypes;
    std::shared_ptr<EquippedWeaponsMap> equippedWeapons;
    std::shared_ptr<WeaponInventoryMap> weaponInventory;
    Engine::List<Engine::Ref<ArmorSetData>> armorInventory;
    Engine::List<Engine::Ref<SnailCharmData>> snailInventory;
    Engine::HashSet<Engine::Ref<Equipment>, std::hash<Engine::Ref<Equipment>>, SameAsset> upgradedEquipment;

    // By the piece's class: weapons and armour sets; anything else (none
    // included) is a NotImplementedException.
    bool OwnsEquipment(const Engine::Ref<Equipment>& equipment) const;
    void AddToInventory(const Engine::Ref<Equipment>& equipment);
    void RemoveFromInventory(const Engine::Ref<Equipment>& equipment);
    bool IsEquipped(const Engine::Ref<Equipment>& equipment) const;

    void AddToWeaponInventory(const Engine::Ref<Weapon>& weapon);
    // Unequips the piece first when its type's set holds it.
    void RemoveFromWeaponInventory(const Engine::Ref<Weapon>& weapon);
    void AddToArmorInventory(const Engine::Ref<ArmorSetData>& armorSet);
    // Removing the equipped set leaves no set equipped (its charms stay listed).
    void RemoveFromArmorInventory(const Engine::Ref<ArmorSetData>& armorSet);
    void AddToSnailInventory(const Engine::Ref<SnailCharmData>& snail);
    void RemoveFromSnailInventory(const Engine::Ref<SnailCharmData>& snail);

    // Weapon operations go to the set of the piece's weapon type; a type
    // without a set does nothing and answers false, 0 or none.
    void EquipWeapon(const Engine::Ref<Weapon>& weapon, int32_t index);
    void UnequipWeapon(const Engine::Ref<Weapon>& weapon);
    bool IsWeaponEquipped(const Engine::Ref<Weapon>& weapon) const;
    int32_t GetWeaponIndex(const Engine::Ref<Weapon>& weapon) const;
    std::optional<std::vector<Engine::Ref<Weapon>>> GetEquippedWeapons(WeaponType type) const;

    template <SlotTypeValue T>
    Engine::Ref<AbilityData> GetEquippedWeaponAbility(WeaponType type, T slotType, int32_t index) const {
        const EquippedWeapons* set = FindSet(type);
        return set ? set->GetAbility(slotType, index) : Engine::Ref<AbilityData>();
    }
    template <SlotTypeValue T>
    Engine::Ref<Weapon> GetEquippedWeaponByComponent(WeaponType type, T componentType, int32_t index) const {
        const EquippedWeapons* set = FindSet(type);
        return set ? set->GetWeapon(componentType, index) : Engine::Ref<Weapon>();
    }

    WeaponInventoryView GetWeaponInventory(WeaponType type) const { return WeaponInventoryView(this, type); }

    // Empties the equipped charms, then equips the set (none allowed).
    void EquipArmor(const Engine::Ref<ArmorSetData>& armorSet);
    // Appends the charm while the equipped set has a free charm slot; nothing without a set.
    void EquipSnail(const Engine::Ref<SnailCharmData>& snail);
    void UnequipSnail(const Engine::Ref<SnailCharmData>& snail);

    Engine::List<Engine::Ref<ArmorSetData>>& GetArmorInventory() noexcept { return armorInventory; }
    Engine::List<Engine::Ref<SnailCharmData>>& GetSnailInventory() noexcept { return snailInventory; }

    void SetEquipmentUpgraded(const Engine::Ref<Equipment>& equipment);
    bool IsEquipmentUpgraded(const Engine::Ref<Equipment>& equipment) const;
    // Whether the piece is upgraded and `ability` is the ability its upgrade changes.
    bool IsAbilityUpgraded(const Engine::Ref<Weapon>& weapon, const Engine::Ref<AbilityData>& ability) const;
    auto& GetAllUpgradedEquipment() noexcept { return upgradedEquipment; }

private:
    friend class WeaponInventoryView;

    EquippedWeapons* FindSet(WeaponType type) const;
    std::shared_ptr<WeaponList> FindList(WeaponType type) const;

    WeaponType selectedWeapon_ = WeaponType::Sword;
    Engine::Ref<ArmorSetData> equippedArmorSet_;
    Engine::List<Engine::Ref<SnailCharmData>> equippedSnails_;
};

} // namespace DM
