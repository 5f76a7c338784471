// Writing the global game state into a save: every member from its model,
// short and full addresses, list order from the sets and dictionaries read,
// which failure comes first, expeditions with and without a quest, and the
// battle's hand-over state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"
#include "StateTestSupport.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

// Fills the global game state with named assets, has the save system turn it into save records,
// then compares the records or the exception text. SetUp makes the shared assets and NewState puts
// an empty avatar and quest manager in place; a test then changes them through a and e, calls
// Write and reads the returned save. The writer gets no game state as an argument, so changes must
// reach the objects held by the global state before Write runs. The battle tests reuse the fixture
// but hand a tracking record straight to SerializeBattleState. Strings shows a null string as a
// marker, which keeps null apart from empty.
std::vector<std::string> Strings(const std::vector<String>& values) {
    std::vector<std::string> out;
    for (const String& v : values) out.push_back(v.IsNull() ? "<null>" : v.str());
    return out;
}

// Holds assets with known addresses and shortcuts into the live game state. The tests rely on a
// and e being the same objects that the writer reads, so they must be refreshed whenever the
// avatar is replaced.
class SaveWriterTest : public StateTest {
protected:
    void SetUp() override {
        // The base set-up points the persistent data path at a temporary folder and clears the
        // last save, so it runs before anything here touches the save system.
        StateTest::SetUp();
        // The folder part of an address matters: the writer strips a prefix such as Companions/
        // and saves Owl, and it rejects an address that lies outside the expected folder.
        owl = Asset<CompanionData>("Owl", "Companions/Owl");
        hound = Asset<CompanionData>("Hound", "Companions/Hound");
        forest = Asset<BiomeData>("Forest", "Biomes/Forest");
        marsh = Asset<BiomeData>("Marsh", "Biomes/Marsh");
        drake = Asset<BeastIdentity>("Drake", "Beasts/Drake");
        hide = Asset<ArmorSetData>("Hide", "Equipment/Armor/Hide");
        scale = Asset<ArmorSetData>("Scale", "Equipment/Armor/Scale");
        moss = Asset<SnailCharmData>("Moss", "Equipment/Snails/Moss");
        ember = Asset<SparkData>("Ember", "Sparks/Ember");
        bloom = Asset<SparkData>("Bloom", "Sparks/Bloom");
        hunt = Asset<QuestData>("Hunt", "Quests/Hunt");
        // Marsh, level 4 and these texts differ from the Forest, level 2 and texts of
        // FreeExpedition, so a saved value shows whether it came from the quest or from the
        // expedition.
        hunt->biome = marsh;
        hunt->beastIdentity = drake;
        hunt->beastLevel = 4;
        hunt->displayName = "The Hunt";
        hunt->description = "Hunt it down.";
        sword = Asset<SwordShieldKit>("Sword", "Equipment/Sword/Sword");
        bow = Asset<BowKit>("Bow", "Equipment/Bow/Bow");
        hammer = Asset<HammerKit>("Hammer", "Equipment/Hammer/Hammer");
        dagger = Asset<DaggerKit>("Dagger", "Equipment/Dagger/Dagger");
        tome = Asset<SpellbookKit>("Tome", "Equipment/Spellbook/Tome");
        page = Asset<SpellbookComponent>("Page", "Equipment/Spellbook/Page");
        NewState();
    }

    // A fresh avatar and quest manager in the global state, nothing selected.
    void NewState() {
        // The quest manager is replaced together with the avatar because completed quests live
        // there. Replacing the avatar alone would carry them from one round of the failure test
        // into the next.
        g = GlobalGameData::I();
        g->avatarData(std::make_shared<AvatarData>());
        g->questManager(std::make_shared<QuestManager>());
        g->selectedExpedition(nullptr);
        a = g->avatarData();
        // Taken from the new avatar, after a is set. A pointer kept from the previous avatar would
        // change equipment that the writer no longer reads.
        e = a->equipmentData;
    }

    // Builds a complete expedition that has no quest. Its values are set explicitly so that the
    // test can recognise them in the save, and the beast gets just an identity and a level, which
    // leaves its other statistics unset.
    std::shared_ptr<ExpeditionData> FreeExpedition() {
        auto expedition = std::make_shared<ExpeditionData>();
        expedition->biome(forest);
        expedition->beast(std::make_shared<BeastData>(drake, 2));
        expedition->renownReward = 30;
        expedition->pinIndex = 5;
        expedition->pinColor = Engine::Color(0.5f, 0.25f, 0.0f, 1.0f);
        expedition->locationName = "Split Oak";
        expedition->displayName("A free hunt");
        expedition->description("Free.");
        expedition->cluesFound = 1;
        return expedition;
    }

    // Runs the writer on a newly made save. Exceptions pass through to the caller, which the test
    // of the earliest failure depends on.
    std::shared_ptr<DMSave> Write() {
        auto save = std::make_shared<DMSave>();
        SaveSystem::I()->WriteGlobalGameDataToSave(save);
        return save;
    }

    // These three are assigned by NewState, so they change during a test that calls it again.
    Ref<GlobalGameData> g;
    std::shared_ptr<AvatarData> a;
    std::shared_ptr<AvatarEquipmentData> e;
    Ref<CompanionData> owl, hound;
    Ref<BiomeData> forest, marsh;
    Ref<BeastIdentity> drake;
    Ref<ArmorSetData> hide, scale;
    Ref<SnailCharmData> moss;
    Ref<SparkData> ember, bloom;
    Ref<QuestData> hunt;
    // Kits and the spellbook page share the base type Weapon here, which lets the tests put
    // different kinds into one braced list and loop over it.
    Ref<Weapon> sword, bow, hammer, dagger, tome, page;
};

TEST_F(SaveWriterTest, EveryMemberComesFromTheGameStateWithPrefixesStripped) {
    a->renownLevel = 7;
    a->renownExp = 120;
    // Hound goes in before Owl, the reverse of both the alphabet and the order in which SetUp made
    // them, so the expected list can match just by insertion order.
    a->selectedCompanions.Add(hound);
    a->selectedCompanions.Add(owl);
    e->selectedWeapon(WeaponType::Spellbook);
    // The type has to be unlocked as well as selected: equipped weapons of a locked type are left
    // out of the save.
    e->unlockedWeaponTypes.Add(WeaponType::Spellbook);
    e->EquipWeapon(tome, 0);
    // Slot 1 is skipped on purpose. The page becomes the second record but must keep index 2,
    // which shows that the slot is saved and not the position in the list.
    e->EquipWeapon(page, 2);
    e->EquipArmor(hide);
    e->equippedSnails().Add(moss);
    e->SetEquipmentUpgraded(hide);
    e->SetEquipmentUpgraded(tome);
    a->companionSlots = 2;
    a->unlockedCompanions.Add(owl);
    a->unlockedRecycling = true;
    a->unlockedArcane = true;
    // The four rooms get the different levels 2, 3, 4 and 5, so a level written to the wrong
    // room's field would show.
    a->roomLevels[HomeBaseRoom::Hearth] = 2;
    a->roomLevels[HomeBaseRoom::Kitchen] = 3;
    a->roomLevels[HomeBaseRoom::Workshop] = 4;
    a->roomLevels[HomeBaseRoom::Cellar] = 5;
    a->SetCompanionVisibility(hound, false);
    a->SetCompanionVisibility(owl, true);
    // One biome is just unlocked and the other just beaten. The save has a single list for both,
    // with a flag that tells them apart.
    a->unlockedBiomes.Add(marsh);
    a->beatenBiomes.Add(forest);
    // Added ahead of the older asset Hunt, so the saved order must follow the completed set and
    // not the creation of the assets.
    auto completedFirst = Asset<QuestData>("Second", "Quests/Second");
    g->questManager()->completedQuests.Add(completedFirst);
    g->questManager()->completedQuests.Add(hunt);
    e->AddToWeaponInventory(tome);
    e->AddToWeaponInventory(page);
    // Scale goes in before Hide, although Hide was made first and is the set being worn, so
    // neither fact can explain the expected order.
    e->AddToArmorInventory(scale);
    e->AddToArmorInventory(hide);
    e->AddToSnailInventory(moss);
    a->dust = 55;
    a->sparkData->ModifyMoteCount(bloom, 15);  // one spark of 12 and 3 motes
    a->sparkData->ModifySparkCount(ember, 2);

    auto save = Write();
    EXPECT_EQ(save->world->selectedExpedition, nullptr);
    const DMSaveAvatar& avatar = *save->avatar;
    EXPECT_EQ(avatar.renownLevel, 7);
    EXPECT_EQ(avatar.renownExp, 120);
    EXPECT_EQ(Strings(avatar.selectedCompanions), (std::vector<std::string>{"Hound", "Owl"}));
    EXPECT_EQ(avatar.selectedWeaponType, WeaponType::Spellbook);
    // A fatal check, because the lines below index into the list. The same pattern guards the
    // other lists that are read by position.
    ASSERT_EQ(avatar.equippedWeapons.size(), 2u);
    EXPECT_EQ(avatar.equippedWeapons[0]->weapon, "Equipment/Spellbook/Tome");
    // Compared with the slot the equipment data reports for the tome, so this checks agreement
    // with the model, while the page below is checked against the fixed number 2.
    EXPECT_EQ(avatar.equippedWeapons[0]->index, e->GetWeaponIndex(tome));
    EXPECT_EQ(avatar.equippedWeapons[1]->weapon, "Equipment/Spellbook/Page");
    EXPECT_EQ(avatar.equippedWeapons[1]->index, 2);
    // Armour, snails and companions are saved by short name because their field implies the
    // folder. Weapons keep the full address, since their folders differ by weapon type.
    EXPECT_EQ(avatar.equippedArmor, "Hide");
    EXPECT_EQ(Strings(avatar.equippedSnails), (std::vector<std::string>{"Moss"}));
    EXPECT_EQ(Strings(avatar.upgradedEquipment),
              (std::vector<std::string>{"Equipment/Armor/Hide", "Equipment/Spellbook/Tome"}))
        << "upgraded equipment keeps its full address, in the set's order";

    const DMSaveProgression& progression = *save->progression;
    EXPECT_EQ(progression.companionSlots, 2);
    EXPECT_EQ(Strings(progression.unlockedCompanions), (std::vector<std::string>{"Owl"}));
    EXPECT_TRUE(progression.unlockedRecycling);
    // These two flags were left unset between two that were set, so a flag copied from its
    // neighbour would be caught.
    EXPECT_FALSE(progression.unlockedUpgrading);
    EXPECT_FALSE(progression.unlockedConditions);
    EXPECT_TRUE(progression.unlockedArcane);
    EXPECT_EQ(progression.homeHearthLevel, 2);
    EXPECT_EQ(progression.homeKitchenLevel, 3);
    EXPECT_EQ(progression.homeWorkshopLevel, 4);
    EXPECT_EQ(progression.homeCellarLevel, 5);
    ASSERT_EQ(progression.companionVisibility.size(), 2u);
    EXPECT_EQ(progression.companionVisibility[0]->companion, "Hound");
    EXPECT_FALSE(progression.companionVisibility[0]->isVisible);
    EXPECT_EQ(progression.companionVisibility[1]->companion, "Owl");
    EXPECT_TRUE(progression.companionVisibility[1]->isVisible);
    // Unlocked biomes come first, then beaten ones: Marsh is written with the flag false, and
    // Forest, which is in the beaten set alone, is still listed, with the flag true.
    ASSERT_EQ(progression.unlockedBiomes.size(), 2u);
    EXPECT_EQ(progression.unlockedBiomes[0]->biome, "Marsh");
    EXPECT_FALSE(progression.unlockedBiomes[0]->hasBeatenBoss);
    EXPECT_EQ(progression.unlockedBiomes[1]->biome, "Forest");
    EXPECT_TRUE(progression.unlockedBiomes[1]->hasBeatenBoss);
    EXPECT_EQ(progression.unlockedWeaponTypes, (std::vector<WeaponType>{WeaponType::Spellbook}));
    EXPECT_EQ(Strings(progression.completedQuests), (std::vector<std::string>{"Second", "Hunt"}));

    EXPECT_EQ(Strings(save->inventory->weapons),
              (std::vector<std::string>{"Equipment/Spellbook/Tome", "Equipment/Spellbook/Page"}));
    // The same armour prefix is stripped here as for the equipped set, in contrast to the upgraded
    // equipment, where Hide keeps its whole address.
    EXPECT_EQ(Strings(save->inventory->armor), (std::vector<std::string>{"Scale", "Hide"}));
    EXPECT_EQ(Strings(save->inventory->snails), (std::vector<std::string>{"Moss"}));
    EXPECT_EQ(save->materials->dust, 55);
    // Bloom was given motes before Ember was given sparks, so it comes first. Its 15 motes appear
    // as 1 and 3, the amounts after the carry and not the number passed in.
    ASSERT_EQ(save->materials->sparks.size(), 2u);
    EXPECT_EQ(save->materials->sparks[0]->type, "Bloom");
    EXPECT_EQ(save->materials->sparks[0]->sparks, 1);
    EXPECT_EQ(save->materials->sparks[0]->motes, 3);
    EXPECT_EQ(save->materials->sparks[1]->type, "Ember");
    EXPECT_EQ(save->materials->sparks[1]->sparks, 2);

    // The writer leaves the scene, the battle state and the metadata alone.
    EXPECT_EQ(save->state->scene, SceneID::None);
    EXPECT_EQ(save->state->battleState, nullptr);
    EXPECT_TRUE(save->metadata->saveId.IsNull());
}

// An avatar straight from its constructor can be saved. Missing choices become a null record or
// null string, which a loader can tell from an empty name, and an empty set of expeditions becomes
// an empty list and not an error.
TEST_F(SaveWriterTest, NothingEquippedOrSelectedIsWrittenAsNull) {
    auto save = Write();
    EXPECT_EQ(save->world->selectedExpedition, nullptr);
    EXPECT_TRUE(save->avatar->equippedArmor.IsNull());
    EXPECT_TRUE(save->world->expeditions.empty());
    EXPECT_EQ(save->progression->homeCellarLevel, 1) << "the avatar's own room levels";
}

TEST_F(SaveWriterTest, WeaponsOfEveryTypeAreOwnedButOnlyUnlockedTypesAreEquipped) {
    // Unlocked in the order bow, then sword; hammer and dagger stay locked.
    e->unlockedWeaponTypes.Add(WeaponType::Bow);
    e->unlockedWeaponTypes.Add(WeaponType::Sword);
    // The inventory is filled in an order that matches neither the unlock order nor the type
    // order, so the result has to come from the writer's walk over the weapon types.
    for (const Ref<Weapon>& weapon : {dagger, sword, hammer, bow}) e->AddToWeaponInventory(weapon);
    // The hammer is equipped although its type is locked. It must be missing from the equipped
    // records below, yet still appear among the owned weapons.
    for (const Ref<Weapon>& weapon : {sword, bow, hammer}) e->EquipWeapon(weapon, 0);

    auto save = Write();
    std::vector<std::string> equipped;
    for (const auto& record : save->avatar->equippedWeapons) equipped.push_back(record->weapon.str());
    // Sword was equipped before bow, but bow was unlocked first and so leads the list.
    EXPECT_EQ(equipped, (std::vector<std::string>{"Equipment/Bow/Bow", "Equipment/Sword/Sword"}));
    // Bow and sword follow the unlock order. Hammer and dagger are appended afterwards in type
    // order, although the dagger was the first one added to the inventory.
    EXPECT_EQ(Strings(save->inventory->weapons),
              (std::vector<std::string>{"Equipment/Bow/Bow", "Equipment/Sword/Sword", "Equipment/Hammer/Hammer",
                                        "Equipment/Dagger/Dagger"}))
        << "unlocked types in the set's order, then locked types in type order";
    EXPECT_EQ(save->progression->unlockedWeaponTypes, (std::vector<WeaponType>{WeaponType::Bow, WeaponType::Sword}));
}

TEST_F(SaveWriterTest, ExpeditionsTakeTheQuestsBiomeBeastAndTextsWhenTheyHaveOne) {
    auto free = FreeExpedition();
    auto quest = FreeExpedition();
    // The expedition keeps its own Forest, level 2 beast and free texts. With a quest attached the
    // writer must ignore those and read the quest's values.
    quest->quest = hunt;
    a->expeditions.Add(quest);
    a->expeditions.Add(free);
    // The selected expedition is saved in its own record as well as in the list, so the same free
    // expedition is written twice.
    g->selectedExpedition(free);

    auto save = Write();
    ASSERT_TRUE(save->world->selectedExpedition);
    const DMSaveExpedition& selected = *save->world->selectedExpedition;
    EXPECT_TRUE(selected.quest.IsNull());
    EXPECT_EQ(selected.biome, "Forest");
    EXPECT_EQ(selected.beast->species, "Drake");
    EXPECT_EQ(selected.beast->level, 2);
    // A beast known just by identity and level has no rolled statistics yet. The save marks that
    // with -1, and with None for the modifiers, so that it cannot be mistaken for a real zero.
    EXPECT_EQ(selected.beast->strength, -1);
    EXPECT_EQ(selected.beast->defense, -1);
    EXPECT_EQ(selected.beast->aggro, -1);
    EXPECT_EQ(selected.beast->strengthModifier, BeastModifier::Type::None);
    EXPECT_EQ(selected.beast->weaknessCondition, BeastConditionType::None);
    EXPECT_EQ(selected.renownReward, 30);
    EXPECT_EQ(selected.pinIndex, 5);
    EXPECT_TRUE(selected.pinColor.Equals(Engine::Color(0.5f, 0.25f, 0.0f, 1.0f)));
    EXPECT_EQ(selected.locationName, "Split Oak");
    EXPECT_EQ(selected.displayName, "A free hunt");
    EXPECT_EQ(selected.description, "Free.");
    EXPECT_EQ(selected.cluesFound, 1);

    ASSERT_EQ(save->world->expeditions.size(), 2u);
    // Index 0 is the expedition with the quest because it was added first, even though the other
    // one is selected.
    const DMSaveExpedition& offered = *save->world->expeditions[0];
    EXPECT_EQ(offered.quest, "Hunt");
    EXPECT_EQ(offered.biome, "Marsh");
    EXPECT_EQ(offered.beast->species, "Drake");
    EXPECT_EQ(offered.beast->level, 4);
    EXPECT_EQ(offered.displayName, "The Hunt");
    EXPECT_EQ(offered.description, "Hunt it down.");
    EXPECT_EQ(save->world->expeditions[1]->biome, "Forest");
}

// Null is refused at both levels, with separate messages. This calls the serializer directly,
// since it takes a pointer to the list and can therefore be handed none.
TEST_F(SaveWriterTest, TheListOfExpeditionsAndEachExpeditionMustExist) {
    SaveSystem& system = *SaveSystem::I();
    EXPECT_EQ(ThrownMessage<SaveException>([&] { system.SerializeExpeditions(nullptr); }),
              "Cannot save a missing list of expeditions.");
    Engine::List<std::shared_ptr<ExpeditionData>> list;
    // A valid expedition comes first, which shows that a later null still fails the whole list and
    // is not skipped.
    list.Add(FreeExpedition());
    list.Add(nullptr);
    EXPECT_EQ(ThrownMessage<SaveException>([&] { system.SerializeExpeditions(&list); }),
              "Cannot save a missing expedition.");
}

// Each fault breaks one step of the writer with its own assets. With the
// faults from one step on all present, the earliest step's failure is the one
// reported.
struct Fault {
    // Used just to label a failed check; the expected text is in message.
    const char* step;
    // The lambdas capture the fixture and look up g, a and e when they run. They therefore damage
    // the state most recently made by NewState, although the table is built once before the loop.
    std::function<void()> inject;
    const char* message;
};

TEST_F(SaveWriterTest, TheEarliestStepsFailureIsReported) {
    // The row order is part of the test: it has to match the order in which the writer performs
    // its steps. A step that is added or moved in the writer needs its row in the same place here.
    const std::vector<Fault> faults = {
        {"selected expedition",
         [this] {
             auto expedition = FreeExpedition();
             expedition->biome(nullptr);
             g->selectedExpedition(expedition);
         },
         "Cannot save a missing biome in an expedition."},
        {"selected companions",
         [this] {
             a->selectedCompanions.Add(Asset<CompanionData>("Blank", ""));
         },
         "Companion Blank (DM.CompanionData) in the selected companions has no address."},
        {"equipped weapons",
         [this] {
             // Without this unlock the writer would not visit the bow at all, and the bad address
             // would go unnoticed in this step.
             e->unlockedWeaponTypes.Add(WeaponType::Bow);
             // The address is made of spaces alone, which counts as no address, the same as an
             // empty one.
             e->EquipWeapon(Asset<BowKit>("Spaces", "   "), 0);
         },
         "Weapon Spaces (DM.BowKit) in the equipped weapons has no address."},
        {"equipped armour",
         [this] {
             e->EquipArmor(Asset<ArmorSetData>("Stray", "Armor/Stray"));
         },
         "Armour set Stray (DM.ArmorSetData) in the equipped armour has the address 'Armor/Stray', which does not "
         "begin with 'Equipment/Armor/'."},
        {"equipped snails",
         [this] {
             // An empty reference put straight into the set: the writer reports it as missing
             // instead of skipping the slot.
             e->equippedSnails().Add(Ref<SnailCharmData>());
         },
         "Cannot save a missing snail charm in the equipped snail charms."},
        {"upgraded equipment",
         [this] {
             e->SetEquipmentUpgraded(Asset<BowPart>("Unnamed", ""));
         },
         "Equipment Unnamed (DM.BowPart) in the upgraded equipment has no address."},
        {"offered expeditions",
         [this] { a->expeditions.Add(nullptr); },
         "Cannot save a missing expedition."},
        {"unlocked companions",
         [this] {
             a->unlockedCompanions.Add(Asset<CompanionData>("Lost", "Pets/Lost"));
         },
         "Companion Lost (DM.CompanionData) in the unlocked companions has the address 'Pets/Lost', which does not "
         "begin with 'Companions/'."},
        {"room levels",
         [this] { a->roomLevels.Remove(HomeBaseRoom::Cellar); },
         "The given key was not present in the dictionary."},
        {"companion visibility",
         [this] {
             a->SetCompanionVisibility(Asset<CompanionData>("Ghost", ""), true);
         },
         "Companion Ghost (DM.CompanionData) in the companion visibility has no address."},
        {"unlocked biomes",
         [this] {
             // Only the beaten set gets the bad biome, yet the message speaks of unlocked biomes,
             // because both sets are written into that one list.
             a->beatenBiomes.Add(Asset<BiomeData>("Void", "Regions/Void"));
         },
         "Biome Void (DM.BiomeData) in the unlocked biomes has the address 'Regions/Void', which does not begin with "
         "'Biomes/'."},
        {"completed quests",
         [this] {
             g->questManager()->completedQuests.Add(Asset<QuestData>("Untitled", ""));
         },
         "Quest Untitled (DM.QuestData) in the completed quests has no address."},
        {"weapon inventory",
         [this] {
             // No dagger type is unlocked here. The fault is still found because the inventory
             // covers locked types too.
             e->AddToWeaponInventory(Asset<DaggerKit>("Shiv", ""));
         },
         "Weapon Shiv (DM.DaggerKit) in the weapon inventory has no address."},
        {"armour inventory",
         [this] {
             e->AddToArmorInventory(Asset<ArmorSetData>("Rags", ""));
         },
         "Armour set Rags (DM.ArmorSetData) in the armour inventory has no address."},
        {"snail inventory",
         [this] {
             e->AddToSnailInventory(Asset<SnailCharmData>("Shell", "Snails/Shell"));
         },
         "Snail charm Shell (DM.SnailCharmData) in the snail charm inventory has the address 'Snails/Shell', which "
         "does not begin with 'Equipment/Snails/'."},
        {"sparks",
         [this] {
             // Changing the count by 1 also creates the entry for this type, which puts the asset
             // without an address among the sparks to be written.
             a->sparkData->ModifySparkCount(Asset<SparkData>("Dull", ""), 1);
         },
         "Spark Dull (DM.SparkData) in the sparks has no address."},
    };
    // Round 0 injects the whole table and expects the first message, round 1 leaves out the first
    // fault and expects the second, and the last round has just the sparks fault. This shows both
    // that a step fails and that it fails before the steps after it.
    for (size_t first = 0; first < faults.size(); ++first) {
        // Discards the damage of the previous round. Otherwise an earlier step's fault would
        // remain and be reported again.
        NewState();
        for (size_t i = first; i < faults.size(); ++i) faults[i].inject();
        std::string message;
        try {
            Write();
            ADD_FAILURE() << "no failure with the faults from " << faults[first].step << " on";
        } catch (const std::exception& failure) {
            // Caught through the common base because the faults need not throw the same type: the
            // room level row expects a dictionary lookup message, not one worded by the save
            // system.
            message = failure.what();
        }
        EXPECT_EQ(message, faults[first].message) << "faults from " << faults[first].step << " on";
    }
}

TEST_F(SaveWriterTest, GettingAnAddress) {
    struct Case {
        const char* address;
        const char* prefix;  // null: none
        // Either the address that is returned or the text of the SaveException, so successes and
        // failures share one table.
        const char* expected;
    };
    // The rows fix the edges: an address equal to its prefix gives an empty name, the prefix
    // comparison is case-sensitive, and blank addresses are rejected before the prefix is looked
    // at, as the row with a space and a tab shows.
    const Case cases[] = {
        {"Companions/Owl", "Companions/", "Owl"},
        {"Companions/", "Companions/", ""},
        {"Companions/Owl", nullptr, "Companions/Owl"},
        {"companions/Owl", "Companions/", "Companion Owl (DM.CompanionData) in the test has the address "
                                          "'companions/Owl', which does not begin with 'Companions/'."},
        {"", nullptr, "Companion Owl (DM.CompanionData) in the test has no address."},
        {" \t", "Companions/", "Companion Owl (DM.CompanionData) in the test has no address."},
        {nullptr, nullptr, "Companion Owl (DM.CompanionData) in the test has no address."},
    };
    for (const Case& c : cases) {
        auto asset = Asset<CompanionData>("Owl", "");
        asset->address(String(c.address));
        // A null prefix in the table becomes a null string, which asks for the address unchanged,
        // as in the third row.
        const String prefix = c.prefix ? String(c.prefix) : String();
        std::string got;
        try {
            // The kind and the place are passed in just for the messages. The kind is given in
            // lower case and gets a capital when it opens the sentence.
            got = SaveSystem::GetAddressFromAsset(asset, "companion", "the test", prefix).str();
        } catch (const SaveException& failure) {
            got = failure.what();
        }
        EXPECT_EQ(got, c.expected) << (c.address ? c.address : "<null>");
    }

    // The address is valid and the reference is still held, but the object behind it is destroyed.
    // It must count as missing, so that check comes before the address is used.
    auto destroyed = Asset<CompanionData>("Gone", "Companions/Gone");
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(destroyed));
    EXPECT_EQ(ThrownMessage<SaveException>(
                  [&] { SaveSystem::GetAddressFromAsset(destroyed, "companion", "the test", String("Companions/")); }),
              "Cannot save a missing companion in the test.");

    Engine::List<Ref<CompanionData>> list;
    list.Add(Asset<CompanionData>("A", "Companions/A"));
    list.Add(Ref<CompanionData>());
    EXPECT_EQ(ThrownMessage<SaveException>(
                  [&] { SaveSystem::GetAddressesFromAssets(list, "companion", "the list", String("Companions/")); }),
              "Cannot save a missing companion in the list.")
        << "one missing element fails the whole list";
}

// --- the battle's hand-over state

class BattleStateTest : public SaveWriterTest {
protected:
    // Builds a complete hand-over record that saves without error; each test then breaks or
    // empties one part of it. It also sets bomb and tonic, so a test can destroy a consumable that
    // the record still refers to.
    std::shared_ptr<TrackingData> Tracking() {
        auto tracking = std::make_shared<TrackingData>();
        tracking->beast = drake;
        // The arguments are level, strength, defense and aggro, as the checks on the saved beast
        // confirm: 3, 14, 6 and 5.
        tracking->beastStats = std::make_shared<BeastStats>(3, 14, 6, 5);
        tracking->didPlayerStartFight = true;
        tracking->essence = Asset<EssenceData>("Fury", "Essences/Fury");
        bomb = Asset<ConsumableData>("Bomb", "Consumables/Bomb");
        tonic = Asset<ConsumableData>("Tonic", "Consumables/Tonic");
        // The first slot is empty, so an inventory with gaps is covered as well.
        tracking->consumables = {Ref<ConsumableData>(), bomb, tonic};
        auto turns = Asset<ScoringStatData>("Turns", "Scoring/TurnsPlayed");
        // Two entries share the same statistic and differ in id and amount, so entries must not be
        // merged by statistic.
        tracking->stats = {std::make_shared<StatData>(3, turns, 11), std::make_shared<StatData>(0, turns, 2)};
        return tracking;
    }

    // Empty until Tracking has been called.
    Ref<ConsumableData> bomb, tonic;
};

TEST_F(BattleStateTest, TheFightsBeastIsWrittenWithEveryStatisticAndItsModifiers) {
    auto tracking = Tracking();
    auto weakness = std::make_shared<BeastModifier>();
    weakness->type = BeastModifier::Type::Weakness;
    weakness->condition = BeastConditionType::Stun;
    // Just the weakness is set. The strength modifier stays absent and must be saved as None for
    // both its type and its condition.
    tracking->beastStats->weaknessModifier(weakness);
    // Done before serializing, while the record still holds the reference. Of three slots, one is
    // empty and one is now destroyed, which leaves Bomb alone in the save.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(tonic));

    auto state = SaveSystem::I()->SerializeBattleState(tracking);
    ASSERT_TRUE(state && state->beast);
    const DMSaveBeast& beast = *state->beast;
    EXPECT_EQ(beast.species, "Drake");
    EXPECT_EQ(beast.level, 3);
    EXPECT_EQ(beast.strength, 14);
    EXPECT_EQ(beast.defense, 6);
    EXPECT_EQ(beast.aggro, 5);
    EXPECT_EQ(beast.strengthModifier, BeastModifier::Type::None);
    EXPECT_EQ(beast.strengthCondition, BeastConditionType::None);
    EXPECT_EQ(beast.weaknessModifier, BeastModifier::Type::Weakness);
    EXPECT_EQ(beast.weaknessCondition, BeastConditionType::Stun);
    EXPECT_TRUE(state->didPlayerStartFight);
    EXPECT_EQ(state->essence, "Fury");
    EXPECT_EQ(Strings(state->consumables), (std::vector<std::string>{"Bomb"})) << "empty and destroyed slots are left out";
    ASSERT_EQ(state->stats.size(), 2u);
    // The ids are written as they stand: position 0 carries id 3 and position 1 carries id 0.
    EXPECT_EQ(state->stats[0]->id, 3);
    EXPECT_EQ(state->stats[0]->stat, "TurnsPlayed");
    EXPECT_EQ(state->stats[0]->amount, 11);
    EXPECT_EQ(state->stats[1]->id, 0);

    // Current amounts, not the starting ones.
    Engine::Task<bool> lost = tracking->beastStats->aggro()->Lose(4);
    ASSERT_TRUE(lost.IsCompletedSuccessfully());
    EXPECT_EQ(SaveSystem::I()->SerializeBattleState(tracking)->beast->aggro, 1);
}

TEST_F(BattleStateTest, NoEssenceIsNull) {
    auto tracking = Tracking();
    // An essence is optional in the record, unlike the beast, whose faults are reported as errors.
    tracking->essence = nullptr;
    EXPECT_TRUE(SaveSystem::I()->SerializeBattleState(tracking)->essence.IsNull());
}

TEST_F(BattleStateTest, TheBeastIsCheckedBeforeAnythingElseAndTheRecordMustExist) {
    SaveSystem& system = *SaveSystem::I();
    EXPECT_EQ(ThrownMessage<SaveException>([&] { system.SerializeBattleState(nullptr); }),
              "Cannot save the battle state without its hand-over record.");
    auto tracking = Tracking();
    // Essence and beast are both broken before the first call, so the message about the beast
    // proves that it is checked first.
    tracking->essence->address(String("Bad/Fury"));
    tracking->beast = Asset<BeastIdentity>("Nameless", "");
    EXPECT_EQ(ThrownMessage<SaveException>([&] { system.SerializeBattleState(tracking); }),
              "Beast identity Nameless (DM.BeastIdentity) in the battle state has no address.");
    // With the beast repaired, the essence fault that was there all along comes to light.
    tracking->beast = drake;
    EXPECT_EQ(ThrownMessage<SaveException>([&] { system.SerializeBattleState(tracking); }),
              "Essence Fury (DM.EssenceData) in the battle state has the address 'Bad/Fury', which does not begin "
              "with 'Essences/'.");
    // The essence is cleared so that its bad address cannot be what fails, which leaves the absent
    // statistics as the one fault.
    tracking->essence = nullptr;
    tracking->beastStats = nullptr;
    // The returned text is ignored because the type is what matters here. ThrownMessage itself
    // fails the test if nothing or another exception is thrown.
    ThrownMessage<Engine::NullReferenceException>([&] { system.SerializeBattleState(tracking); });
}

} // namespace
} // namespace StateTests
