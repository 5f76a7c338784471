// SaveSystem: loading a save back into the global game state, the counterpart
// of SaveSystemWriter.cpp.
//
// Every asset the save names is loaded into the global group. All loads are
// started before the first is awaited; their results are then applied in a
// fixed order, so the outcome never depends on which load finishes first. A
// list load yields its assets in address order, so the i-th loaded asset
// belongs to the i-th stored entry (a biome stored once open and once beaten
// comes back as both).
//
// Index: fixed texts - checking the record tree - Load - the global state -
// expeditions - the fight.
#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/async/WhenAll.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "engine/text/Text.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/SceneData.h"
#include "game/data/ArmorSetData.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/QuestData.h"
#include "game/data/ScoringStatData.h"
#include "game/data/SnailCharmData.h"
#include "game/data/SparkData.h"
#include "game/data/StatData.h"
#include "game/data/Weapon.h"
#include "game/state/GlobalGameData.h"
#include "game/state/LoadException.h"
#include "game/state/SaveSystem.h"

namespace DM {

using Engine::Ref;
using Engine::String;
using Engine::Task;

namespace {

// ---------------------------------------------------------------------------
// Fixed texts

// Who asks the asset manager: the list or member each load serves.
namespace Requester {
// These texts are passed to the asset manager with each load and have no effect on which asset is
// loaded.
constexpr const char* SelectedCompanions = "loading a save: the selected companions";
constexpr const char* UnlockedCompanions = "loading a save: the unlocked companions";
constexpr const char* UnlockedBiomes = "loading a save: the unlocked biomes";
constexpr const char* EquippedArmor = "loading a save: the equipped armour";
constexpr const char* EquippedWeapons = "loading a save: the equipped weapons";
constexpr const char* EquippedSnails = "loading a save: the equipped snail charms";
constexpr const char* WeaponInventory = "loading a save: the weapon inventory";
constexpr const char* ArmorInventory = "loading a save: the armour inventory";
constexpr const char* SnailInventory = "loading a save: the snail charm inventory";
constexpr const char* Sparks = "loading a save: the sparks";
constexpr const char* UpgradedArmor = "loading a save: the upgraded armour sets";
constexpr const char* UpgradedWeapons = "loading a save: the upgraded weapons";
constexpr const char* CompletedQuests = "loading a save: the completed quests";
constexpr const char* CompanionVisibility = "loading a save: the companion visibility";
// This text and the next two end in a space because LoadExpedition appends its context, giving for
// example "loading a save: the quest of an expedition on offer".
constexpr const char* ExpeditionQuest = "loading a save: the quest of an expedition ";
constexpr const char* ExpeditionBiome = "loading a save: the biome of an expedition ";
constexpr const char* ExpeditionBeast = "loading a save: the beast of an expedition ";
constexpr const char* BattleBeast = "loading a save: the beast of the fight";
constexpr const char* BattleEssence = "loading a save: the essence of the fight";
constexpr const char* BattleConsumables = "loading a save: the consumables of the fight";
constexpr const char* BattleStats = "loading a save: the statistics of the fight";
} // namespace Requester

// The context words of the expedition loads.
constexpr const char* OfferedExpeditions = "on offer";
// Also used in error messages: a selected expedition with no biome address would be reported as
// "the biome of an expedition under way names no asset".
constexpr const char* SelectedExpedition = "under way";

// Thrown by LoadBattleState and not by CheckSaveCanBeLoaded, which lets a battle save without a
// battle state pass.
constexpr const char* NoBattleState = "The save names the battle scene but holds no battle state.";

// ---------------------------------------------------------------------------
// Checking the record tree

[[noreturn]] void Broken(const String& what) { throw LoadException("The save cannot be loaded: " + what + "."); }

// The result refers into the record and does not keep it alive. A coroutine that uses it across a
// wait must hold the owning pointer itself.
template <class T>
const T& Need(const std::shared_ptr<T>& record, const char* what) {
    if (!record) Broken(String(what) + " is missing");
    return *record;
}

// Null and empty both fail. Otherwise an empty entry would become a bare prefix such as "Biomes/"
// once Prefixed has run over it.
void NeedAddress(const String& address, const String& what) {
    if (String::IsNullOrEmpty(address)) Broken(what + " names no asset");
}

// The index counts from 0, so "entry 2 of the sparks" is the third spark record.
String Entry(std::size_t index, const char* list) {
    return Engine::Format("entry {0} of {1}", static_cast<int64_t>(index), list);
}

// Stops at the first bad entry. An empty list passes, since a player may own nothing of a kind.
void NeedAddresses(const std::vector<String>& addresses, const char* list) {
    for (std::size_t i = 0; i < addresses.size(); ++i) NeedAddress(addresses[i], Entry(i, list));
}

// Checks the entry for null but not the index, so the caller must keep i below records.size().
template <class R>
const R& NeedEntry(const std::vector<std::shared_ptr<R>>& records, std::size_t i, const char* list) {
    if (!records[i]) Broken(Entry(i, list) + " is missing");
    return *records[i];
}

// The quest is not checked because it is optional: LoadExpedition starts no quest load when the
// address is null or empty. The biome and the beast's species are required.
void CheckExpedition(const DMSaveExpedition& record, const String& what) {
    NeedAddress(record.biome, "the biome of " + what);
    if (!record.beast) Broken("the beast of " + what + " is missing");
    NeedAddress(record.beast->species, "the beast of " + what);
}

// Only a save that resumes a fight needs its battle state.
void CheckBattleState(const DMSaveBattleState& battle) {
    // The essence is left out of these checks because a fight may have none; LoadBattleState
    // handles that case itself.
    const DMSaveBeast& beast = Need(battle.beast, "the beast of the battle state");
    NeedAddress(beast.species, "the beast of the battle state");
    NeedAddresses(battle.consumables, "the consumables of the battle state");
    for (std::size_t i = 0; i < battle.stats.size(); ++i) {
        NeedAddress(NeedEntry(battle.stats, i, "the statistics of the battle state").stat,
                    Entry(i, "the statistics of the battle state"));
    }
}

// ---------------------------------------------------------------------------
// Addresses

String Prefixed(std::string_view prefix, const String& stored) { return String(prefix) + stored; }

// Keeps order, length and duplicates, so address i still belongs to record i. With the prefix
// "Biomes/", the entries "A" and "B" become "Biomes/A" and "Biomes/B".
std::vector<String> Prefixed(std::string_view prefix, const std::vector<String>& stored) {
    std::vector<String> addresses;
    addresses.reserve(stored.size());
    for (const String& entry : stored) addresses.push_back(Prefixed(prefix, entry));
    return addresses;
}

// Needs the full address, prefix included, as the upgraded equipment stores it. The ordinal
// comparison is case-sensitive and does not depend on the language of the machine.
bool IsArmorSetAddress(const String& address) {
    return Engine::StartsWith(address, String(SaveSystem::ArmorSetPrefix), Engine::StringComparison::Ordinal);
}

// The reference does not hold the manager, as the local Ref ends with this call. Callers use it to
// start their loads, so the manager has to be alive at that point.
AssetManager& Assets() {
    Ref<AssetManager> assets = AssetManager::I();
    return *assets;
}

// A list load's result, checked against the entries it pairs with.
template <class T>
void PairsWith(const std::vector<Ref<T>>& loaded, std::size_t entries) {
    // Compares counts only; that asset i belongs to entry i rests on the order in which the list
    // load returns its results. Two assets for three records would otherwise read the wrong record
    // or run past the end.
    if (loaded.size() != entries)
        throw Engine::InvalidOperationException(Engine::Format(
            "A save load returned {0} assets for {1} entries.", static_cast<int64_t>(loaded.size()),
            static_cast<int64_t>(entries)));
}

} // namespace

// ---------------------------------------------------------------------------
// Checking the record tree

void SaveSystem::CheckSaveCanBeLoaded(const DMSave* save) {
    // Reads the save and nothing else, so it can run before the game state is reset. The top-level
    // records come first, then the entries of each; the first problem found ends the check and is
    // the one reported.
    if (!save) Broken("there is no save");
    const DMSaveGameState& state = Need(save->state, "its game state");
    const DMSaveAvatar& avatar = Need(save->avatar, "its avatar record");
    const DMSaveWorld& world = Need(save->world, "its world record");
    const DMSaveProgression& progression = Need(save->progression, "its progression record");
    const DMSaveInventory& inventory = Need(save->inventory, "its inventory record");
    const DMSaveMaterials& materials = Need(save->materials, "its materials record");

    // The equipped armour is absent from these checks because an avatar may wear none.
    // LoadGlobalGameDataFromSave starts no load for it when its address is null or empty.
    NeedAddresses(avatar.selectedCompanions, "the selected companions");
    for (std::size_t i = 0; i < avatar.equippedWeapons.size(); ++i)
        NeedAddress(NeedEntry(avatar.equippedWeapons, i, "the equipped weapons").weapon, Entry(i, "the equipped weapons"));
    NeedAddresses(avatar.equippedSnails, "the equipped snail charms");
    NeedAddresses(avatar.upgradedEquipment, "the upgraded equipment");

    for (std::size_t i = 0; i < world.expeditions.size(); ++i)
        CheckExpedition(NeedEntry(world.expeditions, i, "the expeditions on offer"), Entry(i, "the expeditions on offer"));
    // A selected expedition without a biome is not loaded at all.
    if (world.selectedExpedition && !String::IsNullOrEmpty(world.selectedExpedition->biome))
        CheckExpedition(*world.selectedExpedition, "the selected expedition");

    NeedAddresses(progression.unlockedCompanions, "the unlocked companions");
    for (std::size_t i = 0; i < progression.unlockedBiomes.size(); ++i)
        NeedAddress(NeedEntry(progression.unlockedBiomes, i, "the unlocked biomes").biome, Entry(i, "the unlocked biomes"));
    // The loader and this check have to agree on what is optional: an address list added to the
    // load needs its check here, or a bad entry surfaces after the reset.
    NeedAddresses(progression.completedQuests, "the completed quests");
    for (std::size_t i = 0; i < progression.companionVisibility.size(); ++i) {
        NeedAddress(NeedEntry(progression.companionVisibility, i, "the companion visibility").companion,
                    Entry(i, "the companion visibility"));
    }

    NeedAddresses(inventory.weapons, "the weapon inventory");
    NeedAddresses(inventory.armor, "the armour inventory");
    NeedAddresses(inventory.snails, "the snail charm inventory");
    for (std::size_t i = 0; i < materials.sparks.size(); ++i)
        NeedAddress(NeedEntry(materials.sparks, i, "the sparks").type, Entry(i, "the sparks"));

    // In a save for another scene the battle state is not looked at. A battle save whose battle
    // state is null gets through here and fails later, in LoadBattleState.
    if (state.scene == SceneID::Battle && state.battleState) CheckBattleState(*state.battleState);
}

// ---------------------------------------------------------------------------
// Load

Task<SaveSystem::LoadResult> SaveSystem::Load(std::shared_ptr<DMSave> save) {
    // A null save is refused before lastSave is assigned, so the autosave chain keeps its
    // predecessor.
    if (!save) throw Engine::ArgumentNullException("A save to load is required. (Parameter 'save')");
    // The predecessor of the next autosave, whatever happens below.
    lastSave = save;
    // A broken tree fails before the game state is touched.
    CheckSaveCanBeLoaded(save.get());

    auto sceneData = std::make_shared<SceneData>();
    // From here on the old game state is gone, and a failure leaves a partly rebuilt one. The
    // reset is also needed for a good save: several steps below add to lists and counters instead
    // of replacing them, so old entries would mix with the loaded ones.
    GlobalGameData::I()->Reset();

    // Must finish before LoadGameState starts, because the region map's hand-over reads the
    // selected expedition that this step puts into the global state.
    Task<> rebuilding = LoadGlobalGameDataFromSave(save);
    co_await rebuilding;
    Task<> handOver = LoadGameState(sceneData, save);
    co_await handOver;
    // Waits for the group as a whole, beyond the loads awaited above. The count is used only in
    // the log line.
    Task<int32_t> waiting = Assets().WaitUntilLoaded(AssetGroup::Global);
    const int32_t count = co_await waiting;
    Engine::Debug::Log(Engine::Format("Loaded the save with {0} new asset{1} in the global group.", count,
                                      count == 1 ? "" : "s"));
    co_return LoadResult(save->state->scene, sceneData);
}

// ---------------------------------------------------------------------------
// The global state

Task<> SaveSystem::LoadGlobalGameDataFromSave(std::shared_ptr<DMSave> save) {
    // Load has already run this check, but the method can also be called by itself. The loops
    // below dereference the record entries without testing them and rely on it.
    CheckSaveCanBeLoaded(save.get());
    // Held for the whole load, so the records outlive every wait.
    const std::shared_ptr<const DMSaveAvatar> avatarRecord = save->avatar;
    const std::shared_ptr<const DMSaveWorld> worldRecord = save->world;
    const std::shared_ptr<const DMSaveProgression> progressionRecord = save->progression;
    const std::shared_ptr<const DMSaveInventory> inventoryRecord = save->inventory;
    const std::shared_ptr<const DMSaveMaterials> materialsRecord = save->materials;
    const DMSaveAvatar& avatar = *avatarRecord;
    const DMSaveWorld& world = *worldRecord;
    const DMSaveProgression& progression = *progressionRecord;
    const DMSaveInventory& inventory = *inventoryRecord;
    const DMSaveMaterials& materials = *materialsRecord;

    Ref<GlobalGameData> g = GlobalGameData::I();
    const std::shared_ptr<AvatarData> a = g->avatarData();
    // This test and the next one come before the first load, so failing here leaves the game state
    // and the asset group as they were.
    if (!a) throw Engine::NullReferenceException("The game state to load into has no avatar data.");
    const std::shared_ptr<AvatarEquipmentData> e = a->equipmentData;
    if (!e) throw Engine::NullReferenceException("The game state to load into has no equipment data.");
    AssetManager& assets = Assets();
    constexpr AssetGroup global = AssetGroup::Global;

    // Phase 1: start every load; nothing is awaited yet.
    Task<std::vector<Ref<CompanionData>>> l1 =
        assets.Load<CompanionData>(Prefixed(CompanionPrefix, avatar.selectedCompanions), global, Requester::SelectedCompanions);
    // A companion can be in the selected, unlocked and visibility lists at once. Each list has its
    // own load, so each can be applied without looking at the others.
    Task<std::vector<Ref<CompanionData>>> l2 = assets.Load<CompanionData>(
        Prefixed(CompanionPrefix, progression.unlockedCompanions), global, Requester::UnlockedCompanions);
    // Built in record order, because hasBeatenBoss is later read from the record with the same
    // index as the loaded biome.
    std::vector<String> biomeAddresses;
    for (const auto& entry : progression.unlockedBiomes) biomeAddresses.push_back(Prefixed(BiomePrefix, entry->biome));
    Task<std::vector<Ref<BiomeData>>> l3 = assets.Load<BiomeData>(biomeAddresses, global, Requester::UnlockedBiomes);
    // Stays an empty task when no armour is stored; the test of l4 further down then skips
    // EquipArmor.
    Task<Ref<ArmorSetData>> l4;
    if (!String::IsNullOrEmpty(avatar.equippedArmor))
        l4 = assets.Load<ArmorSetData>(Prefixed(ArmorSetPrefix, avatar.equippedArmor), global, Requester::EquippedArmor);
    std::vector<String> equippedAddresses;
    // No prefix is added, because weapons are stored with their full address. Putting one in front
    // would name a different asset.
    for (const auto& entry : avatar.equippedWeapons) equippedAddresses.push_back(entry->weapon);
    Task<std::vector<Ref<Weapon>>> l5 = assets.Load<Weapon>(equippedAddresses, global, Requester::EquippedWeapons);
    Task<std::vector<Ref<SnailCharmData>>> l6 =
        assets.Load<SnailCharmData>(Prefixed(SnailCharmPrefix, avatar.equippedSnails), global, Requester::EquippedSnails);
    Task<std::vector<Ref<Weapon>>> l7 = assets.Load<Weapon>(inventory.weapons, global, Requester::WeaponInventory);
    Task<std::vector<Ref<ArmorSetData>>> l8 =
        assets.Load<ArmorSetData>(Prefixed(ArmorSetPrefix, inventory.armor), global, Requester::ArmorInventory);
    Task<std::vector<Ref<SnailCharmData>>> l9 =
        assets.Load<SnailCharmData>(Prefixed(SnailCharmPrefix, inventory.snails), global, Requester::SnailInventory);
    std::vector<String> sparkAddresses;
    for (const auto& entry : materials.sparks) sparkAddresses.push_back(Prefixed(SparkPrefix, entry->type));
    Task<std::vector<Ref<SparkData>>> l10 = assets.Load<SparkData>(sparkAddresses, global, Requester::Sparks);
    // The save keeps upgraded armour and weapons in one list, while each load call asks for one
    // asset type. An address that begins with "Equipment/Armor/" goes to the armour list, and all
    // others are loaded as weapons. The addresses are already complete, so Prefixed is not
    // applied.
    std::vector<String> upgradedArmor;
    std::vector<String> upgradedWeapons;
    for (const String& address : avatar.upgradedEquipment)
        (IsArmorSetAddress(address) ? upgradedArmor : upgradedWeapons).push_back(address);
    Task<std::vector<Ref<ArmorSetData>>> l11 = assets.Load<ArmorSetData>(upgradedArmor, global, Requester::UpgradedArmor);
    Task<std::vector<Ref<Weapon>>> l12 = assets.Load<Weapon>(upgradedWeapons, global, Requester::UpgradedWeapons);
    // Starts the quest, biome and beast loads of the offered expeditions next to the lists above.
    // The result is awaited near the end of this method.
    Task<std::vector<std::shared_ptr<ExpeditionData>>> l13 = LoadExpeditions(world.expeditions, OfferedExpeditions);
    Task<std::shared_ptr<ExpeditionData>> l14;
    // The same condition as in CheckSaveCanBeLoaded, so an expedition loaded here has been
    // checked. When it does not hold, l14 stays empty and the selected expedition remains as Reset
    // left it.
    if (world.selectedExpedition && !String::IsNullOrEmpty(world.selectedExpedition->biome))
        l14 = LoadExpedition(world.selectedExpedition, SelectedExpedition);
    Task<std::vector<Ref<QuestData>>> l15 =
        assets.Load<QuestData>(Prefixed(QuestPrefix, progression.completedQuests), global, Requester::CompletedQuests);
    std::vector<String> visibilityAddresses;
    for (const auto& entry : progression.companionVisibility)
        visibilityAddresses.push_back(Prefixed(CompanionPrefix, entry->companion));
    Task<std::vector<Ref<CompanionData>>> l16 =
        assets.Load<CompanionData>(visibilityAddresses, global, Requester::CompanionVisibility);

    // Phase 2: the plain values.
    a->renownLevel = avatar.renownLevel;
    a->renownExp = avatar.renownExp;
    e->selectedWeapon(avatar.selectedWeaponType);
    // The number of companion slots is stored in the save, unlike the crafting slots, which are
    // worked out from the completed quests below.
    a->companionSlots = progression.companionSlots;
    a->dust = materials.dust;
    a->unlockedRecycling = progression.unlockedRecycling;
    a->unlockedUpgrading = progression.unlockedUpgrading;
    a->unlockedConditions = progression.unlockedConditions;
    a->unlockedArcane = progression.unlockedArcane;
    // Each room has its own field in the progression record. A room added to HomeBaseRoom needs a
    // field and a line here, or its level stays as Reset left it.
    a->roomLevels[HomeBaseRoom::Cellar] = progression.homeCellarLevel;
    a->roomLevels[HomeBaseRoom::Hearth] = progression.homeHearthLevel;
    a->roomLevels[HomeBaseRoom::Kitchen] = progression.homeKitchenLevel;
    a->roomLevels[HomeBaseRoom::Workshop] = progression.homeWorkshopLevel;

    // Phase 3: await and apply, in this order.
    std::vector<Ref<CompanionData>> selectedCompanions = co_await l1;
    // Replaces the list outright, so this step does not depend on what the list held before,
    // unlike the Add calls below.
    a->selectedCompanions = Engine::List<Ref<CompanionData>>(selectedCompanions);

    std::vector<Ref<CompanionData>> unlockedCompanions = co_await l2;
    a->unlockedCompanions = Engine::List<Ref<CompanionData>>(unlockedCompanions);

    if (l4) {
        // Empties the equipped snail charms first; they are equipped below.
        Ref<ArmorSetData> armor = co_await l4;
        e->EquipArmor(armor);
    }

    std::vector<Ref<BiomeData>> biomes = co_await l3;
    PairsWith(biomes, progression.unlockedBiomes.size());
    for (std::size_t i = 0; i < biomes.size(); ++i) {
        // Each record goes into exactly one list: one with hasBeatenBoss set goes to beatenBiomes
        // and not to unlockedBiomes. A biome that belongs in both needs two records.
        if (progression.unlockedBiomes[i]->hasBeatenBoss) a->beatenBiomes.Add(biomes[i]);
        else a->unlockedBiomes.Add(biomes[i]);
    }

    std::vector<Ref<Weapon>> equippedWeapons = co_await l5;
    PairsWith(equippedWeapons, avatar.equippedWeapons.size());
    for (std::size_t i = 0; i < equippedWeapons.size(); ++i) {
        const int32_t index = avatar.equippedWeapons[i]->index;
        // A hand-edited or damaged save can name a slot its weapon type lacks.
        try {
            // Only the out-of-range error is turned into a LoadException; other exceptions pass
            // through unchanged. If the first record names slot 9 and its weapon type has fewer
            // slots, the message reads "entry 0 of the equipped weapons names slot 9, which its
            // weapon has not".
            e->EquipWeapon(equippedWeapons[i], index);
        } catch (const Engine::IndexOutOfRangeException&) {
            Broken(Entry(i, "the equipped weapons") + Engine::Format(" names slot {0}, which its weapon has not",
                                                                      static_cast<int64_t>(index)));
        }
    }

    std::vector<Ref<SnailCharmData>> equippedSnails = co_await l6;
    // Has to stay after EquipArmor, which would empty the charms again. They are equipped in
    // stored order, as the save keeps no slot number for them.
    for (const Ref<SnailCharmData>& charm : equippedSnails) e->EquipSnail(charm);

    for (WeaponType type : progression.unlockedWeaponTypes) e->unlockedWeaponTypes.Add(type);

    // The inventory lists are plain addresses without further values, so there is no record to
    // pair with and PairsWith is not needed.
    std::vector<Ref<Weapon>> weaponInventory = co_await l7;
    for (const Ref<Weapon>& weapon : weaponInventory) e->AddToWeaponInventory(weapon);

    std::vector<Ref<ArmorSetData>> armorInventory = co_await l8;
    for (const Ref<ArmorSetData>& armor : armorInventory) e->AddToArmorInventory(armor);

    std::vector<Ref<SnailCharmData>> snailInventory = co_await l9;
    for (const Ref<SnailCharmData>& charm : snailInventory) e->AddToSnailInventory(charm);

    std::vector<Ref<ArmorSetData>> upgradedArmorSets = co_await l11;
    for (const Ref<ArmorSetData>& armor : upgradedArmorSets) e->SetEquipmentUpgraded(armor);

    std::vector<Ref<Weapon>> upgradedWeaponList = co_await l12;
    for (const Ref<Weapon>& weapon : upgradedWeaponList) e->SetEquipmentUpgraded(weapon);

    // Whole sparks first, then the motes, which turn into sparks at the type's rate.
    std::vector<Ref<SparkData>> sparkTypes = co_await l10;
    // Needed because the counts below are read from the record with the same index as the loaded
    // spark type.
    PairsWith(sparkTypes, materials.sparks.size());
    const std::shared_ptr<AvatarSparkData> sparkData = a->sparkData;
    if (!sparkData) throw Engine::NullReferenceException("The game state to load into has no spark data.");
    for (std::size_t i = 0; i < sparkTypes.size(); ++i) {
        sparkData->ModifySparkCount(sparkTypes[i], materials.sparks[i]->sparks);
        // The motes go through ModifyMoteCount instead of being set directly, so the conversion
        // into sparks applies to loaded motes too and can raise the spark count stored in the
        // save.
        sparkData->ModifyMoteCount(sparkTypes[i], materials.sparks[i]->motes);
    }

    // Replayed without rewards, so a load never grants a quest's rewards again;
    // the crafting slots (not saved) follow from the quests that grant one.
    std::vector<Ref<QuestData>> completedQuests = co_await l15;
    const std::shared_ptr<QuestManager> quests = g->questManager();
    if (!quests) throw Engine::NullReferenceException("The game state to load into has no quest manager.");
    // The quests are replayed in the order the load returned them, and the manager's list of
    // completed quests is then the source for the slot count below.
    for (const Ref<QuestData>& quest : completedQuests) quests->CompleteQuest(quest, false);
    int32_t craftingSlots = 1;
    // Counts over the manager's list, not over the assets just loaded, and skips null entries.
    // With two quests that grant a slot the count is 1 + 2 = 3.
    for (const Ref<QuestData>& quest : quests->allCompletedQuests()) {
        if (quest != nullptr && quest->addCraftingSlot) ++craftingSlots;
    }
    // Caps the result at 3: with four granting quests the count reaches 5, and the avatar still
    // gets 3.
    a->craftingSlots = std::min(craftingSlots, 3);

    std::vector<Ref<CompanionData>> visibilityCompanions = co_await l16;
    PairsWith(visibilityCompanions, progression.companionVisibility.size());
    // Runs after the quests have been replayed, so the stored flags have the last word on
    // visibility.
    for (std::size_t i = 0; i < visibilityCompanions.size(); ++i)
        a->SetCompanionVisibility(visibilityCompanions[i], progression.companionVisibility[i]->isVisible);

    std::vector<std::shared_ptr<ExpeditionData>> expeditions = co_await l13;
    a->expeditions = Engine::List<std::shared_ptr<ExpeditionData>>(expeditions);

    // The selected expedition is an object of its own, built by a separate LoadExpedition call. It
    // is not shared with an entry of a->expeditions even when both describe the same expedition,
    // so a change to one does not show in the other.
    if (l14) {
        std::shared_ptr<ExpeditionData> selected = co_await l14;
        g->selectedExpedition(selected);
    }
}

// ---------------------------------------------------------------------------
// Expeditions

Task<std::vector<std::shared_ptr<ExpeditionData>>> SaveSystem::LoadExpeditions(
    std::vector<std::shared_ptr<DMSaveExpedition>> records, String context) {
    // The records and the context are parameters by value, so the coroutine owns them until the
    // end. With references, a caller's list could be gone by the time the wait is over.
    std::vector<Task<std::shared_ptr<ExpeditionData>>> loads;
    loads.reserve(records.size());
    for (const std::shared_ptr<DMSaveExpedition>& record : records) loads.push_back(LoadExpedition(record, context));
    // The tasks are awaited together, and the result keeps the order of the records whichever
    // expedition is ready first.
    Task<std::vector<std::shared_ptr<ExpeditionData>>> all = Engine::WhenAll(std::move(loads));
    std::vector<std::shared_ptr<ExpeditionData>> expeditions = co_await all;
    co_return expeditions;
}

Task<std::shared_ptr<ExpeditionData>> SaveSystem::LoadExpedition(std::shared_ptr<DMSaveExpedition> record,
                                                                  String context) {
    // Repeats the check for direct callers. The lines below read record->beast without testing it.
    if (!record) Broken("an expedition " + context + " is missing");
    CheckExpedition(*record, "an expedition " + context);
    AssetManager& assets = Assets();
    constexpr AssetGroup global = AssetGroup::Global;

    // Remains an empty task for an expedition without a quest, and the assignment of the quest is
    // then skipped.
    Task<Ref<QuestData>> questLoad;
    if (!String::IsNullOrEmpty(record->quest))
        questLoad = assets.Load<QuestData>(Prefixed(QuestPrefix, record->quest), global, Requester::ExpeditionQuest + context);
    Task<Ref<BiomeData>> biomeLoad =
        assets.Load<BiomeData>(Prefixed(BiomePrefix, record->biome), global, Requester::ExpeditionBiome + context);
    Task<Ref<BeastIdentity>> beastLoad = assets.Load<BeastIdentity>(Prefixed(BeastIdentityPrefix, record->beast->species),
                                                                    global, Requester::ExpeditionBeast + context);

    auto expedition = std::make_shared<ExpeditionData>();
    if (questLoad) {
        Ref<QuestData> quest = co_await questLoad;
        expedition->quest = quest;
    }
    Ref<BiomeData> biome = co_await biomeLoad;
    expedition->biome(biome);
    Ref<BeastIdentity> identity = co_await beastLoad;
    // An expedition's beast is saved as species and level alone, so these two are all that is read
    // from the beast record. The full statistics exist only in the battle state.
    expedition->beast(std::make_shared<BeastData>(identity, record->beast->level));
    expedition->renownReward = record->renownReward;
    expedition->pinIndex = record->pinIndex;
    expedition->pinColor = record->pinColor;
    expedition->locationName = record->locationName;
    expedition->displayName(record->displayName);
    expedition->description(record->description);
    expedition->cluesFound = record->cluesFound;
    co_return expedition;
}

// ---------------------------------------------------------------------------
// Hand-over objects and the fight

Task<> SaveSystem::LoadGameState(std::shared_ptr<SceneData> sceneData, std::shared_ptr<DMSave> save) {
    if (!sceneData) throw Engine::ArgumentNullException("The scene data to fill is required. (Parameter 'sceneData')");
    // The reference points into the save's state. The save parameter is held by value, which keeps
    // that state alive across the wait below.
    const DMSaveGameState& state = Need(Need(save, "the save").state, "its game state");
    // Scenes other than these two, such as the home base, need no hand-over, and sceneData is left
    // as it was passed in.
    switch (state.scene) {
        case SceneID::RegionMap: LoadTrackingState(sceneData); break;
        // The braces give the task its own scope; without them the jump to the default label would
        // cross its initialisation, which C++ does not allow.
        case SceneID::Battle: {
            Task<> battle = LoadBattleState(sceneData, save);
            co_await battle;
            break;
        }
        default: break;
    }
}

void SaveSystem::LoadTrackingState(const std::shared_ptr<SceneData>& sceneData) {
    if (!sceneData) throw Engine::ArgumentNullException("The scene data to fill is required. (Parameter 'sceneData')");
    // Takes the expedition from the global state and not from the save, so it works only after
    // LoadGlobalGameDataFromSave has finished.
    sceneData->AddData(GlobalGameData::I()->selectedExpedition());
}

Task<> SaveSystem::LoadBattleState(std::shared_ptr<SceneData> sceneData, std::shared_ptr<DMSave> save) {
    if (!sceneData) throw Engine::ArgumentNullException("The scene data to fill is required. (Parameter 'sceneData')");
    const DMSaveGameState& state = Need(Need(save, "the save").state, "its game state");
    if (!state.battleState) throw LoadException(NoBattleState);
    // Held for the whole load, so the records outlive every wait.
    const std::shared_ptr<const DMSaveBattleState> battleRecord = state.battleState;
    const DMSaveBattleState& battle = *battleRecord;
    // The method is static and can be called without Load, so the battle records are checked again
    // before their entries are dereferenced.
    CheckBattleState(battle);
    const std::shared_ptr<const DMSaveBeast> beastRecord = battle.beast;
    const DMSaveBeast& beast = *beastRecord;
    AssetManager& assets = Assets();
    constexpr AssetGroup global = AssetGroup::Global;

    Task<Ref<BeastIdentity>> beastLoad =
        assets.Load<BeastIdentity>(Prefixed(BeastIdentityPrefix, beast.species), global, Requester::BattleBeast);
    // Stays empty when the stored essence is null, and the tracking data is then left without a
    // loaded essence.
    Task<Ref<EssenceData>> essenceLoad;
    if (!battle.essence.IsNull())
        essenceLoad = assets.Load<EssenceData>(Prefixed(EssencePrefix, battle.essence), global, Requester::BattleEssence);
    Task<std::vector<Ref<ConsumableData>>> consumablesLoad =
        assets.Load<ConsumableData>(Prefixed(ConsumablePrefix, battle.consumables), global, Requester::BattleConsumables);
    // Keeps the order of battle.stats, because the id and the amount of each statistic are read
    // back by index.
    std::vector<String> statAddresses;
    for (const auto& entry : battle.stats) statAddresses.push_back(Prefixed(ScoringStatPrefix, entry->stat));
    Task<std::vector<Ref<ScoringStatData>>> statsLoad = assets.Load<ScoringStatData>(statAddresses, global, Requester::BattleStats);

    // The statistics are awaited first and the consumables last. When several loads fail, this
    // order decides which failure the caller gets to see.
    std::vector<Ref<ScoringStatData>> scoring = co_await statsLoad;
    PairsWith(scoring, battle.stats.size());
    std::vector<std::shared_ptr<StatData>> stats;
    for (std::size_t i = 0; i < scoring.size(); ++i)
        stats.push_back(std::make_shared<StatData>(battle.stats[i]->id, scoring[i], battle.stats[i]->amount));

    Ref<BeastIdentity> identity = co_await beastLoad;
    // The numbers come from the save and not from the beast's identity, so the beast resumes with
    // the values it had when the save was made.
    auto beastStats = std::make_shared<BeastStats>(beast.level, beast.strength, beast.defense, beast.aggro);
    // A side stored as 0 has no modifier, whatever its condition.
    if (beast.strengthModifier != BeastModifier::Type::None) {
        auto modifier = std::make_shared<BeastModifier>();
        modifier->type = beast.strengthModifier;
        modifier->condition = beast.strengthCondition;
        beastStats->strengthModifier(modifier);
    }
    // A missing modifier is saved as type 0 with condition 99. Testing the type keeps that 99 from
    // ending up in a BeastModifier.
    if (beast.weaknessModifier != BeastModifier::Type::None) {
        auto modifier = std::make_shared<BeastModifier>();
        modifier->type = beast.weaknessModifier;
        modifier->condition = beast.weaknessCondition;
        beastStats->weaknessModifier(modifier);
    }

    auto tracking = std::make_shared<TrackingData>();
    tracking->beast = identity;
    tracking->beastStats = beastStats;
    if (essenceLoad) {
        Ref<EssenceData> essence = co_await essenceLoad;
        tracking->essence = essence;
    }
    tracking->didPlayerStartFight = battle.didPlayerStartFight;
    // Only the slots that were filled, front to back.
    std::vector<Ref<ConsumableData>> consumables = co_await consumablesLoad;
    tracking->consumables = consumables;
    tracking->stats = stats;
    // Added last, so a load that fails on the way leaves no half-filled record in the scene data.
    sceneData->AddData(tracking);
}

} // namespace DM
