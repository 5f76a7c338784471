// The avatar's gear: weapon slots per weapon type, inventories, armour with
// its charm slots, upgrades, deep copies and the failures of the Part's edges.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Exceptions.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"

namespace DataTests {
namespace {

using namespace DM;
using Engine::Ref;
using Weapons = std::vector<Ref<Weapon>>;

// An equipment kind the inventory does not know.
class OddEquipment : public Equipment {
    // Goes with the ENGINE_DEFINE_TYPE line near the end, which must name the same class.
    ENGINE_TYPE(OddEquipment, Equipment)
};

// Each test gets its own default-built data, so it starts with empty slots and inventories. The
// helpers make pieces in memory, with the few fields that slot placement and ability lookup need.
class AvatarEquipmentDataTest : public DataTest {
protected:
    template <class Component>
    Ref<Component> Comp(const char* name, int32_t type) {
        auto c = Make<Component>(name);
        // Each component class has its own enumeration, so the cast takes its type from the field.
        // Numbers start at 0 for First, so 2 means Third. The ability gets the component's name.
        c->componentType = static_cast<decltype(c->componentType)>(type);
        c->ability = Make<AbilityData>(name);
        return c;
    }
    template <class Part>
    Ref<Part> MakePart(const char* name, int32_t type) {
        auto p = Make<Part>(name);
        // The number is not checked against the enumeration; tests use this to make parts of
        // unknown types such as 3 or 7.
        p->partType = static_cast<typename Part::PartType>(type);
        return p;
    }
    Ref<ArmorSetData> Armor(const char* name, int32_t slots) {
        auto armor = Make<ArmorSetData>(name);
        armor->snailSlots = slots;
        return armor;
    }
    // Gives the raw slots, with a null for each empty one and a repeated piece for each slot it
    // fills. GetEquippedWeapons instead skips empty slots and lists a piece once.
    const Weapons& Slots(WeaponType type) { return (*data.equippedWeapons)[type].Get()->weapons; }

    AvatarEquipmentData data;
};

TEST_F(AvatarEquipmentDataTest, ANewDataOwnsNothingAndHasAnEmptySetPerType) {
    EXPECT_EQ(data.selectedWeapon(), WeaponType::Sword);
    EXPECT_FALSE(data.equippedArmorSet());
    EXPECT_EQ(data.equippedSnails().Count(), 0);
    EXPECT_EQ(data.unlockedWeaponTypes.Count(), 0);
    // An existing set with nothing in it gives an empty list, not a missing one. The raw slots are
    // there from the start, four per weapon type and six for the spellbook.
    struct Case { WeaponType type; size_t slots; };
    for (const Case& c : {Case{WeaponType::Sword, 4}, Case{WeaponType::Bow, 4}, Case{WeaponType::Hammer, 4},
                          Case{WeaponType::Dagger, 4}, Case{WeaponType::Spellbook, 6}}) {
        auto equipped = data.GetEquippedWeapons(c.type);
        ASSERT_TRUE(equipped.has_value());
        EXPECT_TRUE(equipped->empty());
        EXPECT_EQ(Slots(c.type).size(), c.slots);
        EXPECT_TRUE(data.GetWeaponInventory(c.type).ToVector().empty());
    }
    // Five separate lists.
    data.AddToWeaponInventory(Make<BowKit>("bow"));
    EXPECT_EQ(data.GetWeaponInventory(WeaponType::Bow).ToVector().size(), 1u);
    EXPECT_TRUE(data.GetWeaponInventory(WeaponType::Dagger).ToVector().empty());
}

// Type 2 plus index 1 gives slot 3. GetWeaponIndex takes the type off again and returns the 1 that
// was passed to EquipWeapon.
TEST_F(AvatarEquipmentDataTest, ABowComponentSitsAtItsTypePlusIndex) {
    auto component = Comp<BowComponent>("Barbed", 2);
    data.EquipWeapon(component, 1);
    EXPECT_EQ(Slots(WeaponType::Bow), (Weapons{nullptr, nullptr, nullptr, component}));
    EXPECT_EQ(data.GetWeaponIndex(component), 1);
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Bow, BowComponentType::Third, 1), component->ability);
    EXPECT_EQ(data.GetEquippedWeaponByComponent(WeaponType::Bow, BowComponentType::Third, 1), component);
    // Another enumeration than the set's answers none.
    EXPECT_FALSE(data.GetEquippedWeaponAbility(WeaponType::Bow, HammerComponentType::Third, 1));
    // The plain number 2 equals Third in value but is not a BowComponentType, so nothing is found.
    EXPECT_FALSE(data.GetEquippedWeaponByComponent(WeaponType::Bow, 2, 1));
    // Type 2 plus index 2 would be slot 4, one past the last bow slot.
    EXPECT_THROW(data.EquipWeapon(component, 2), Engine::IndexOutOfRangeException);
}

// A kit fills all four bow slots, and a part then takes over two of them: type 1 takes slots 2 and
// 3, leaving the kit in 0 and 1. The list of equipped weapons shortens these four entries to two.
TEST_F(AvatarEquipmentDataTest, BowKitThenPartFillTheirHalves) {
    auto kit = Make<BowKit>("Longbow");
    auto part = MakePart<BowPart>("Limbs", 1);
    data.EquipWeapon(kit, 0);
    data.EquipWeapon(part, 0);
    EXPECT_EQ(Slots(WeaponType::Bow), (Weapons{kit, kit, part, part}));
    EXPECT_EQ(*data.GetEquippedWeapons(WeaponType::Bow), (Weapons{kit, part}));
    EXPECT_EQ(data.GetWeaponIndex(kit), 0);
    // A part of an unknown type fills nothing.
    data.EquipWeapon(MakePart<BowPart>("Odd", 3), 0);
    EXPECT_EQ(Slots(WeaponType::Bow), (Weapons{kit, kit, part, part}));
}

// Hammer and sword components go to the slot of their type alone. Parts take two slots: type 0 the
// first pair, and the others used here the second pair.
TEST_F(AvatarEquipmentDataTest, HammerAndSwordPiecesFillTheirOwnSlots) {
    auto hammerComponent = Comp<HammerComponent>("Spike", 3);
    data.EquipWeapon(hammerComponent, 2);  // the index is not used
    EXPECT_EQ(Slots(WeaponType::Hammer), (Weapons{nullptr, nullptr, nullptr, hammerComponent}));
    // The component sits in slot 3 and was equipped with index 2, yet its index reads 0, as there
    // is a single place for each hammer component type.
    EXPECT_EQ(data.GetWeaponIndex(hammerComponent), 0);
    // The index 9 is far outside the slots and does no harm, because the hammer looks at the
    // component type alone.
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Hammer, HammerComponentType::Fourth, 9),
              hammerComponent->ability);

    // The second pair is slots 2 and 3, so this part pushes the component out of slot 3.
    auto hammerPart = MakePart<HammerPart>("Head", 1);
    data.EquipWeapon(hammerPart, 0);
    EXPECT_EQ(Slots(WeaponType::Hammer), (Weapons{nullptr, nullptr, hammerPart, hammerPart}));

    auto swordPart = MakePart<SwordShieldPart>("Blade", 0);
    // Type 7 still fills the second pair. The sword treats a type other than 0 this way, where the
    // bow ignores a part of unknown type 3.
    auto swordOther = MakePart<SwordShieldPart>("Shield", 7);
    auto swordComponent = Comp<SwordShieldComponent>("Guard", 2);
    data.EquipWeapon(swordPart, 0);
    data.EquipWeapon(swordOther, 0);
    EXPECT_EQ(Slots(WeaponType::Sword), (Weapons{swordPart, swordPart, swordOther, swordOther}));
    data.EquipWeapon(swordComponent, 0);
    // The displaced part keeps its other slot.
    EXPECT_EQ(Slots(WeaponType::Sword), (Weapons{swordPart, swordPart, swordComponent, swordOther}));
    // Each piece is listed once, in the order of its first slot: the blade from slot 0, the
    // component from slot 2, the shield from slot 3.
    EXPECT_EQ(*data.GetEquippedWeapons(WeaponType::Sword), (Weapons{swordPart, swordComponent, swordOther}));
}

// The order is crossed: First answers with the second ability and Second with the first. Code that
// shows or casts sword abilities depends on this mapping, so it must not be straightened in one
// place alone.
TEST_F(AvatarEquipmentDataTest, SwordPartAbilitiesAreAskedBySlotType) {
    auto part = MakePart<SwordShieldPart>("Blade", 0);
    part->firstAbility = Make<AbilityData>("first");
    part->secondAbility = Make<AbilityData>("second");
    data.EquipWeapon(part, 0);
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Sword, SwordComponentType::First, 0), part->secondAbility);
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Sword, SwordComponentType::Second, 0), part->firstAbility);
    // A part of type 0 fills slots 0 and 1, so the slot for Third is empty and gives no ability.
    EXPECT_FALSE(data.GetEquippedWeaponAbility(WeaponType::Sword, SwordComponentType::Third, 0));
}

// Dagger components are placed like bow components, here type 1 plus index 1 in slot 2. Spellbook
// pages have no type: the index is the slot itself.
TEST_F(AvatarEquipmentDataTest, DaggerAndSpellbookSlots) {
    auto daggerComponent = Comp<DaggerComponent>("Edge", 1);
    data.EquipWeapon(daggerComponent, 1);
    EXPECT_EQ(Slots(WeaponType::Dagger)[2], daggerComponent);
    EXPECT_EQ(data.GetWeaponIndex(daggerComponent), 1);
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Dagger, DaggerComponentType::Second, 1), daggerComponent->ability);

    auto kit = Make<SpellbookKit>("Tome");
    // The kit answers slot i with abilities[i], so it needs six entries for the lookup of index 5
    // below to work.
    for (int i = 0; i < 6; ++i) kit->abilities.push_back(Make<AbilityData>("spell"));
    auto page = Make<SpellbookComponent>("Page");
    page->ability = Make<AbilityData>("page spell");
    data.EquipWeapon(kit, 0);
    // The page replaces the tome in slot 4 only; the tome still answers for index 5 and is still
    // found first at index 0.
    data.EquipWeapon(page, 4);
    EXPECT_EQ(data.GetWeaponIndex(page), 4);
    EXPECT_EQ(data.GetWeaponIndex(kit), 0);
    // A page that sits in no slot gives -1, which keeps it apart from one in slot 0.
    EXPECT_EQ(data.GetWeaponIndex(Make<SpellbookComponent>("Unequipped")), -1);
    // The spellbook ignores the enumeration and asks by index.
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Spellbook, 0, 4), page->ability);
    EXPECT_EQ(data.GetEquippedWeaponAbility(WeaponType::Spellbook, BowComponentType::First, 5), kit->abilities[5]);
    // Valid spellbook slots are 0 to 5, for reading and for equipping alike.
    EXPECT_THROW(data.GetEquippedWeaponAbility(WeaponType::Spellbook, 0, 6), Engine::IndexOutOfRangeException);
    EXPECT_THROW(data.EquipWeapon(page, 6), Engine::IndexOutOfRangeException);
}

// Calls Equip on the sets directly. EquipWeapon picks the set from the weapon itself, so through
// it a bow kit would reach the bow set and the class check in the others would not be tested.
TEST_F(AvatarEquipmentDataTest, EquipRefusesPiecesOfAnotherClass) {
    auto sets = data.equippedWeapons;
    auto bowKit = Make<BowKit>("Longbow");
    for (WeaponType type : {WeaponType::Sword, WeaponType::Hammer, WeaponType::Dagger, WeaponType::Spellbook}) {
        try {
            (*sets)[type].Get()->Equip(bowKit, 0);
            ADD_FAILURE() << "expected ArgumentException";
        } catch (const Engine::ArgumentException& e) {
            // The message must carry the asset's name, so that a wrong piece can be traced.
            EXPECT_NE(std::string(e.what()).find("Longbow"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW((*sets)[WeaponType::Dagger].Get()->Equip(MakePart<BowPart>("p", 0), 0), Engine::ArgumentException);
    // A null piece is a different failure from a piece of the wrong class.
    EXPECT_THROW((*sets)[WeaponType::Bow].Get()->Equip(nullptr, 0), Engine::NullReferenceException);
}

TEST_F(AvatarEquipmentDataTest, AForeignPieceInASlotIsAnInvalidCastWhenAskedForItsAbility) {
    auto set = (*data.equippedWeapons)[WeaponType::Bow].Get();
    // Writing to the slot directly goes round the class check in Equip. The mistake then shows up
    // later, when GetAbility casts the piece to the classes a bow set knows.
    set->weapons[0] = Make<HammerKit>("Intruder");
    EXPECT_THROW(set->GetAbility(BowComponentType::First, 0), Engine::InvalidCastException);
}

TEST_F(AvatarEquipmentDataTest, UnequipAndCalculateIndex) {
    auto kit = Make<DaggerKit>("Twins");
    data.EquipWeapon(kit, 0);
    EXPECT_TRUE(data.IsWeaponEquipped(kit));
    // The general IsEquipped must agree with the weapon call for the same piece.
    EXPECT_TRUE(data.IsEquipped(Ref<Equipment>(kit)));
    auto set = (*data.equippedWeapons)[WeaponType::Dagger].Get();
    // The kit is first found in slot 0, and taking off 2 for Third gives -2. A negative result
    // therefore does not by itself mean that the piece is absent.
    EXPECT_EQ(set->CalculateIndex(kit, DaggerComponentType::Third), -2);
    EXPECT_EQ(set->CalculateIndex(Make<DaggerKit>("Other"), 0), -1);
    // One call clears all the slots that the kit filled.
    data.UnequipWeapon(kit);
    EXPECT_FALSE(data.IsWeaponEquipped(kit));
    EXPECT_TRUE(data.GetEquippedWeapons(WeaponType::Dagger)->empty());
}

// Ownership and equipping are linked in one direction: removing an entry also unequips the piece,
// even when a second entry remains. Equipping does not check that the piece is owned, as many
// tests here rely on.
TEST_F(AvatarEquipmentDataTest, RemovingAnEquippedWeaponFromTheInventoryEmptiesAllItsSlots) {
    auto kit = Make<HammerKit>("Maul");
    // The general call sorts the kit into the hammer list by its class, so together with the next
    // call the list holds it twice.
    data.AddToInventory(Ref<Equipment>(kit));
    data.AddToWeaponInventory(kit);  // no duplicate check
    data.EquipWeapon(kit, 0);
    EXPECT_TRUE(data.OwnsEquipment(Ref<Equipment>(kit)));
    data.RemoveFromInventory(Ref<Equipment>(kit));
    EXPECT_EQ(Slots(WeaponType::Hammer), (Weapons{nullptr, nullptr, nullptr, nullptr}));
    EXPECT_TRUE(data.OwnsEquipment(Ref<Equipment>(kit)));  // one of the two entries is left
    data.RemoveFromWeaponInventory(kit);
    EXPECT_FALSE(data.OwnsEquipment(Ref<Equipment>(kit)));
}

// With its list and set removed, a weapon type must be skipped quietly: adding, equipping and
// removing have no effect, and lookups come back empty.
TEST_F(AvatarEquipmentDataTest, ATypeWithoutAListOrSetDoesNothing) {
    auto kit = Make<BowKit>("Longbow");
    data.weaponInventory->Remove(WeaponType::Bow);
    data.equippedWeapons->Remove(WeaponType::Bow);
    data.AddToWeaponInventory(kit);
    data.RemoveFromWeaponInventory(kit);
    data.EquipWeapon(kit, 0);
    data.UnequipWeapon(kit);
    EXPECT_FALSE(data.IsWeaponEquipped(kit));
    // Without a set the index is 0, not -1, so 0 alone does not prove that a weapon is equipped.
    // Ask IsWeaponEquipped for that.
    EXPECT_EQ(data.GetWeaponIndex(kit), 0);
    // No set gives no list at all, in contrast to the empty list of a set without weapons.
    EXPECT_FALSE(data.GetEquippedWeapons(WeaponType::Bow).has_value());
    EXPECT_FALSE(data.GetEquippedWeaponAbility(WeaponType::Bow, BowComponentType::First, 0));
    EXPECT_FALSE(data.GetEquippedWeaponByComponent(WeaponType::Bow, BowComponentType::First, 0));
    EXPECT_TRUE(data.GetWeaponInventory(WeaponType::Bow).ToVector().empty());
    EXPECT_FALSE(data.OwnsEquipment(Ref<Equipment>(kit)));
}

TEST_F(AvatarEquipmentDataTest, UnknownKindsOfEquipmentAreNotImplemented) {
    auto odd = Make<OddEquipment>("Odd");
    // The empty reference is tested beside the odd class: it too matches no known kind and ends in
    // NotImplementedException, not in NullReferenceException.
    for (Ref<Equipment> equipment : {Ref<Equipment>(), Ref<Equipment>(odd)}) {
        EXPECT_THROW(data.OwnsEquipment(equipment), Engine::NotImplementedException);
        EXPECT_THROW(data.AddToInventory(equipment), Engine::NotImplementedException);
        EXPECT_THROW(data.RemoveFromInventory(equipment), Engine::NotImplementedException);
        EXPECT_THROW(data.IsEquipped(equipment), Engine::NotImplementedException);
    }
}

// Charms depend on the worn armour: none can be equipped without it, and its snailSlots sets the
// limit. Calls beyond that are dropped without an exception, so callers must check the list if
// they need to know.
TEST_F(AvatarEquipmentDataTest, ArmourCarriesAtMostItsCharmSlots) {
    auto armor = Armor("Plate", 2);
    auto s1 = Make<SnailCharmData>("s1");
    auto s2 = Make<SnailCharmData>("s2");
    auto s3 = Make<SnailCharmData>("s3");
    data.EquipSnail(s1);  // no armour: ignored
    EXPECT_EQ(data.equippedSnails().Count(), 0);

    data.EquipArmor(armor);
    data.EquipSnail(s1);
    data.EquipSnail(s2);
    data.EquipSnail(s3);  // past the last slot: ignored
    // Charms keep the order in which they were equipped.
    EXPECT_EQ(data.equippedSnails().items(), (std::vector<Ref<SnailCharmData>>{s1, s2}));
    EXPECT_TRUE(data.IsEquipped(Ref<Equipment>(armor)));

    data.UnequipSnail(s1);
    EXPECT_EQ(data.equippedSnails().items(), (std::vector<Ref<SnailCharmData>>{s2}));

    data.EquipArmor(armor);  // the same set again empties its charms
    EXPECT_EQ(data.equippedSnails().Count(), 0);
    data.EquipArmor(nullptr);
    EXPECT_FALSE(data.equippedArmorSet());
}

// Taking the armour out of the inventory clears the equipped set but leaves the charm list alone.
// This differs from EquipArmor, which empties the list. Charms may thus be equipped while no
// armour is.
TEST_F(AvatarEquipmentDataTest, RemovingTheEquippedArmourKeepsItsCharms) {
    auto armor = Armor("Plate", 3);
    auto charm = Make<SnailCharmData>("charm");
    data.AddToInventory(Ref<Equipment>(armor));
    data.AddToSnailInventory(charm);
    data.EquipArmor(armor);
    data.EquipSnail(charm);
    EXPECT_TRUE(data.OwnsEquipment(Ref<Equipment>(armor)));

    data.RemoveFromInventory(Ref<Equipment>(armor));
    EXPECT_FALSE(data.equippedArmorSet());
    EXPECT_EQ(data.equippedSnails().Count(), 1);
    EXPECT_FALSE(data.OwnsEquipment(Ref<Equipment>(armor)));

    // Removing a charm from its inventory also unequips it, as with weapons and armour.
    data.RemoveFromSnailInventory(charm);
    EXPECT_EQ(data.equippedSnails().Count(), 0);
    EXPECT_EQ(data.GetSnailInventory().Count(), 0);
}

TEST_F(AvatarEquipmentDataTest, UpgradesNameTheirPieceAndItsUpgradedAbility) {
    auto part = MakePart<BowPart>("Limbs", 0);
    part->firstAbility = Make<AbilityData>("first");
    part->secondAbility = Make<AbilityData>("second");
    // The field is named by a string that must match the member's name exactly; renaming
    // secondAbility without changing it would break the lookup.
    part->upgradedAbilityField = "secondAbility";
    EXPECT_FALSE(data.IsAbilityUpgraded(part, part->secondAbility));  // not upgraded yet
    data.SetEquipmentUpgraded(Ref<Equipment>(part));
    EXPECT_TRUE(data.IsEquipmentUpgraded(Ref<Equipment>(part)));
    EXPECT_TRUE(data.IsAbilityUpgraded(part, part->secondAbility));
    // Two conditions must hold: the piece is recorded as upgraded and the ability is the one its
    // field names. The first ability fails the second condition.
    EXPECT_FALSE(data.IsAbilityUpgraded(part, part->firstAbility));
    EXPECT_EQ(data.GetAllUpgradedEquipment().Count(), 1);
}

// Deep means the lists, maps and slot sets. The assets themselves are shared: the copy refers to
// the same armour, kit and charm, which is why they compare equal below.
TEST_F(AvatarEquipmentDataTest, ACopyIsDeep) {
    auto kit = Make<BowKit>("Longbow");
    auto armor = Armor("Plate", 1);
    auto charm = Make<SnailCharmData>("charm");
    data.selectedWeapon(WeaponType::Bow);
    data.unlockedWeaponTypes.Add(WeaponType::Bow);
    data.AddToWeaponInventory(kit);
    data.EquipWeapon(kit, 0);
    data.AddToArmorInventory(armor);
    data.EquipArmor(armor);
    data.EquipSnail(charm);
    data.SetEquipmentUpgraded(Ref<Equipment>(kit));

    AvatarEquipmentData copy(data);
    EXPECT_EQ(copy.selectedWeapon(), WeaponType::Bow);
    EXPECT_EQ(copy.equippedArmorSet(), armor);
    EXPECT_TRUE(copy.IsWeaponEquipped(kit));
    EXPECT_TRUE(copy.OwnsEquipment(Ref<Equipment>(kit)));
    EXPECT_TRUE(copy.IsEquipmentUpgraded(Ref<Equipment>(kit)));
    EXPECT_TRUE(copy.unlockedWeaponTypes.Contains(WeaponType::Bow));
    EXPECT_EQ(copy.equippedSnails().Count(), 1);
    // A shared set would let UnequipWeapon on the copy empty the source's slots as well.
    EXPECT_NE((*copy.equippedWeapons)[WeaponType::Bow].Get(), (*data.equippedWeapons)[WeaponType::Bow].Get());
    EXPECT_NE(typeid(*(*copy.equippedWeapons)[WeaponType::Spellbook].Get()), typeid(EquippedBows));
    // Each set must be copied as its own class. Copied as another kind, the spellbook would lose
    // its six slots and its lookup by index.
    EXPECT_EQ(typeid(*(*copy.equippedWeapons)[WeaponType::Spellbook].Get()), typeid(EquippedSpellbook));

    // Changing the copy leaves the source alone.
    copy.UnequipWeapon(kit);
    copy.RemoveFromWeaponInventory(kit);
    copy.UnequipSnail(charm);
    copy.unlockedWeaponTypes.Clear();
    // The getter hands out the list itself, so Clear changes the copy's inventory and not a
    // temporary.
    copy.GetArmorInventory().Clear();
    copy.GetAllUpgradedEquipment().Clear();
    EXPECT_TRUE(data.IsWeaponEquipped(kit));
    EXPECT_TRUE(data.OwnsEquipment(Ref<Equipment>(kit)));
    EXPECT_EQ(data.equippedSnails().Count(), 1);
    EXPECT_EQ(data.unlockedWeaponTypes.Count(), 1);
    EXPECT_EQ(data.GetArmorInventory().Count(), 1);
    EXPECT_TRUE(data.IsEquipmentUpgraded(Ref<Equipment>(kit)));

    data.weaponInventory = nullptr;
    // The braces matter: written with parentheses, the statement would declare a new variable
    // called data and copy nothing.
    EXPECT_THROW(AvatarEquipmentData{data}, Engine::NullReferenceException);
}

// The view holds no entries of its own but reads the inventory when walked. Changing that
// inventory during a walk is an error.
TEST_F(AvatarEquipmentDataTest, TheWeaponInventoryIsWalkedLive) {
    auto first = Make<DaggerKit>("first");
    auto second = Make<DaggerKit>("second");
    auto view = data.GetWeaponInventory(WeaponType::Dagger);
    data.AddToWeaponInventory(first);  // after the view was made: still seen
    EXPECT_EQ(view.ToVector(), (Weapons{first}));

    // The loop body adds to the list being walked, and the walk must stop with an exception when
    // it goes on.
    EXPECT_THROW(
        {
            for (const auto& weapon : view) {
                (void)weapon;
                data.AddToWeaponInventory(second);
            }
        },
        Engine::InvalidOperationException);
    // Removing during the walk is caught in the same way. Collect the weapons first when several
    // are to be removed.
    EXPECT_THROW(
        {
            for (const auto& weapon : data.GetWeaponInventory(WeaponType::Dagger)) data.RemoveFromWeaponInventory(weapon);
        },
        Engine::InvalidOperationException);
}

// Both tomes have the same name and class, but owning or upgrading one says nothing about the
// other: the object counts, not its contents.
TEST_F(AvatarEquipmentDataTest, InventoriesCompareAssetsByIdentity) {
    auto a = Make<SpellbookKit>("Tome");
    auto b = Make<SpellbookKit>("Tome");
    data.AddToWeaponInventory(a);
    data.SetEquipmentUpgraded(Ref<Equipment>(a));
    EXPECT_TRUE(data.OwnsEquipment(Ref<Equipment>(a)));
    EXPECT_FALSE(data.OwnsEquipment(Ref<Equipment>(b)));
    EXPECT_FALSE(data.IsEquipmentUpgraded(Ref<Equipment>(b)));
}

// Completes the type declared by ENGINE_TYPE at the top; it stands in the same namespace as the
// class.
ENGINE_DEFINE_TYPE(OddEquipment, "Testing") {}

} // namespace
} // namespace DataTests
