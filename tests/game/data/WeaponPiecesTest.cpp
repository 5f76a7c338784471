// Weapon pieces: slot lookups, ability lists, the conflict rules per weapon
// type and the cached upgraded ability.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Exceptions.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"
#include "support/LogCapture.h"

namespace DataTests {
namespace {

using namespace DM;
using Engine::Ref;

// Each test starts from four fresh abilities in a[] and builds its pieces from them through the
// helpers below. Since the pieces share those references, an expected result can be written as an
// index into a[], and the tests compare references, not names.
class WeaponPiecesTest : public DataTest {
protected:
    void SetUp() override {
        // An override replaces the base fixture's set-up, so it is called by hand, and before the
        // first Make creates an engine object.
        DataTest::SetUp();
        // The temporary string lives until the end of the full expression, so its c_str() stays
        // valid throughout the Make call.
        for (int i = 0; i < 4; ++i) a[i] = Make<AbilityData>(("A" + std::to_string(i)).c_str());
    }

    template <class Kit>
    Ref<Kit> MakeKit(const char* name) {
        // Slot n gets a[n], so in the kit tests the expected index is the number of the slot field
        // that answered.
        auto kit = Make<Kit>(name);
        kit->slot0Ability = a[0];
        kit->slot1Ability = a[1];
        kit->slot2Ability = a[2];
        kit->slot3Ability = a[3];
        return kit;
    }
    // The type comes in as a plain number and is cast to the part's own PartType, so one table row
    // can drive the parts of several weapons. The first ability is a[0] and the second a[1], which
    // is what 0 and 1 mean in the expected columns.
    template <class Part>
    Ref<Part> MakePart(const char* name, int32_t partType) {
        auto part = Make<Part>(name);
        part->partType = static_cast<typename Part::PartType>(partType);
        part->firstAbility = a[0];
        part->secondAbility = a[1];
        return part;
    }
    template <class Component>
    Ref<Component> MakeComponent(const char* name, int32_t componentType) {
        // A component carries a single ability, here a[0], so a lookup on one can only tell found
        // from not found.
        auto component = Make<Component>(name);
        // The type is taken from the field itself, so the helper works for a component class
        // without knowing what its enumeration is called.
        component->componentType = static_cast<decltype(component->componentType)>(componentType);
        component->ability = a[0];
        return component;
    }

    // The bound of 4 is also part of Which's parameter type and of the loops over a[], so a fifth
    // ability means changing those too.
    Ref<AbilityData> a[4];
};

// Which ability (index into a[], -1 for none) a lookup answers.
template <class Fn>
int Which(const Ref<AbilityData> (&a)[4], Fn lookup) {
    // The lookup runs once and its answer is then compared with each ability, so a lookup with
    // side effects would not be repeated.
    Ref<AbilityData> got = lookup();
    for (int i = 0; i < 4; ++i)
        if (got == a[i]) return i;
    // 99 stands for an ability that is present but is none of the four. It matches no expected
    // value, so such an answer fails instead of passing for an empty one.
    return got ? 99 : -1;
}

// Types 0 and 1 answer with slots 0 and 1. Type 2 covers two fields: index 0 gives slot 2, while 1
// and 5 both give slot 3, so the split is between zero and the higher indexes, not an exact match
// on 1. Types 3 and -1 give an empty reference and do not throw.
TEST_F(WeaponPiecesTest, BowAndDaggerKitsSplitTheLastTypeByIndex) {
    auto bow = MakeKit<BowKit>("Bow kit");
    auto dagger = MakeKit<DaggerKit>("Dagger kit");
    struct Case { int type, index, expected; };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 0, 2}, Case{2, 1, 3}, Case{2, 5, 3},
                          Case{3, 0, -1}, Case{-1, 0, -1}}) {
        // The lambda captures by reference and is called at once inside Which, so using the loop's
        // variables is fine. The streamed pair names the failing row, which the line number alone
        // would not.
        EXPECT_EQ(Which(a, [&] { return bow->GetAbilityForSlot(c.type, c.index); }), c.expected) << c.type << "," << c.index;
        EXPECT_EQ(Which(a, [&] { return dagger->GetAbilityForSlot(c.type, c.index); }), c.expected) << c.type << "," << c.index;
    }
}

TEST_F(WeaponPiecesTest, PartLookupsFollowTheirWeaponsSlotOrder) {
    // The last three columns are expected indexes: 0 for the first ability, 1 for the second, -1
    // for none. Row {0, 2, 1, -1, -1} reads: a part of type 0 asked for type 2 gives the second
    // ability on a bow and nothing on a hammer or sword.
    struct Case { int partType, type, bow, hammer, sword; };
    // bow: type 0/1 first, 2 second (part type not consulted); hammer: only its own half;
    // sword: part 0 serves type 0 with its second ability and type 1 with its first.
    for (const Case& c : {Case{0, 0, 0, 0, 1}, Case{0, 1, 0, 0, 0}, Case{0, 2, 1, -1, -1}, Case{0, 3, -1, -1, -1},
                          Case{1, 0, 0, -1, -1}, Case{1, 1, 0, -1, -1}, Case{1, 2, 1, 1, 0}, Case{1, 3, -1, 1, 1}}) {
        auto bow = MakePart<BowPart>("Bow part", c.partType);
        auto hammer = MakePart<HammerPart>("Hammer part", c.partType);
        auto sword = MakePart<SwordShieldPart>("Sword part", c.partType);
        EXPECT_EQ(Which(a, [&] { return bow->GetAbilityForSlot(c.type, 0); }), c.bow) << c.partType << "," << c.type;
        EXPECT_EQ(Which(a, [&] { return hammer->GetAbilityForSlot(c.type); }), c.hammer) << c.partType << "," << c.type;
        // Sword part 1 serves type 2 with its first ability and type 3 with its second, the
        // opposite order to part 0. Making the two halves alike would break the rows of one of
        // them.
        EXPECT_EQ(Which(a, [&] { return sword->GetAbilityForSlot(c.type); }), c.sword) << c.partType << "," << c.type;
    }
}

TEST_F(WeaponPiecesTest, KitsAndComponentsOfOneSlotTypes) {
    auto hammer = MakeKit<HammerKit>("Hammer kit");
    auto sword = MakeKit<SwordShieldKit>("Sword kit");
    for (int type = 0; type < 4; ++type) {
        // These kits have one field for each type, so the type number is also the expected index
        // and no second index is passed.
        EXPECT_EQ(Which(a, [&] { return hammer->GetAbilityForSlot(type); }), type);
        EXPECT_EQ(Which(a, [&] { return sword->GetAbilityForSlot(type); }), type);
    }
    // 4 is the first number past the four slots; it yields an empty reference, not an exception.
    EXPECT_FALSE(hammer->GetAbilityForSlot(4));

    auto bowComponent = MakeComponent<BowComponent>("Bow comp", 2);
    // A bow component answers when the asked type equals its own. The index 1 passed here does not
    // keep it from returning its only ability.
    EXPECT_EQ(bowComponent->GetAbilityForSlot(2, 1), a[0]);
    EXPECT_FALSE(bowComponent->GetAbilityForSlot(1, 0));
    auto swordComponent = MakeComponent<SwordShieldComponent>("Sword comp", 3);
    EXPECT_EQ(swordComponent->GetAbilityForSlot(3), a[0]);
    EXPECT_FALSE(swordComponent->GetAbilityForSlot(0));
}

TEST_F(WeaponPiecesTest, SpellbookSlots) {
    auto kit = Make<SpellbookKit>("Tome");
    kit->abilities = {a[0], a[1], a[2]};
    EXPECT_EQ(kit->GetAbilityInSlot(2), a[2]);
    // The two ends of the list behave differently: a slot past the last entry is simply empty,
    // while a negative one throws. Callers may probe upwards but must not pass -1 as "no slot".
    EXPECT_FALSE(kit->GetAbilityInSlot(3));
    EXPECT_THROW(kit->GetAbilityInSlot(-1), Engine::IndexOutOfRangeException);
    auto page = Make<SpellbookComponent>("Page");
    page->ability = a[1];
    // A page ignores the slot number and gives its one ability even for slot 5.
    EXPECT_EQ(page->GetAbilityInSlot(5), a[1]);
}

TEST_F(WeaponPiecesTest, AllAbilitiesComeInFieldOrderWithEmptyEntries) {
    auto kit = MakeKit<BowKit>("Bow kit");
    // Emptying a slot in the middle shows that entries are not closed up: the list still has four
    // places and a[3] stays at index 3, so a position can be read as a slot number.
    kit->slot1Ability = nullptr;
    auto all = kit->GetAllAbilities();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], a[0]);
    EXPECT_FALSE(all[1]);
    EXPECT_EQ(all[3], a[3]);
    // The list follows the order of the fields, first then second, even for sword part 0, whose
    // slot lookup hands them out the other way round.
    EXPECT_EQ(MakePart<SwordShieldPart>("p", 0)->GetAllAbilities(), (std::vector<Ref<AbilityData>>{a[0], a[1]}));
    EXPECT_EQ(MakeComponent<DaggerComponent>("c", 1)->GetAllAbilities(), (std::vector<Ref<AbilityData>>{a[0]}));
}

TEST_F(WeaponPiecesTest, WeaponTypesOfThePieces) {
    // The pieces are made with no fields set, so the weapon type has to come from the class and
    // not from data.
    EXPECT_EQ(Make<SwordShieldKit>("s")->weaponType(), WeaponType::Sword);
    EXPECT_EQ(Make<BowPart>("b")->weaponType(), WeaponType::Bow);
    EXPECT_EQ(Make<HammerComponent>("h")->weaponType(), WeaponType::Hammer);
    EXPECT_EQ(Make<DaggerKit>("d")->weaponType(), WeaponType::Dagger);
    EXPECT_EQ(Make<SpellbookComponent>("t")->weaponType(), WeaponType::Spellbook);
}

TEST_F(WeaponPiecesTest, BowPartsConflictWithTheComponentsOfTheirSlots) {
    // {part type, component type, conflicts}
    struct Case { int part, component; bool conflicts; };
    // Component 0 clashes with part 0, component 2 with part 1, and component 1 with each part
    // type tried. Part type 5 belongs to neither half, so only component 1 clashes with it.
    for (const Case& c : {Case{0, 0, true}, Case{0, 1, true}, Case{0, 2, false}, Case{1, 0, false}, Case{1, 1, true},
                          Case{1, 2, true}, Case{5, 0, false}, Case{5, 1, true}, Case{5, 2, false}}) {
        auto part = MakePart<BowPart>("part", c.part);
        auto component = MakeComponent<BowComponent>("comp", c.component);
        EXPECT_EQ(part->ConflictsWith(component), c.conflicts) << c.part << "," << c.component;
        // The question is put to both pieces, so a rule changed on the part's side alone fails
        // here until the component's side agrees.
        EXPECT_EQ(component->ConflictsWith(part), c.conflicts) << c.part << "," << c.component;
    }
}

TEST_F(WeaponPiecesTest, HammerPartsConflictWithTheComponentsOfTheirSlots) {
    struct Case { int part, component; bool conflicts; };
    // Components 0 and 2 each clash with one part type, 0 and 1 in turn. Components 1 and 3 clash
    // with both, and also with part type 7, so their rule does not depend on the part type.
    for (const Case& c : {Case{0, 0, true}, Case{0, 1, true}, Case{0, 2, false}, Case{0, 3, true}, Case{1, 0, false},
                          Case{1, 1, true}, Case{1, 2, true}, Case{1, 3, true}, Case{7, 0, false}, Case{7, 1, true},
                          Case{7, 2, false}, Case{7, 3, true}}) {
        auto part = MakePart<HammerPart>("part", c.part);
        auto component = MakeComponent<HammerComponent>("comp", c.component);
        EXPECT_EQ(part->ConflictsWith(component), c.conflicts) << c.part << "," << c.component;
        EXPECT_EQ(component->ConflictsWith(part), c.conflicts) << c.part << "," << c.component;
    }
}

TEST_F(WeaponPiecesTest, PiecesOfOneKindConflictBySameType) {
    // The two pieces are separate objects with different names; equal types are enough for a
    // conflict, and unequal types of the same kind can be worn together.
    EXPECT_TRUE(MakePart<BowPart>("p", 1)->ConflictsWith(MakePart<BowPart>("q", 1)));
    EXPECT_FALSE(MakePart<BowPart>("p", 0)->ConflictsWith(MakePart<BowPart>("q", 1)));
    EXPECT_TRUE(MakePart<HammerPart>("p", 0)->ConflictsWith(MakePart<HammerPart>("q", 0)));
    EXPECT_FALSE(MakePart<HammerPart>("p", 0)->ConflictsWith(MakePart<HammerPart>("q", 1)));
    EXPECT_TRUE(MakeComponent<BowComponent>("c", 2)->ConflictsWith(MakeComponent<BowComponent>("d", 2)));
    EXPECT_FALSE(MakeComponent<BowComponent>("c", 2)->ConflictsWith(MakeComponent<BowComponent>("d", 1)));
    EXPECT_TRUE(MakeComponent<HammerComponent>("c", 3)->ConflictsWith(MakeComponent<HammerComponent>("d", 3)));
    EXPECT_TRUE(MakeComponent<DaggerComponent>("c", 0)->ConflictsWith(MakeComponent<DaggerComponent>("d", 0)));
    EXPECT_FALSE(MakeComponent<DaggerComponent>("c", 0)->ConflictsWith(MakeComponent<DaggerComponent>("d", 2)));
}

TEST_F(WeaponPiecesTest, KitsEmptyOthersAndForeignPiecesConflictOutsideTheSword) {
    // An empty reference counts as a conflict for the receivers below, so a caller with nothing in
    // the other place must test for that before asking.
    const Ref<Weapon> none;
    auto bowKit = MakeKit<BowKit>("bk");
    auto hammerKit = MakeKit<HammerKit>("hk");
    auto daggerKit = MakeKit<DaggerKit>("dk");
    auto bowPart = MakePart<BowPart>("bp", 0);
    auto hammerPart = MakePart<HammerPart>("hp", 0);
    auto bowComponent = MakeComponent<BowComponent>("bc", 2);
    auto hammerComponent = MakeComponent<HammerComponent>("hc", 2);
    auto daggerComponent = MakeComponent<DaggerComponent>("dc", 2);
    auto tome = Make<SpellbookKit>("tome");
    auto page = Make<SpellbookComponent>("page");
    auto swordComponent = MakeComponent<SwordShieldComponent>("sc", 3);

    // Holding the ten pieces as Ref<Weapon> lets one loop call them through the common base, with
    // each class answering by its own rule. The name is streamed to tell which receiver failed.
    for (Ref<Weapon> receiver : {Ref<Weapon>(bowKit), Ref<Weapon>(hammerKit), Ref<Weapon>(daggerKit), Ref<Weapon>(bowPart),
                                 Ref<Weapon>(hammerPart), Ref<Weapon>(bowComponent), Ref<Weapon>(hammerComponent),
                                 Ref<Weapon>(daggerComponent), Ref<Weapon>(tome), Ref<Weapon>(page)}) {
        EXPECT_TRUE(receiver->ConflictsWith(none)) << receiver->name();
        EXPECT_TRUE(receiver->ConflictsWith(swordComponent)) << receiver->name();
    }
    // The kit is the argument here: a component or part must recognise a kit of its own weapon as
    // a conflict, whatever its own type is.
    EXPECT_TRUE(bowComponent->ConflictsWith(bowKit));
    EXPECT_TRUE(daggerComponent->ConflictsWith(daggerKit));
    EXPECT_TRUE(hammerPart->ConflictsWith(hammerKit));
    EXPECT_TRUE(page->ConflictsWith(MakeComponent<BowComponent>("other", 0)));
}

TEST_F(WeaponPiecesTest, SwordAndShieldConflictsAreSymmetricAndNeverWithAnEmptyOther) {
    auto kit = MakeKit<SwordShieldKit>("kit");
    auto part0 = MakePart<SwordShieldPart>("part0", 0);
    auto part0b = MakePart<SwordShieldPart>("part0b", 0);
    auto part1 = MakePart<SwordShieldPart>("part1", 1);
    // Type 4 lies outside the two halves that part types 0 and 1 stand for; in the table it
    // clashes with neither component 0 nor component 3.
    auto odd = MakePart<SwordShieldPart>("odd", 4);
    Ref<SwordShieldComponent> c[4];
    Ref<SwordShieldComponent> c2[4];
    // Two sets are made so that a pair can hold two different components of one type, such as c[1]
    // and c2[1].
    for (int t = 0; t < 4; ++t) {
        c[t] = MakeComponent<SwordShieldComponent>("c", t);
        c2[t] = MakeComponent<SwordShieldComponent>("c2", t);
    }

    struct Case { Ref<Weapon> x, y; bool conflicts; };
    // Part 0 takes the places of components 0 and 1, part 1 those of components 2 and 3. Two
    // components do not clash even when their types are equal, as {c[1], c2[1], false} shows,
    // unlike those of the bow, hammer and dagger.
    const Case cases[] = {
        {kit, part0, true}, {kit, c[2], true}, {kit, MakeKit<SwordShieldKit>("kit2"), true},
        {part0, part0b, true}, {part0, part1, false},
        {part0, c[0], true}, {part0, c[1], true}, {part0, c[2], false}, {part0, c[3], false},
        {part1, c[0], false}, {part1, c[1], false}, {part1, c[2], true}, {part1, c[3], true},
        {odd, c[0], false}, {odd, c[3], false},
        {c[1], c2[1], false}, {c[2], c2[3], false},
    };
    // Each pair is asked in both directions, so the table lists it once.
    for (const Case& k : cases) {
        EXPECT_EQ(k.x->ConflictsWith(k.y), k.conflicts) << k.x->name() << " / " << k.y->name();
        EXPECT_EQ(k.y->ConflictsWith(k.x), k.conflicts) << k.y->name() << " / " << k.x->name();
    }
    const Ref<Weapon> none;
    // Parts and components of the sword answer false to an empty other, the reverse of the other
    // weapons' pieces. Moving this check into shared code would change one side or the other.
    EXPECT_FALSE(part0->ConflictsWith(none));
    EXPECT_FALSE(c[0]->ConflictsWith(none));
    EXPECT_TRUE(kit->ConflictsWith(none));  // kits conflict with everything
    // A piece of another weapon type is not covered by the sword's rule.
    EXPECT_FALSE(part0->ConflictsWith(MakeComponent<BowComponent>("bow", 0)));
}

TEST_F(WeaponPiecesTest, TheUpgradedAbilityIsLookedUpOnceThenCached) {
    auto part = MakePart<HammerPart>("Maul head", 1);
    // The field is chosen by its name as text, so the string has to match the member's spelling,
    // and renaming the member means changing the data that names it.
    part->upgradedAbilityField = "secondAbility";
    EXPECT_EQ(part->GetUpgradedAbility(), a[1]);
    part->secondAbility = a[3];  // a second lookup would see this
    EXPECT_EQ(part->GetUpgradedAbility(), a[1]);

    // A destroyed cached ability counts as none: the field is read again.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(a[1]));
    // By now secondAbility holds a[3], so the fresh read finds that and not the destroyed a[1].
    EXPECT_EQ(part->GetUpgradedAbility(), a[3]);
}

TEST_F(WeaponPiecesTest, UpgradedAbilityFieldsOfEveryPieceKind) {
    auto kit = MakeKit<DaggerKit>("kit");
    kit->upgradedAbilityField = "slot2Ability";
    EXPECT_EQ(kit->GetUpgradedAbility(), a[2]);
    auto component = MakeComponent<SwordShieldComponent>("comp", 0);
    component->upgradedAbilityField = "ability";
    EXPECT_EQ(component->GetUpgradedAbility(), a[0]);
    // A field that holds no single ability yields none.
    auto tome = Make<SpellbookKit>("tome");
    // Even a list with exactly one ability is not unwrapped into that ability.
    tome->abilities = {a[0]};
    tome->upgradedAbilityField = "abilities";
    EXPECT_FALSE(tome->GetUpgradedAbility());
    auto part = MakePart<BowPart>("part", 0);
    // partType is a field the piece does have, but of another kind. That gives an empty result,
    // whereas a name that matches no field throws.
    part->upgradedAbilityField = "partType";
    EXPECT_FALSE(part->GetUpgradedAbility());
}

TEST_F(WeaponPiecesTest, AMissingOrUnknownUpgradedFieldName) {
    auto kit = MakeKit<BowKit>("Longbow");
    {
        // The capture is confined to this block, around the lookup with no field name set. That
        // lookup warns once, naming the asset, and returns nothing.
        Testing::LogCapture log;
        EXPECT_FALSE(kit->GetUpgradedAbility());
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
        EXPECT_TRUE(log.Contains("Longbow"));
    }
    // The same kit is used again: the empty result above was not cached, or this name would not be
    // looked up and nothing would be thrown.
    kit->upgradedAbilityField = "slot9Ability";
    try {
        kit->GetUpgradedAbility();
        FAIL() << "expected NullReferenceException";
    } catch (const Engine::NullReferenceException& e) {
        // The message has to carry the bad field name, since that is what a content author needs
        // to find the mistake.
        EXPECT_NE(std::string(e.what()).find("slot9Ability"), std::string::npos) << e.what();
    }
}

TEST_F(WeaponPiecesTest, DisplayNamesOfEquipment) {
    auto kit = Make<BowKit>("kit");
    kit->displayName = "Longbow";
    EXPECT_EQ(kit->GetDisplayName(false), "Longbow");
    // The suffix is read from the constant, so rewording it does not break the test; only its
    // place after the name is fixed here.
    EXPECT_EQ(kit->GetDisplayName(true), Engine::String("Longbow") + AbilityData::upgradedNameSuffix);
}

} // namespace
} // namespace DataTests
