// Loading a save into the global game state: a written state reads back as it
// was written; every load is started before any is awaited and the results
// are applied in a fixed order whatever order they arrive in; the hand-over of
// each saved scene; the fight rebuilt from its battle state; failures (a
// battle save without its state, an asset that cannot be loaded, a broken
// record tree) and what each leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/json/JsonSerialization.h"
#include "game/core/AssetLoadException.h"
#include "game/core/AssetManager.h"
#include "game/core/SceneData.h"
#include "game/data/BowWeapon.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/ScoringStatData.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/state/GlobalGameData.h"
#include "game/state/LoadException.h"
#include "game/state/SaveSystem.h"
#include "LoadTestSupport.h"
#include "StateTestSupport.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::JsonSerialization;
using Engine::Ref;
using Engine::String;
using Engine::Task;
using LoadResult = SaveSystem::LoadResult;

// Holds one or more assets of each kind a save can name. Saves name most of them by the last part
// of the address, such as "Owl" for Companions/Owl, but weapons and upgraded equipment by the full
// address. The tests build a save, run it through SaveSystem and compare the global game state
// with these members.
class SaveLoaderTest : public StateTest {
protected:
    void SetUp() override {
        // The static database is cleared on both sides of each test, so assets and load counts
        // start afresh.
        Engine::AssetDatabase::Clear();
        StateTest::SetUp();
        catalogue.Reset();
        owl = catalogue.Add<CompanionData>("Owl", "Companions/Owl");
        hound = catalogue.Add<CompanionData>("Hound", "Companions/Hound");
        crow = catalogue.Add<CompanionData>("Crow", "Companions/Crow");
        forest = catalogue.Add<BiomeData>("Forest", "Biomes/Forest");
        marsh = catalogue.Add<BiomeData>("Marsh", "Biomes/Marsh");
        dunes = catalogue.Add<BiomeData>("Dunes", "Biomes/Dunes");
        drake = catalogue.Add<BeastIdentity>("Drake", "Beasts/Drake");
        wyrm = catalogue.Add<BeastIdentity>("Wyrm", "Beasts/Wyrm");
        hide = catalogue.Add<ArmorSetData>("Hide", "Equipment/Armor/Hide");
        // Two slots let the round-trip test wear moss and fern together.
        hide->snailSlots = 2;
        scale = catalogue.Add<ArmorSetData>("Scale", "Equipment/Armor/Scale");
        plate = catalogue.Add<ArmorSetData>("Plate", "Equipment/Armor/Plate");
        moss = catalogue.Add<SnailCharmData>("Moss", "Equipment/Snails/Moss");
        fern = catalogue.Add<SnailCharmData>("Fern", "Equipment/Snails/Fern");
        ember = catalogue.Add<SparkData>("Ember", "Sparks/Ember");
        bloom = catalogue.Add<SparkData>("Bloom", "Sparks/Bloom");
        // With 5 motes to a spark, the 7 motes added in the round-trip test become 1 spark and 2
        // motes.
        bloom->motesPerSpark = 5;
        hunt = catalogue.Add<QuestData>("Hunt", "Quests/Hunt", {String(QuestManager::QuestLabel)});
        // An expedition that only points at this quest takes its biome from it: the round-trip
        // test sets no biome on such an expedition and still expects marsh.
        hunt->biome = marsh;
        hunt->beastIdentity = drake;
        hunt->beastLevel = 4;
        hunt->displayName = "The Hunt";
        hunt->description = "Hunt it down.";
        // Its rewards must never be granted again by a load.
        slotQuest = catalogue.Add<QuestData>("Slot", "Quests/Slot", {String(QuestManager::QuestLabel)});
        slotQuest->addCraftingSlot = true;
        slotQuest->unlockCompanion = crow;
        slotQuest->unlockUpgrading = true;
        sword = catalogue.Add<SwordShieldKit>("Sword", "Equipment/Sword/Sword");
        bow = catalogue.Add<BowKit>("Bow", "Equipment/Bow/Bow");
        page = catalogue.Add<SpellbookComponent>("Page", "Equipment/Spellbook/Page");
        glow = catalogue.Add<EssenceData>("Glow", "Essences/Glow");
        potion = catalogue.Add<ConsumableData>("Potion", "Consumables/Potion");
        turns = catalogue.Add<ScoringStatData>("Turns", "Scoring/Turns");
        g = GlobalGameData::I();
        system = SaveSystem::I();
    }
    void TearDown() override {
        StateTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // Starts the load and runs frames until it has ended.
    Task<LoadResult> LoadToEnd(const std::shared_ptr<DMSave>& save) {
        // Success is not checked here, because the failure tests use this helper too and read the
        // fault from the returned task. The expectation after the wait reports a load that has not
        // ended within the limit given to StepUntil.
        Task<LoadResult> task = system->Load(save);
        StepUntil([&] { return task.IsCompleted(); }, 30);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    // Unwraps a load that should have succeeded. If it did not, the exception is described in the
    // test output and a result with no scene and a null hand-over is returned, so Result is never
    // read from a faulted or unfinished task. Callers that use the hand-over assert that it is set
    // first.
    static LoadResult Done(const Task<LoadResult>& task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully())
            << (task.IsFaulted() ? Engine::DescribeException(task.Exception()).str() : "not finished");
        return task.IsCompletedSuccessfully() ? task.Result() : LoadResult(SceneID::None, nullptr);
    }

    static std::shared_ptr<DMSaveExpedition> ExpeditionRecord(const char* quest, const char* biome, const char* beast,
                                                              int32_t level) {
        auto record = std::make_shared<DMSaveExpedition>();
        // A null quest leaves a null String, not an empty one; that is how an expedition without a
        // quest is recorded here.
        record->quest = quest ? String(quest) : String();
        record->biome = biome;
        record->beast->species = beast;
        record->beast->level = level;
        return record;
    }

    // A save that names an asset in every list the loader reads, each a different one.
    std::shared_ptr<DMSave> SaveNamingEveryKind() {
        // The lists hold a single entry each, except for the upgraded equipment. Tests that append
        // a bad entry therefore expect it to be reported as entry 1, and those that spoil the
        // existing one as entry 0.
        auto save = std::make_shared<DMSave>();
        save->state->scene = SceneID::HomeBase;
        save->avatar->selectedCompanions = {"Owl"};
        save->progression->unlockedCompanions = {"Hound"};
        auto forestStatus = std::make_shared<DMSaveBiomeStatus>();
        forestStatus->biome = "Forest";
        save->progression->unlockedBiomes = {forestStatus};
        save->avatar->equippedArmor = "Hide";
        auto equipped = std::make_shared<DMSaveEquippedWeapon>();
        equipped->weapon = "Equipment/Sword/Sword";
        save->avatar->equippedWeapons = {equipped};
        save->avatar->equippedSnails = {"Moss"};
        save->inventory->weapons = {"Equipment/Bow/Bow"};
        save->inventory->armor = {"Scale"};
        save->inventory->snails = {"Fern"};
        auto sparks = std::make_shared<DMSaveSparks>();
        sparks->type = "Ember";
        save->materials->sparks = {sparks};
        // Neither piece is worn or owned elsewhere in this save, so their loads can only come from
        // this list. One is armour and one a weapon, since both kinds share the list.
        save->avatar->upgradedEquipment = {"Equipment/Armor/Plate", "Equipment/Spellbook/Page"};
        save->world->expeditions = {ExpeditionRecord("Hunt", "Marsh", "Drake", 4)};
        // It has no quest, and its biome and beast differ from those on offer, so a test can tell
        // by dunes that this record was read and not the other one.
        save->world->selectedExpedition = ExpeditionRecord(nullptr, "Dunes", "Wyrm", 2);
        save->progression->completedQuests = {"Slot"};
        auto visibility = std::make_shared<DMSaveCompanionVisibility>();
        visibility->companion = "Crow";
        save->progression->companionVisibility = {visibility};
        return save;
    }

    // Kept as a member so that tests can register further assets, as the crafting slot test does.
    CodeCatalogue catalogue;
    Ref<GlobalGameData> g;
    Ref<SaveSystem> system;
    Ref<CompanionData> owl, hound, crow;
    Ref<BiomeData> forest, marsh, dunes;
    Ref<BeastIdentity> drake, wyrm;
    Ref<ArmorSetData> hide, scale, plate;
    Ref<SnailCharmData> moss, fern;
    Ref<SparkData> ember, bloom;
    Ref<QuestData> hunt, slotQuest;
    Ref<Weapon> sword, bow, page;
    Ref<EssenceData> glow;
    Ref<ConsumableData> potion;
    Ref<ScoringStatData> turns;
};

TEST_F(SaveLoaderTest, AWrittenGameStateReadsBackAsItWasWritten) {
    // Starting from a new avatar and quest manager, the written save holds what is set below and
    // nothing left over in the global state.
    g->avatarData(std::make_shared<AvatarData>());
    g->questManager(std::make_shared<QuestManager>());
    std::shared_ptr<AvatarData> a = g->avatarData();
    std::shared_ptr<AvatarEquipmentData> e = a->equipmentData;
    a->renownLevel = 7;
    a->renownExp = 120;
    a->selectedCompanions.Add(hound);
    a->selectedCompanions.Add(owl);
    a->unlockedCompanions.Add(owl);
    a->companionSlots = 2;
    a->SetCompanionVisibility(hound, false);
    a->SetCompanionVisibility(owl, true);
    // Forest is both open and beaten: stored twice, it comes back in both lists.
    a->unlockedBiomes.Add(marsh);
    a->unlockedBiomes.Add(forest);
    a->beatenBiomes.Add(forest);
    e->unlockedWeaponTypes.Add(WeaponType::Bow);
    e->unlockedWeaponTypes.Add(WeaponType::Sword);
    e->selectedWeapon(WeaponType::Bow);
    e->EquipWeapon(bow, 0);
    e->EquipWeapon(sword, 0);
    // The armour set goes on before the charms, because putting one on empties the charms worn so
    // far.
    e->EquipArmor(hide);
    e->EquipSnail(moss);
    e->EquipSnail(fern);
    e->AddToWeaponInventory(bow);
    e->AddToWeaponInventory(sword);
    e->AddToWeaponInventory(page);  // of a locked type: owned, never equipped
    e->AddToArmorInventory(scale);
    e->AddToArmorInventory(hide);
    e->AddToSnailInventory(moss);
    e->AddToSnailInventory(fern);
    e->SetEquipmentUpgraded(hide);
    e->SetEquipmentUpgraded(bow);
    a->dust = 55;
    // More motes than one spark needs are added on purpose: 7 at a rate of 5 must read back as 1
    // spark and 2 motes.
    a->sparkData->ModifyMoteCount(bloom, 7);
    a->sparkData->ModifySparkCount(ember, 2);
    a->unlockedRecycling = true;
    a->unlockedArcane = true;
    a->roomLevels[HomeBaseRoom::Hearth] = 2;
    a->roomLevels[HomeBaseRoom::Kitchen] = 3;
    a->roomLevels[HomeBaseRoom::Workshop] = 4;
    a->roomLevels[HomeBaseRoom::Cellar] = 5;
    // The quest is put straight into the list of completed quests, without granting its rewards.
    // The avatar therefore has no upgrading and no crow, and either one showing up after the load
    // would have come from the load itself.
    g->questManager()->completedQuests.Add(slotQuest);
    auto free = std::make_shared<ExpeditionData>();
    free->biome(dunes);
    free->beast(std::make_shared<BeastData>(wyrm, 2));
    free->renownReward = 30;
    free->pinIndex = 5;
    // These components are exact in binary floating point, so rounding cannot upset the comparison
    // of the two texts.
    free->pinColor = Engine::Color(0.5f, 0.25f, 0.0f, 1.0f);
    free->locationName = "Split Oak";
    free->displayName("A free hunt");
    free->description("Free.");
    free->cluesFound = 2;
    auto quested = std::make_shared<ExpeditionData>();
    // Biome and beast are left out here; unlike the free expedition, this one gets its biome
    // through the quest.
    quested->quest = hunt;
    quested->pinIndex = 1;
    a->expeditions.Add(free);
    a->expeditions.Add(quested);
    // The selected expedition is the very object that stands in the list. The save records it
    // separately, so after the load the two are distinct objects with equal contents.
    g->selectedExpedition(free);

    auto written = std::make_shared<DMSave>();
    system->WriteGlobalGameDataToSave(written);
    // The scene is set by hand on this save and on the rewritten one: it decides what is handed
    // over, and the two texts could not agree if only one of them had it.
    written->state->scene = SceneID::HomeBase;
    // The text is taken before the load, so it cannot change with the save. Comparing whole texts
    // covers each field that is serialised, without a list that would have to grow with the
    // format.
    const String text = JsonSerialization::ToJson(*written);

    LoadResult loaded = Done(LoadToEnd(written));
    EXPECT_EQ(loaded.first, SceneID::HomeBase);
    ASSERT_TRUE(loaded.second);
    EXPECT_EQ(loaded.second->Count(), 0) << "the home base gets nothing handed over";
    EXPECT_EQ(SaveSystem::lastSave, written);

    std::shared_ptr<AvatarData> b = g->avatarData();
    // Were this still the old avatar, writing it again would give the same text even if the load
    // had applied nothing.
    ASSERT_NE(b, a) << "the load starts from a new avatar";
    auto rewritten = std::make_shared<DMSave>();
    system->WriteGlobalGameDataToSave(rewritten);
    rewritten->state->scene = SceneID::HomeBase;
    // Order counts too: lists such as the selected companions, hound before owl, must come back in
    // the order in which they were written.
    EXPECT_EQ(JsonSerialization::ToJson(*rewritten), text);

    // What the save cannot show.
    EXPECT_EQ(b->beatenBiomes.Count(), 1);
    EXPECT_EQ(b->beatenBiomes[0], forest);
    EXPECT_TRUE(b->equipmentData->IsEquipmentUpgraded(hide));
    EXPECT_TRUE(b->equipmentData->IsEquipmentUpgraded(bow));
    EXPECT_EQ(b->sparkData->GetSparkCount(bloom), 1);
    EXPECT_EQ(b->sparkData->GetMoteCount(bloom), 2);
    // The number is worked out from the completed quests: 1 to begin with, and 1 more for
    // slotQuest.
    EXPECT_EQ(b->craftingSlots, 2) << "one slot from the completed quest that grants one";
    EXPECT_FALSE(b->unlockedUpgrading) << "a completed quest's rewards are not granted again";
    EXPECT_FALSE(b->unlockedCompanions.Contains(crow));
    ASSERT_EQ(b->expeditions.Count(), 2);
    const std::shared_ptr<ExpeditionData> selected = g->selectedExpedition();
    ASSERT_TRUE(selected);
    EXPECT_NE(selected, b->expeditions[0]) << "the selected expedition comes back as an object of its own";
    EXPECT_EQ(selected->cluesFound, 2);
    EXPECT_EQ(selected->biome(), dunes);
    EXPECT_EQ(b->expeditions[1]->quest, hunt);
    EXPECT_EQ(b->expeditions[1]->biome(), marsh);
}

TEST_F(SaveLoaderTest, EveryLoadIsStartedBeforeAnyIsAwaited) {
    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    // Load is called directly, not through LoadToEnd, so that no frame runs between the call and
    // the checks below.
    Task<LoadResult> task = system->Load(save);
    EXPECT_FALSE(task.IsCompleted());
    const char* keys[] = {"Companions/Owl",        "Companions/Hound",      "Biomes/Forest",
                          "Equipment/Armor/Hide",  "Equipment/Sword/Sword", "Equipment/Snails/Moss",
                          "Equipment/Bow/Bow",     "Equipment/Armor/Scale", "Equipment/Snails/Fern",
                          "Sparks/Ember",          "Equipment/Armor/Plate", "Equipment/Spellbook/Page",
                          "Quests/Hunt",           "Biomes/Marsh",          "Beasts/Drake",
                          "Biomes/Dunes",          "Beasts/Wyrm",           "Quests/Slot",
                          "Companions/Crow"};
    // Being in the manager's table shows that an asset was requested, and a load count of 0 that
    // it has not been loaded yet. A loader that awaited each asset before asking for the next
    // would have only the first key in the table at this point.
    for (const char* key : keys) {
        EXPECT_TRUE(AssetManager::I()->assets.ContainsKey(String(key))) << key << " was not requested at once";
        EXPECT_EQ(Engine::AssetDatabase::LoadCount(String(key)), 0) << key;
    }
    StepUntil([&] { return task.IsCompleted(); }, 30);
    LoadResult loaded = Done(task);
    EXPECT_EQ(loaded.first, SceneID::HomeBase);
    std::shared_ptr<AvatarData> a = g->avatarData();
    EXPECT_EQ(a->selectedCompanions[0], owl);
    EXPECT_TRUE(a->equipmentData->IsEquipmentUpgraded(plate));
    EXPECT_TRUE(a->equipmentData->IsEquipmentUpgraded(page)) << "an upgraded weapon is loaded by its full address";
    EXPECT_EQ(g->selectedExpedition()->biome(), dunes);
    // The single entry comes from the crow's visibility, whose companion is named nowhere else in
    // the save.
    EXPECT_EQ(a->companionVisibility.Count(), 1);
}

TEST_F(SaveLoaderTest, ResultsAreAppliedInTheirOrderWhateverOrderTheyArriveIn) {
    // The snail charm and the selected expedition's assets are loaded before
    // the load begins, so they arrive first; equipping the armour set, which
    // comes later, must still come before the charms (it empties them).
    Task<Ref<SnailCharmData>> early = AssetManager::I()->Load<SnailCharmData>(String("Equipment/Snails/Moss"), AssetGroup::Global);
    Step(2);
    // Without this the charm might arrive together with the armour set, and the test would no
    // longer show that arrival order is irrelevant.
    ASSERT_TRUE(early.IsCompletedSuccessfully());

    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    LoadResult loaded = Done(LoadToEnd(save));
    EXPECT_EQ(loaded.first, SceneID::HomeBase);
    std::shared_ptr<AvatarEquipmentData> e = g->avatarData()->equipmentData;
    EXPECT_EQ(e->equippedArmorSet(), hide);
    // A count of 0 here would mean that the charm was put on as soon as it arrived and was then
    // emptied out by the armour set.
    ASSERT_EQ(e->equippedSnails().Count(), 1);
    EXPECT_EQ(e->equippedSnails()[0], moss);
}

TEST_F(SaveLoaderTest, EachSavedSceneHandsOverItsOwnObjects) {
    struct Case {
        SceneID scene;
        int count;
        const char* what;
    };
    // The battle scene is left out because it needs a battle state, which this save has not; it
    // has tests of its own below.
    for (const Case& c : {Case{SceneID::HomeBase, 0, "home base"}, Case{SceneID::RegionMap, 1, "region map"},
                          Case{SceneID::Scoring, 0, "results"}, Case{SceneID::None, 0, "no scene"}}) {
        // A new save is built and loaded for each scene into the same global state, so a hand-over
        // from the previous round would show up as a wrong count.
        std::shared_ptr<DMSave> save = SaveNamingEveryKind();
        save->state->scene = c.scene;
        LoadResult loaded = Done(LoadToEnd(save));
        EXPECT_EQ(loaded.first, c.scene) << c.what;
        ASSERT_TRUE(loaded.second) << c.what;
        EXPECT_EQ(loaded.second->Count(), c.count) << c.what;
        if (c.scene == SceneID::RegionMap) {
            // The hand-over is looked up by type, here the shared pointer itself and not the
            // expedition it points to.
            std::shared_ptr<ExpeditionData> handed = loaded.second->GetData<std::shared_ptr<ExpeditionData>>();
            ASSERT_TRUE(handed);
            // It must be the same object, not an equal copy, or changes made on the region map
            // would not reach the selected expedition.
            EXPECT_EQ(handed, g->selectedExpedition()) << "the region map gets the selected expedition just loaded";
            EXPECT_EQ(handed->biome(), dunes);
        }
    }
}

TEST_F(SaveLoaderTest, ABattleSaveRebuildsTheFightsHandOver) {
    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    save->state->scene = SceneID::Battle;
    // Level, strength, defense and aggro get four different numbers, so two of them being swapped
    // on the way would be noticed.
    auto battle = std::make_shared<DMSaveBattleState>();
    battle->beast->species = "Drake";
    battle->beast->level = 5;
    battle->beast->strength = 7;
    battle->beast->defense = 3;
    battle->beast->aggro = 4;
    battle->beast->strengthModifier = BeastModifier::Type::Strength;
    battle->beast->strengthCondition = BeastConditionType::Stun;
    battle->beast->weaknessModifier = BeastModifier::Type::None;
    battle->beast->weaknessCondition = BeastConditionType::Slow;  // no modifier on this side, whatever its condition
    battle->didPlayerStartFight = true;
    battle->essence = "Glow";
    // The same consumable twice must come back as two entries; collecting them by asset would
    // leave one.
    battle->consumables = {"Potion", "Potion"};
    // Two statistics sharing one data asset keep their own keys and amounts.
    for (auto [id, amount] : {std::pair{3, 12}, std::pair{5, 2}}) {
        auto stat = std::make_shared<DMSaveScoringStat>();
        stat->id = id;
        stat->stat = "Turns";
        stat->amount = amount;
        battle->stats.push_back(stat);
    }
    save->state->battleState = battle;

    LoadResult loaded = Done(LoadToEnd(save));
    EXPECT_EQ(loaded.first, SceneID::Battle);
    ASSERT_TRUE(loaded.second);
    ASSERT_EQ(loaded.second->Count(), 1);
    std::shared_ptr<TrackingData> tracking = loaded.second->GetData<std::shared_ptr<TrackingData>>();
    ASSERT_TRUE(tracking);
    // The beast's identity asset and its numbers are handed over apart: this is the loaded asset,
    // and the level and other values of the save are in beastStats.
    EXPECT_EQ(tracking->beast, drake);
    ASSERT_TRUE(tracking->beastStats);
    EXPECT_EQ(static_cast<int32_t>(*tracking->beastStats->level()), 5);
    EXPECT_EQ(static_cast<int32_t>(*tracking->beastStats->strength()), 7);
    EXPECT_EQ(static_cast<int32_t>(*tracking->beastStats->defense()), 3);
    EXPECT_EQ(static_cast<int32_t>(*tracking->beastStats->aggro()), 4);
    ASSERT_TRUE(tracking->beastStats->strengthModifier());
    EXPECT_EQ(tracking->beastStats->strengthModifier()->type, BeastModifier::Type::Strength);
    EXPECT_EQ(tracking->beastStats->strengthModifier()->condition, BeastConditionType::Stun);
    // The weakness side has a condition but the modifier type None, and the type alone decides: no
    // modifier object is made for it.
    EXPECT_FALSE(tracking->beastStats->weaknessModifier());
    EXPECT_EQ(tracking->essence, glow);
    EXPECT_TRUE(tracking->didPlayerStartFight);
    ASSERT_EQ(tracking->consumables.size(), 2u) << "only the filled slots come back";
    EXPECT_EQ(tracking->consumables[1], potion);
    ASSERT_EQ(tracking->stats.size(), 2u);
    EXPECT_EQ(tracking->stats[0]->id, 3);
    EXPECT_EQ(tracking->stats[0]->value, 12);
    EXPECT_EQ(tracking->stats[1]->id, 5);
    EXPECT_EQ(tracking->stats[1]->value, 2);
    EXPECT_EQ(tracking->stats[1]->scoringStat, turns);

    // Without an essence none is loaded.
    battle->essence = String();
    battle->stats.clear();
    // The save still points to this battle record, so the two changes above take effect when the
    // same save is loaded again.
    loaded = Done(LoadToEnd(save));
    tracking = loaded.second->GetData<std::shared_ptr<TrackingData>>();
    ASSERT_TRUE(tracking);
    EXPECT_FALSE(tracking->essence);
    EXPECT_TRUE(tracking->stats.empty());
}

TEST_F(SaveLoaderTest, ABattleSaveWithoutItsStateFailsAfterTheGameStateWasRebuilt) {
    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    save->state->scene = SceneID::Battle;
    // A value to recognise: finding 9 in the global state after the failure shows that the new
    // avatar had already been filled from this save.
    save->avatar->renownLevel = 9;
    Task<LoadResult> task = LoadToEnd(save);
    // The missing battle state is noticed only when the hand-over is built, after all else has
    // been applied. A battle state that is present but names no beast is refused much earlier,
    // with the game state untouched.
    EXPECT_EQ(FaultMessage<LoadException>(task), "The save names the battle scene but holds no battle state.");
    EXPECT_EQ(g->avatarData()->renownLevel, 9);
    EXPECT_EQ(g->avatarData()->expeditions.Count(), 1) << "the whole game state was rebuilt first";
    EXPECT_EQ(g->selectedExpedition()->biome(), dunes);
    EXPECT_EQ(SaveSystem::lastSave, save);
}

TEST_F(SaveLoaderTest, AnAssetThatCannotBeLoadedStopsTheLoadWhereItIsApplied) {
    // The failure is set before the load starts, and all other assets of the save can still be
    // loaded. The load therefore stops at the sparks, and the checks below show how far it had
    // come.
    Engine::AssetDatabase::InjectFailure(String("Sparks/Ember"), String("gone"));
    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    Task<LoadResult> task = LoadToEnd(save);
    const std::string message = FaultMessage<AssetLoadException>(task);
    // The message has to give both the part of the save being applied and the address that failed.
    EXPECT_NE(message.find("the sparks"), std::string::npos) << message;
    EXPECT_NE(message.find("Sparks/Ember"), std::string::npos) << message;

    std::shared_ptr<AvatarData> a = g->avatarData();
    // Applied before the sparks: the upgraded equipment; after: the quests and expeditions.
    EXPECT_TRUE(a->equipmentData->IsEquipmentUpgraded(page));
    // The bow comes from the weapon inventory, which is applied before the sparks as well and is
    // not taken back when the load fails.
    EXPECT_EQ(a->equipmentData->GetWeaponInventory(WeaponType::Bow).ToVector().size(), 1u);
    // The save names one completed quest, one companion visibility and one offered expedition, so
    // each 0 here and below means that the load never got that far.
    EXPECT_EQ(g->questManager()->completedQuests.Count(), 0);
    EXPECT_EQ(a->companionVisibility.Count(), 0);
    EXPECT_EQ(a->expeditions.Count(), 0);
    EXPECT_EQ(SaveSystem::lastSave, save) << "the loaded save is the predecessor of the next autosave even so";
}

TEST_F(SaveLoaderTest, SparkEntriesAreNormalisedByMotesPerSpark) {
    struct Case {
        int32_t sparks, motes, rate, wantSparks, wantMotes;
    };
    // Whole sparks are taken out of the motes and a negative spark count starts from 0. So -3
    // sparks with 25 motes at 12 to a spark give 2 sparks and 1 mote, and 1 spark with 12 motes
    // gives 2 and 0: motes equal to the rate make a full spark. With 11 motes at a rate of 5 the
    // result is 2 sparks and 1 mote.
    for (const Case& c : {Case{-3, 25, 12, 2, 1}, Case{1, 12, 12, 2, 0}, Case{4, 0, 12, 4, 0}, Case{0, 11, 5, 2, 1}}) {
        // The rate belongs to the spark asset and not to the save, so it is changed on the shared
        // asset before each load.
        ember->motesPerSpark = c.rate;
        auto save = std::make_shared<DMSave>();
        auto entry = std::make_shared<DMSaveSparks>();
        entry->type = "Ember";
        entry->sparks = c.sparks;
        entry->motes = c.motes;
        save->materials->sparks = {entry};
        Done(LoadToEnd(save));
        std::shared_ptr<AvatarSparkData> sparks = g->avatarData()->sparkData;
        EXPECT_EQ(sparks->GetSparkCount(ember), c.wantSparks) << c.sparks << " sparks, " << c.motes << " motes";
        EXPECT_EQ(sparks->GetMoteCount(ember), c.wantMotes) << c.sparks << " sparks, " << c.motes << " motes";
    }
}

TEST_F(SaveLoaderTest, CraftingSlotsFollowTheCompletedQuestsThatGrantOneUpToThree) {
    std::vector<std::string> slotQuests;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        // Three quests that each grant a slot are registered beside the fixture's own, enough to
        // go beyond the limit.
        catalogue.Add<QuestData>(name.c_str(), "Quests/" + name)->addCraftingSlot = true;
        slotQuests.push_back(name);
    }
    struct Case {
        int granting;
        int32_t slots;
    };
    // The count is 1 plus the granting quests, held at 3: with three of them 1 + 3 = 4 becomes 3.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 3}}) {
        auto save = std::make_shared<DMSave>();
        // Hunt grants no slot and is in each save, so a loader that counted completed quests
        // without looking at them would give 2 slots in the first case instead of 1.
        save->progression->completedQuests = {"Hunt"};
        for (int i = 0; i < c.granting; ++i) save->progression->completedQuests.push_back(String(slotQuests[i]));
        Done(LoadToEnd(save));
        EXPECT_EQ(g->avatarData()->craftingSlots, c.slots) << c.granting << " granting quests";
        // The limit applies to the slots only; all completed quests are kept, Hunt included, so
        // three granting quests give 4.
        EXPECT_EQ(g->questManager()->completedQuests.Count(), c.granting + 1);
    }
}

TEST_F(SaveLoaderTest, ASelectedExpeditionWithoutABiomeLeavesTheCurrentOne) {
    // The pointer serves as a marker: finding the same object after a load shows that the
    // selection was not replaced, although the avatar was.
    auto current = std::make_shared<ExpeditionData>();
    g->selectedExpedition(current);
    // Covers an empty and a null biome. The cast is needed because a bare nullptr has a type of
    // its own, and the braced list would have no common element type.
    for (const char* biome : {"", static_cast<const char*>(nullptr)}) {
        std::shared_ptr<DMSave> save = SaveNamingEveryKind();
        // The beast stays in the record, so it is the biome alone that decides whether the
        // selected expedition is applied.
        save->world->selectedExpedition->biome = biome ? String(biome) : String();
        Done(LoadToEnd(save));
        EXPECT_EQ(g->selectedExpedition(), current);
    }
    std::shared_ptr<DMSave> none = SaveNamingEveryKind();
    // A missing record is treated like one without a biome: the load succeeds and does not count
    // the save as broken.
    none->world->selectedExpedition = nullptr;
    Done(LoadToEnd(none));
    EXPECT_EQ(g->selectedExpedition(), current);
}

TEST_F(SaveLoaderTest, ASaveWithoutArmourEquipsNoArmourAndNoCharm) {
    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    // Only the armour is removed. The save still lists moss as a worn charm, so the empty list
    // below is the loader's doing.
    save->avatar->equippedArmor = String();
    Done(LoadToEnd(save));
    std::shared_ptr<AvatarEquipmentData> e = g->avatarData()->equipmentData;
    EXPECT_FALSE(e->equippedArmorSet());
    EXPECT_EQ(e->equippedSnails().Count(), 0) << "charms are worn only under an armour set";
    // Hide is named nowhere else in this save, so an armour set that is not worn must not be
    // loaded at all.
    EXPECT_FALSE(Engine::AssetDatabase::IsLoaded(String("Equipment/Armor/Hide")));
}

TEST_F(SaveLoaderTest, ExpeditionsNamingOneQuestShareItsSingleLoad) {
    auto save = std::make_shared<DMSave>();
    // Two separate records with equal contents, as a save holds when one quest is on offer twice.
    save->world->expeditions = {ExpeditionRecord("Hunt", "Marsh", "Drake", 4),
                                ExpeditionRecord("Hunt", "Marsh", "Drake", 4)};
    Done(LoadToEnd(save));
    const auto& expeditions = g->avatarData()->expeditions;
    ASSERT_EQ(expeditions.Count(), 2);
    EXPECT_EQ(expeditions[0]->quest, hunt);
    EXPECT_EQ(expeditions[1]->quest, hunt);
    // Only the quest asset is shared. Each record becomes an expedition of its own, so progress on
    // one does not show on the other.
    EXPECT_NE(expeditions[0], expeditions[1]);
    EXPECT_EQ(Engine::AssetDatabase::LoadCount(String("Quests/Hunt")), 1);
}

TEST_F(SaveLoaderTest, ABrokenRecordTreeFailsBeforeTheGameStateIsTouched) {
    struct Case {
        const char* what;
        std::function<void(DMSave&)> breakIt;
        const char* message;
    };
    // Each case damages one place in an otherwise complete save, and the whole message is
    // compared, so it must name the right list and position. A companion appended after the valid
    // one is entry 1, whereas the first expedition losing its beast is entry 0.
    const std::vector<Case> cases = {
        {"no avatar record", [](DMSave& s) { s.avatar = nullptr; },
         "The save cannot be loaded: its avatar record is missing."},
        {"an empty equipped weapon", [](DMSave& s) { s.avatar->equippedWeapons.push_back(nullptr); },
         "The save cannot be loaded: entry 1 of the equipped weapons is missing."},
        {"a companion without an address", [](DMSave& s) { s.avatar->selectedCompanions.push_back(String("")); },
         "The save cannot be loaded: entry 1 of the selected companions names no asset."},
        {"an offered expedition without a beast", [](DMSave& s) { s.world->expeditions[0]->beast = nullptr; },
         "The save cannot be loaded: the beast of entry 0 of the expeditions on offer is missing."},
        {"a spark entry without a type", [](DMSave& s) { s.materials->sparks[0]->type = String(); },
         "The save cannot be loaded: entry 0 of the sparks names no asset."},
        {"a fight without its beast", [](DMSave& s) {
             // Both lines are needed: the scene makes this a battle save, and the battle state is
             // present but left as constructed, so that its beast names no species.
             s.state->scene = SceneID::Battle;
             s.state->battleState = std::make_shared<DMSaveBattleState>();
         },
         "The save cannot be loaded: the beast of the battle state names no asset."},
    };
    g->avatarData(std::make_shared<AvatarData>());
    // The avatar from before the loads is kept for comparison. A load that gets past the check of
    // the records puts a new avatar in its place, so an unchanged pointer shows that the check
    // came first.
    const std::shared_ptr<AvatarData> before = g->avatarData();
    for (const Case& c : cases) {
        std::shared_ptr<DMSave> save = SaveNamingEveryKind();
        c.breakIt(*save);
        // The test runs no frames after this call: the records are checked before any asset is
        // waited for, so the fault is there at once.
        Task<LoadResult> task = system->Load(save);
        EXPECT_EQ(FaultMessage<LoadException>(task), c.message) << c.what;
        EXPECT_EQ(g->avatarData(), before) << c.what;
        // The save is remembered even when it is refused, as it is after a load that fails
        // halfway.
        EXPECT_EQ(SaveSystem::lastSave, save) << c.what;
    }
    // A null save comes back as a faulted task and not as an exception from the call, and it does
    // not overwrite the save remembered from the loop above.
    Task<LoadResult> none = system->Load(nullptr);
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_NE(SaveSystem::lastSave, nullptr) << "no save is no predecessor either: the last one stays";
}

TEST_F(SaveLoaderTest, AnEquippedWeaponNamingASlotItsTypeLacksFailsAsABrokenSave) {
    // A spellbook page goes to the slot the save names; a book has four.
    std::shared_ptr<DMSave> save = SaveNamingEveryKind();
    auto page = std::make_shared<DMSaveEquippedWeapon>();
    page->weapon = "Equipment/Spellbook/Page";
    // With four slots the valid indices are 0 to 3, so 9 is well outside the range.
    page->index = 9;
    // The page is appended after the sword, which makes it entry 1 in the message.
    save->avatar->equippedWeapons.push_back(page);
    Task<LoadResult> task = LoadToEnd(save);
    // The bad slot has to surface as a LoadException that names entry and slot, like the other
    // broken saves, and not as whatever error equipping the weapon might raise.
    EXPECT_EQ(FaultMessage<LoadException>(task),
              "The save cannot be loaded: entry 1 of the equipped weapons names slot 9, which its weapon has not.");
}

} // namespace
} // namespace StateTests
