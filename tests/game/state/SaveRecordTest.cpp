// The save record tree on disk: member names, order and defaults of a fresh
// save, round trips through the studio save store (64-bit dates, nulls kept
// apart from empty strings), files without the newer members, and the
// authored new-game save.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/json/JsonSerialization.h"
#include "game/state/DMSave.h"
#include "game/state/DMSaveAsset.h"
#include "kelmo/save/KeSaveSystem.h"
#include "StateTestSupport.h"
#include "support/ContentDir.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::JsonSerialization;
using Engine::String;
using Kelmo::SaveSystem::KeSaveSystem;

// Used in both directions: one test expects a default save to write exactly this text, another
// parses it and expects the same text back. The comparison is by character, so adding, renaming or
// reordering a member, or changing a default, means editing this literal too. Lists start as []
// and nested records are written out in full, while battleState, selectedExpedition and the
// strings start as null.
const char* const FreshSaveJson =
    "{\"state\":{\"scene\":0,\"battleState\":null},"
    "\"avatar\":{\"renownLevel\":0,\"renownExp\":0,\"selectedCompanions\":[],\"selectedWeaponType\":0,"
    "\"equippedWeapons\":[],\"equippedArmor\":null,\"equippedSnails\":[],\"upgradedEquipment\":[]},"
    "\"world\":{\"selectedExpedition\":null,\"expeditions\":[]},"
    "\"progression\":{\"companionSlots\":0,\"unlockedCompanions\":[],\"unlockedBiomes\":[],\"unlockedWeaponTypes\":[],"
    "\"completedQuests\":[],\"companionVisibility\":[],\"unlockedRecycling\":false,\"unlockedUpgrading\":false,"
    "\"unlockedConditions\":false,\"unlockedArcane\":false,\"homeHearthLevel\":0,\"homeCellarLevel\":0,"
    "\"homeKitchenLevel\":0,\"homeWorkshopLevel\":0},"
    "\"inventory\":{\"weapons\":[],\"armor\":[],\"snails\":[]},"
    "\"materials\":{\"dust\":0,\"sparks\":[]},"
    "\"metadata\":{\"saveId\":null,\"lineageId\":null,\"overwriteId\":null,\"saveCount\":0,\"date\":0,\"name\":null}}";

// A save with every kind of member set away from its default.
std::shared_ptr<DMSave> FilledSave() {
    // The nested records such as state, avatar and metadata are written through without being
    // created, so a default DMSave must already own them. Only battleState and selectedExpedition
    // start as null and need a record assigned.
    auto save = std::make_shared<DMSave>();
    save->state->scene = SceneID::Battle;
    auto battle = std::make_shared<DMSaveBattleState>();
    battle->beast->species = "Emberdrake";
    battle->beast->level = 3;
    battle->beast->strength = 12;
    battle->beast->defense = 4;
    battle->beast->aggro = 6;
    // Only the strength pair is set. The weakness pair keeps its defaults, so the round trip can
    // also show that an untouched condition comes back as None.
    battle->beast->strengthModifier = BeastModifier::Type::Strength;
    battle->beast->strengthCondition = BeastConditionType::Scar;
    battle->didPlayerStartFight = true;
    // Empty on purpose: the default is null, and the round trip test checks that the two are not
    // merged.
    battle->essence = "";
    battle->consumables = {"Bomb", "Tonic"};
    auto stat = std::make_shared<DMSaveScoringStat>();
    stat->id = 2;
    stat->stat = "TurnsPlayed";
    stat->amount = 9;
    battle->stats = {stat};
    save->state->battleState = battle;

    save->avatar->renownLevel = 4;
    save->avatar->selectedWeaponType = WeaponType::Spellbook;
    auto weapon = std::make_shared<DMSaveEquippedWeapon>();
    weapon->weapon = "Equipment/Spellbook/ApprenticeTome";
    weapon->index = 2;
    save->avatar->equippedWeapons = {weapon};
    save->avatar->equippedArmor = "HideArmor";

    auto expedition = std::make_shared<DMSaveExpedition>();
    expedition->quest = "FirstHunt";
    expedition->biome = "Forest";
    expedition->beast->species = "Emberdrake";
    expedition->beast->level = 1;
    // 0.1f has no exact binary form, unlike 0.25f and 0.5f, so this color also exercises how
    // precisely floats are written and read.
    expedition->pinColor = Engine::Color(0.1f, 0.25f, 0.5f, 1.0f);
    expedition->locationName = "Split Oak";
    expedition->cluesFound = 2;
    save->world->selectedExpedition = expedition;
    // The selected expedition and the first list entry are the same object here, and the second
    // entry is a default record. The round trip test relies on this sharing to show that loading
    // yields two separate records.
    save->world->expeditions = {expedition, std::make_shared<DMSaveExpedition>()};

    auto biome = std::make_shared<DMSaveBiomeStatus>();
    biome->biome = "Forest";
    biome->hasBeatenBoss = true;
    save->progression->unlockedBiomes = {biome};
    save->progression->unlockedWeaponTypes = {WeaponType::Bow, WeaponType::Sword};
    save->progression->homeCellarLevel = 3;
    save->inventory->snails = {"MossSnail"};
    auto sparks = std::make_shared<DMSaveSparks>();
    sparks->type = "Ember";
    sparks->sparks = 2;
    sparks->motes = 7;
    save->materials->sparks = {sparks};
    // The store test looks up the file and loads the save by this id, so the literal there must
    // change together with this one.
    save->metadata->saveId = "chain-1";
    save->metadata->saveCount = 3;
    // It is also beyond 2^53, where a double can no longer hold every integer. Doubles of this
    // size are 128 apart, so a detour through one would turn the ending 123 into 128.
    save->metadata->date = 638400000000000123;  // needs more than 32 bits
    save->metadata->name = "";
    return save;
}

class SaveRecordTest : public StateTest {};

TEST_F(SaveRecordTest, AFreshSaveWritesEveryMemberInOrderWithItsDefaultAndTheMetadataLast) {
    EXPECT_EQ(JsonSerialization::ToJson(DMSave(), false).str(), FreshSaveJson);
}

TEST_F(SaveRecordTest, FreshNestedRecordsHaveTheirSentinels) {
    DMSaveExpedition expedition;
    // Here -1 marks a number not yet set, and 99 is the stored value of the None condition.
    // cluesFound is the exception among the counts and starts at 0, the same value that files
    // without the member read as.
    EXPECT_EQ(JsonSerialization::ToJson(expedition, false).str(),
              "{\"quest\":null,\"biome\":null,\"beast\":{\"species\":null,\"level\":-1,\"strength\":-1,\"defense\":-1,"
              "\"aggro\":-1,\"strengthModifier\":0,\"strengthCondition\":99,\"weaknessModifier\":0,"
              "\"weaknessCondition\":99},\"renownReward\":-1,\"pinIndex\":-1,\"pinColor\":{\"r\":1,\"g\":1,\"b\":1,\"a\":1},"
              "\"locationName\":null,\"description\":null,\"displayName\":null,\"cluesFound\":0}");
    EXPECT_EQ(JsonSerialization::ToJson(DMSaveBattleState(), false).str(),
              "{\"beast\":{\"species\":null,\"level\":-1,\"strength\":-1,\"defense\":-1,\"aggro\":-1,"
              "\"strengthModifier\":0,\"strengthCondition\":99,\"weaknessModifier\":0,\"weaknessCondition\":99},"
              "\"didPlayerStartFight\":false,\"essence\":null,\"consumables\":[],\"stats\":[]}");
}

TEST_F(SaveRecordTest, AFreshSaveReadsBackMemberForMember) {
    auto back = JsonSerialization::FromJson<DMSave>(String(FreshSaveJson));
    // Stops the test before the checks below dereference any of these records.
    ASSERT_TRUE(back && back->state && back->avatar && back->world && back->progression && back->inventory &&
                back->materials && back->metadata);
    // A null record in the text has to stay null and not become a default record, since null is
    // how a save says there is no battle.
    EXPECT_EQ(back->state->battleState, nullptr);
    EXPECT_EQ(back->world->selectedExpedition, nullptr);
    EXPECT_TRUE(back->avatar->equippedArmor.IsNull());
    EXPECT_TRUE(back->metadata->saveId.IsNull());
    EXPECT_TRUE(back->metadata->name.IsNull());
    // Writing the result again covers all the members not checked one by one above.
    EXPECT_EQ(JsonSerialization::ToJson(*back, false).str(), FreshSaveJson);
}

TEST_F(SaveRecordTest, AFilledSaveSurvivesTheSaveStore) {
    auto save = FilledSave();
    Engine::Task<> writing = KeSaveSystem::PersistSaveLocally(save);
    // No step is run between the call and this check, so the store has to finish its work before
    // the call returns. The read below is held to the same rule.
    ASSERT_TRUE(writing.IsCompletedSuccessfully());
    ASSERT_TRUE(SaveFileExists("chain-1"));

    auto reading = KeSaveSystem::GetLocalSave<DMSave>(String("chain-1"));
    ASSERT_TRUE(reading.IsCompletedSuccessfully());
    std::shared_ptr<DMSave> back = reading.Result();
    ASSERT_TRUE(back);
    // Equal text covers the whole tree, but a value lost in writing would be missing from both
    // sides alike. The checks that follow therefore look at the loaded values themselves.
    EXPECT_EQ(JsonSerialization::ToJson(*back).str(), JsonSerialization::ToJson(*save).str());
    EXPECT_EQ(back->metadata->date, 638400000000000123);
    EXPECT_FALSE(back->metadata->name.IsNull()) << "an empty name stays empty, not null";
    ASSERT_TRUE(back->state->battleState);
    EXPECT_FALSE(back->state->battleState->essence.IsNull());
    EXPECT_EQ(back->state->battleState->beast->strengthCondition, BeastConditionType::Scar);
    EXPECT_EQ(back->state->battleState->beast->weaknessCondition, BeastConditionType::None);
    ASSERT_EQ(back->world->expeditions.size(), 2u);
    // Compares pointers, not contents. The JSON holds a full copy at each place, so after loading,
    // a change to the selected expedition does not reach its entry in the list.
    EXPECT_NE(back->world->expeditions[0], back->world->selectedExpedition) << "each member is its own record";
    EXPECT_EQ(back->world->selectedExpedition->cluesFound, 2);
    EXPECT_TRUE(back->world->selectedExpedition->pinColor.Equals(Engine::Color(0.1f, 0.25f, 0.5f, 1.0f)));
    EXPECT_EQ(back->progression->unlockedWeaponTypes, (std::vector<WeaponType>{WeaponType::Bow, WeaponType::Sword}));
}

TEST_F(SaveRecordTest, AnExpeditionWrittenBeforeCluesWereStoredReadsAsNoClueFound) {
    // The text lacks cluesFound, and its beast gives only species and level, so defaults have to
    // fill gaps at the top level and inside a nested record.
    auto expedition = JsonSerialization::FromJson<DMSaveExpedition>(
        String("{\"quest\":null,\"biome\":\"Forest\",\"beast\":{\"species\":\"Emberdrake\",\"level\":2},"
               "\"renownReward\":40,\"pinIndex\":1,\"pinColor\":{\"r\":1,\"g\":0,\"b\":0,\"a\":1},"
               "\"locationName\":\"Fern Gully\",\"description\":\"d\",\"displayName\":\"n\"}"));
    ASSERT_TRUE(expedition);
    EXPECT_EQ(expedition->cluesFound, 0);
    // The default is -1, so 40 shows that members present in the file do replace their defaults.
    EXPECT_EQ(expedition->renownReward, 40);
    EXPECT_EQ(expedition->beast->strength, -1) << "members a file leaves out keep their defaults";
    EXPECT_EQ(expedition->beast->weaknessCondition, BeastConditionType::None);
}

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

class NewGameContentTest : public StateTest {
protected:
    // The asset database is reached through static calls and outlives the fixture, so it is
    // cleared before and after each test. The content root is set last, once the clearing and the
    // base setup are done.
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        StateTest::SetUp();
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
    }
    void TearDown() override {
        StateTest::TearDown();
        Engine::AssetDatabase::Clear();
    }
};

TEST_F(NewGameContentTest, TheAuthoredNewGameNamesOnlyAssetsTheContentHas) {
    auto handle = Engine::Addressables::LoadAssetAsync<DMSaveAsset>(String(DMSaveAsset::NewGameAddress));
    // The load is asynchronous; the status and result are read only after this step.
    Step();
    ASSERT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded);
    std::shared_ptr<DMSave> save = handle.Result()->save;
    ASSERT_TRUE(save);
    EXPECT_EQ(save->state->scene, SceneID::HomeBase);
    EXPECT_EQ(save->state->battleState, nullptr);
    EXPECT_TRUE(save->metadata->saveId.IsNull()) << "an authored save has no file of its own";
    EXPECT_EQ(save->metadata->name, String(SaveSystem::DefaultAutosaveName));

    // Every stored address, with its prefix put back, is an asset of the content.
    auto expectAsset = [](std::string_view prefix, const String& stored) {
        // Armor and biomes are stored without their prefix, while weapons are stored as full
        // addresses and pass an empty one. In the filled save above,
        // "Equipment/Spellbook/ApprenticeTome" is of the full kind and "HideArmor" of the short
        // kind.
        const String address = String(prefix) + stored;
        // A failed EXPECT lets the loops go on, so one run reports every missing address by name.
        EXPECT_NE(Engine::AssetDatabase::FindEntry(address), nullptr) << address;
    };
    for (const auto& weapon : save->avatar->equippedWeapons) expectAsset("", weapon->weapon);
    for (const String& weapon : save->inventory->weapons) expectAsset("", weapon);
    // Looked up with no null check, so the authored save is expected to have armor equipped.
    expectAsset(SaveSystem::ArmorSetPrefix, save->avatar->equippedArmor);
    for (const String& armor : save->inventory->armor) expectAsset(SaveSystem::ArmorSetPrefix, armor);
    for (const auto& biome : save->progression->unlockedBiomes) expectAsset(SaveSystem::BiomePrefix, biome->biome);
    // The loops above accept empty lists, whereas this list must have at least one entry.
    EXPECT_FALSE(save->progression->unlockedWeaponTypes.empty());
}

} // namespace
} // namespace StateTests
