// SaveSystem: the mapping of the global game state into the save records, and
// the addresses that name assets in a save.
#include <array>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/text/Format.h"
#include "engine/text/Text.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"

namespace DM {

using Engine::Ref;
using Engine::String;

namespace {

// One word per asset kind and one per place it is stored; they only word the
// messages of SaveException.
namespace AssetKind {
// These words stay lower case because they are used in two places: mid-sentence as they stand, and
// at the start of a sentence after UpperFirst. With Quest and Expedition, a null asset reads
// "Cannot save a missing quest in an expedition." They never reach the save itself, so rewording
// them leaves stored data alone.
constexpr const char* Companion = "companion";
constexpr const char* ArmorSet = "armour set";
constexpr const char* SnailCharm = "snail charm";
constexpr const char* Biome = "biome";
constexpr const char* Quest = "quest";
constexpr const char* Spark = "spark";
constexpr const char* BeastIdentity = "beast identity";
constexpr const char* Essence = "essence";
constexpr const char* Consumable = "consumable";
constexpr const char* ScoringStat = "scoring statistic";
constexpr const char* Weapon = "weapon";
constexpr const char* Equipment = "equipment";
} // namespace AssetKind

namespace SavedIn {
// Each phrase brings its own article because the messages put it straight after "in". A new entry
// without one would read wrongly in the exceptions.
constexpr const char* SelectedCompanions = "the selected companions";
constexpr const char* EquippedWeapons = "the equipped weapons";
constexpr const char* EquippedArmor = "the equipped armour";
constexpr const char* EquippedSnails = "the equipped snail charms";
constexpr const char* UpgradedEquipment = "the upgraded equipment";
constexpr const char* UnlockedCompanions = "the unlocked companions";
constexpr const char* CompanionVisibility = "the companion visibility";
constexpr const char* UnlockedBiomes = "the unlocked biomes";
constexpr const char* CompletedQuests = "the completed quests";
constexpr const char* WeaponInventory = "the weapon inventory";
constexpr const char* ArmorInventory = "the armour inventory";
constexpr const char* SnailInventory = "the snail charm inventory";
constexpr const char* Sparks = "the sparks";
constexpr const char* Expedition = "an expedition";
constexpr const char* BattleState = "the battle state";
} // namespace SavedIn

// The weapon types in type order, for the inventory's locked types.
constexpr std::array<WeaponType, 5> AllWeaponTypes = {WeaponType::Sword, WeaponType::Bow, WeaponType::Hammer,
                                                      WeaponType::Dagger, WeaponType::Spellbook};

// Turns a null pointer into an exception that names the missing part, where a plain dereference
// would be undefined behaviour. The result is a bare reference that owns nothing, so some other
// shared_ptr has to keep the object alive for as long as the reference is used.
template <class T>
T& Deref(const std::shared_ptr<T>& p, const char* what) {
    if (!p) throw Engine::NullReferenceException(String("The save cannot be written: ") + what + " is null.");
    return *p;
}

// Turns "armour set" into "Armour set" for messages that open with the asset kind. The length test
// comes first so that one character is never requested from an empty text.
String UpperFirst(const String& text) {
    if (text.Length() == 0) return text;
    return Engine::ToUpperInvariant(Engine::Substring(text, 0, 1)) + Engine::Substring(text, 1);
}

// The cast goes sideways from the address interface to the engine's object base, so it has to be
// checked at run time. An asset that is addressable but no engine object, or a null pointer, falls
// through to the generic wording.
String DescribeAsset(const Kelmo::IAddressable* asset) {
    if (const auto* object = dynamic_cast<const Engine::Object*>(asset)) return object->ToString();
    return "(an addressable asset)";
}

} // namespace

// ---------------------------------------------------------------------------
// Addresses of assets

String SaveSystem::GetAddressFromAsset(const Kelmo::IAddressable* asset, const String& assetKind, const String& context,
                                       const String& addressPrefix) {
    // This must come before the address call below, which would otherwise go through a null
    // pointer. Callers for which a missing asset is legitimate, such as an expedition without a
    // quest, test for that themselves and store an empty string.
    if (!asset) throw SaveException("Cannot save a missing " + assetKind + " in " + context + ".");
    const String address = asset->address();
    if (Engine::IsNullOrWhiteSpace(address)) {
        throw SaveException(Engine::Format("{0} {1} in {2} has no address.", UpperFirst(assetKind), DescribeAsset(asset),
                                           context));
    }
    // Without a prefix the address is stored whole. Weapons and equipment pass String() for this:
    // their records keep the complete address, while the other kinds lose their fixed beginning.
    if (addressPrefix.IsNull()) return address;
    // The comparison is ordinal, so case counts and the matched part is exactly as long as the
    // prefix. The cut below relies on that length; a culture-aware match could cover a different
    // number of characters.
    if (!Engine::StartsWith(address, addressPrefix, Engine::StringComparison::Ordinal)) {
        throw SaveException(Engine::Format("{0} {1} in {2} has the address '{3}', which does not begin with '{4}'.",
                                           UpperFirst(assetKind), DescribeAsset(asset), context, address,
                                           addressPrefix));
    }
    // Only the remainder is stored: with a prefix of 7 characters, an address of 20 is saved as
    // its last 13. Rebuilding the address takes the same prefix, so changing a prefix constant
    // changes what existing records refer to.
    return Engine::Substring(address, addressPrefix.Length());
}

// ---------------------------------------------------------------------------
// Expeditions and beasts

std::vector<std::shared_ptr<DMSaveExpedition>> SaveSystem::SerializeExpeditions(
    const Engine::List<std::shared_ptr<ExpeditionData>>* expeditions) {
    if (!expeditions) throw SaveException("Cannot save a missing list of expeditions.");
    std::vector<std::shared_ptr<DMSaveExpedition>> records;
    // Records keep the order of the list, and an empty list gives an empty vector. One null
    // expedition throws and abandons the whole result; it is not skipped.
    for (const std::shared_ptr<ExpeditionData>& expedition : *expeditions) records.push_back(SerializeExpedition(expedition));
    return records;
}

std::shared_ptr<DMSaveExpedition> SaveSystem::SerializeExpedition(const std::shared_ptr<ExpeditionData>& expedition) {
    if (!expedition) throw SaveException("Cannot save a missing expedition.");
    auto record = std::make_shared<DMSaveExpedition>();
    // The quest is the only optional asset of an expedition and becomes an empty string when
    // absent. Biome and beast go through the checks unconditionally, so an expedition lacking
    // either cannot be written.
    record->quest = expedition->quest != nullptr
                        ? GetAddressFromAsset(expedition->quest, AssetKind::Quest, SavedIn::Expedition, String(QuestPrefix))
                        : String();
    record->biome = GetAddressFromAsset(expedition->biome(), AssetKind::Biome, SavedIn::Expedition, String(BiomePrefix));
    record->beast = SerializeBeast(expedition->beast(), SavedIn::Expedition);
    record->renownReward = expedition->renownReward;
    record->pinIndex = expedition->pinIndex;
    record->pinColor = expedition->pinColor;
    record->locationName = expedition->locationName;
    record->description = expedition->description();
    record->displayName = expedition->displayName();
    record->cluesFound = expedition->cluesFound;
    return record;
}

// The short form, used for expeditions: it stores only species and level, and leaves the strength,
// defense, aggro and modifier fields as the new record has them. The form below, used for the
// battle state, fills those from live statistics.
std::shared_ptr<DMSaveBeast> SaveSystem::SerializeBeast(const std::shared_ptr<BeastData>& beast, const String& context) {
    if (!beast) throw Engine::NullReferenceException("Cannot save a missing beast in " + context + ".");
    auto record = std::make_shared<DMSaveBeast>();
    record->species = GetAddressFromAsset(beast->identity, AssetKind::BeastIdentity, context, String(BeastIdentityPrefix));
    record->level = beast->level;
    return record;
}

std::shared_ptr<DMSaveBeast> SaveSystem::SerializeBeast(const Ref<BeastIdentity>& identity,
                                                        const std::shared_ptr<BeastStats>& stats, const String& context) {
    if (!stats) throw Engine::NullReferenceException("Cannot save a beast without statistics in " + context + ".");
    auto record = std::make_shared<DMSaveBeast>();
    record->species = GetAddressFromAsset(identity, AssetKind::BeastIdentity, context, String(BeastIdentityPrefix));
    // The statistics hand out pointers, and the record takes the values behind them at this
    // moment. Each is checked separately, so the exception says which statistic is null.
    record->level = Deref(stats->level(), "the beast's level");
    record->strength = Deref(stats->strength(), "the beast's strength");
    record->defense = Deref(stats->defense(), "the beast's defense");
    record->aggro = Deref(stats->aggro(), "the beast's aggro");
    // A modifier is optional, and its type and condition are written as a pair. Without one both
    // become None explicitly, so the record never combines a type with a condition that does not
    // belong to it. The weakness below follows the same rule.
    if (const std::shared_ptr<BeastModifier>& modifier = stats->strengthModifier()) {
        record->strengthModifier = modifier->type;
        record->strengthCondition = modifier->condition;
    } else {
        record->strengthModifier = BeastModifier::Type::None;
        record->strengthCondition = BeastConditionType::None;
    }
    if (const std::shared_ptr<BeastModifier>& modifier = stats->weaknessModifier()) {
        record->weaknessModifier = modifier->type;
        record->weaknessCondition = modifier->condition;
    } else {
        record->weaknessModifier = BeastModifier::Type::None;
        record->weaknessCondition = BeastConditionType::None;
    }
    return record;
}

std::shared_ptr<DMSaveBattleState> SaveSystem::SerializeBattleState(const std::shared_ptr<TrackingData>& trackingData) {
    Engine::Debug::Log("Writing the battle state into the autosave.");
    if (!trackingData) throw SaveException("Cannot save the battle state without its hand-over record.");
    const TrackingData& tracking = *trackingData;
    // Only checks the beast first, so a beast without a usable address fails before anything else.
    GetAddressFromAsset(tracking.beast, AssetKind::BeastIdentity, SavedIn::BattleState, String(BeastIdentityPrefix));

    String essence = tracking.essence != nullptr
                         ? GetAddressFromAsset(tracking.essence, AssetKind::Essence, SavedIn::BattleState, String(EssencePrefix))
                         : String();
    std::vector<String> consumables;
    for (const Ref<ConsumableData>& consumable : tracking.consumables) {
        // Skipping closes the gaps: slots holding A, nothing, B are saved as the list A, B. The
        // order survives but the slot numbers do not.
        if (consumable == nullptr) continue;  // empty slots and destroyed assets
        consumables.push_back(
            GetAddressFromAsset(consumable, AssetKind::Consumable, SavedIn::BattleState, String(ConsumablePrefix)));
    }
    std::vector<std::shared_ptr<DMSaveScoringStat>> stats;
    for (const std::shared_ptr<StatData>& stat : tracking.stats) {
        // Unlike a consumable slot, a statistic may not be empty, so a null entry stops the save.
        if (!stat) throw Engine::NullReferenceException("Cannot save a missing statistic in the battle state.");
        auto record = std::make_shared<DMSaveScoringStat>();
        // For records registered through StatTracker this id is the integer value of the
        // enumeration key. Renumbering that enumeration would therefore change what the ids in
        // existing saves stand for.
        record->id = stat->id;
        record->stat = GetAddressFromAsset(stat->scoringStat, AssetKind::ScoringStat, SavedIn::BattleState,
                                           String(ScoringStatPrefix));
        // The value is copied here. The StatData record may be shared with a running tracker, and
        // later changes through ModifyStat do not reach the save.
        record->amount = stat->value;
        stats.push_back(std::move(record));
    }

    auto state = std::make_shared<DMSaveBattleState>();
    state->beast = SerializeBeast(tracking.beast, tracking.beastStats, SavedIn::BattleState);
    state->didPlayerStartFight = tracking.didPlayerStartFight;
    state->essence = essence;
    state->consumables = std::move(consumables);
    state->stats = std::move(stats);
    return state;
}

// ---------------------------------------------------------------------------
// The whole game state

void SaveSystem::WriteGlobalGameDataToSave(const std::shared_ptr<DMSave>& save) {
    // The save's sub-records, the avatar data and the equipment are all resolved before the first
    // assignment, so a null among them leaves the save untouched. The numbered steps then write
    // directly into the save; an exception in a later step leaves the results of earlier ones in
    // place.
    DMSave& s = Deref(save, "the save");
    DMSaveAvatar& avatar = Deref(s.avatar, "the save's avatar record");
    DMSaveWorld& world = Deref(s.world, "the save's world record");
    DMSaveProgression& progression = Deref(s.progression, "the save's progression record");
    DMSaveInventory& inventory = Deref(s.inventory, "the save's inventory record");
    DMSaveMaterials& materials = Deref(s.materials, "the save's materials record");

    Ref<GlobalGameData> g = GlobalGameData::I();
    AvatarData& a = Deref(g->avatarData(), "the avatar data");
    AvatarEquipmentData& e = Deref(a.equipmentData, "the avatar's equipment");

    // 1
    world.selectedExpedition = g->selectedExpedition() ? SerializeExpedition(g->selectedExpedition()) : nullptr;
    // 2
    avatar.renownLevel = a.renownLevel;
    avatar.renownExp = a.renownExp;
    // 3
    avatar.selectedCompanions =
        GetAddressesFromAssets(a.selectedCompanions, AssetKind::Companion, SavedIn::SelectedCompanions, String(CompanionPrefix));
    // 4
    avatar.selectedWeaponType = e.selectedWeapon();
    // 5
    std::vector<std::shared_ptr<DMSaveEquippedWeapon>> equipped;
    // Only unlocked types are visited, so a weapon set held under a locked type is not recorded as
    // equipped. The records of all visited types go into one flat list, in unlocking-list order.
    for (WeaponType type : e.unlockedWeaponTypes) {
        std::optional<std::vector<Ref<Weapon>>> weapons = e.GetEquippedWeapons(type);
        if (!weapons) continue;  // a type without a set has nothing equipped
        for (const Ref<Weapon>& weapon : *weapons) {
            auto record = std::make_shared<DMSaveEquippedWeapon>();
            record->weapon = GetAddressFromAsset(weapon, AssetKind::Weapon, SavedIn::EquippedWeapons, String());
            // The index comes from the equipment data, not from the position in this loop, so it
            // does not depend on how many records of other types precede it.
            record->index = e.GetWeaponIndex(weapon);
            equipped.push_back(std::move(record));
        }
    }
    // The list is handed over only once complete, so a weapon that fails its address check leaves
    // the previous list in the record.
    avatar.equippedWeapons = std::move(equipped);
    // 6
    avatar.equippedArmor = e.equippedArmorSet() != nullptr
                               ? GetAddressFromAsset(e.equippedArmorSet(), AssetKind::ArmorSet, SavedIn::EquippedArmor,
                                                     String(ArmorSetPrefix))
                               : String();
    // 7
    avatar.equippedSnails =
        GetAddressesFromAssets(e.equippedSnails(), AssetKind::SnailCharm, SavedIn::EquippedSnails, String(SnailCharmPrefix));
    // 8
    avatar.upgradedEquipment =
        GetAddressesFromAssets(e.GetAllUpgradedEquipment(), AssetKind::Equipment, SavedIn::UpgradedEquipment, String());
    // 9
    world.expeditions.clear();
    world.expeditions = SerializeExpeditions(&a.expeditions);
    // 10
    progression.companionSlots = a.companionSlots;
    // 11
    progression.unlockedCompanions =
        GetAddressesFromAssets(a.unlockedCompanions, AssetKind::Companion, SavedIn::UnlockedCompanions, String(CompanionPrefix));
    // 12
    progression.unlockedRecycling = a.unlockedRecycling;
    progression.unlockedUpgrading = a.unlockedUpgrading;
    progression.unlockedConditions = a.unlockedConditions;
    progression.unlockedArcane = a.unlockedArcane;
    // 13
    progression.homeCellarLevel = a.roomLevels.Get(HomeBaseRoom::Cellar);
    // Room levels go into separately named fields instead of a keyed list, so a further
    // HomeBaseRoom value is saved only once it has its own field and its own line here.
    progression.homeHearthLevel = a.roomLevels.Get(HomeBaseRoom::Hearth);
    progression.homeKitchenLevel = a.roomLevels.Get(HomeBaseRoom::Kitchen);
    progression.homeWorkshopLevel = a.roomLevels.Get(HomeBaseRoom::Workshop);
    // 14
    std::vector<std::shared_ptr<DMSaveCompanionVisibility>> visibility;
    for (const auto& entry : a.companionVisibility) {
        auto record = std::make_shared<DMSaveCompanionVisibility>();
        record->companion =
            GetAddressFromAsset(entry.Key, AssetKind::Companion, SavedIn::CompanionVisibility, String(CompanionPrefix));
        record->isVisible = entry.Value;
        visibility.push_back(std::move(record));
    }
    progression.companionVisibility = std::move(visibility);
    // 15
    std::vector<std::shared_ptr<DMSaveBiomeStatus>> biomes;
    // Both lists end up in one, told apart by the flag. Unlocked A and B with beaten C give A
    // false, B false, C true. Nothing removes duplicates: a biome present in both lists gets two
    // records, the false one first.
    for (const auto* list : {&a.unlockedBiomes, &a.beatenBiomes}) {
        // Compares the addresses of the lists, not their contents, so two lists with equal entries
        // are still told apart.
        const bool beaten = list == &a.beatenBiomes;
        for (const Ref<BiomeData>& biome : *list) {
            auto record = std::make_shared<DMSaveBiomeStatus>();
            record->biome = GetAddressFromAsset(biome, AssetKind::Biome, SavedIn::UnlockedBiomes, String(BiomePrefix));
            record->hasBeatenBoss = beaten;
            biomes.push_back(std::move(record));
        }
    }
    progression.unlockedBiomes = std::move(biomes);
    // 16
    progression.unlockedWeaponTypes.clear();
    for (WeaponType type : e.unlockedWeaponTypes) progression.unlockedWeaponTypes.push_back(type);
    // 17
    QuestManager& quests = Deref(g->questManager(), "the quest manager");
    progression.completedQuests =
        GetAddressesFromAssets(quests.allCompletedQuests(), AssetKind::Quest, SavedIn::CompletedQuests, String(QuestPrefix));
    // 18: every type's weapons, the unlocked types first.
    inventory.weapons.clear();
    std::vector<WeaponType> inventoryTypes;
    // With Bow and Sword unlocked in that order, the result is Bow, Sword, Hammer, Dagger,
    // Spellbook.
    for (WeaponType type : e.unlockedWeaponTypes) inventoryTypes.push_back(type);
    for (WeaponType type : AllWeaponTypes) {
        // The test keeps an unlocked type from being listed twice, which would write its weapons
        // twice. A locked type is found only through AllWeaponTypes, so a new weapon type has to
        // be added there or its weapons are left out while it is locked.
        if (!e.unlockedWeaponTypes.Contains(type)) inventoryTypes.push_back(type);
    }
    for (WeaponType type : inventoryTypes) {
        for (const Ref<Weapon>& weapon : e.GetWeaponInventory(type)) {
            inventory.weapons.push_back(GetAddressFromAsset(weapon, AssetKind::Weapon, SavedIn::WeaponInventory, String()));
        }
    }
    // 19
    inventory.armor =
        GetAddressesFromAssets(e.GetArmorInventory(), AssetKind::ArmorSet, SavedIn::ArmorInventory, String(ArmorSetPrefix));
    // 20
    inventory.snails =
        GetAddressesFromAssets(e.GetSnailInventory(), AssetKind::SnailCharm, SavedIn::SnailInventory, String(SnailCharmPrefix));
    // 21
    materials.dust = a.dust;
    // 22
    materials.sparks.clear();
    AvatarSparkData& sparks = Deref(a.sparkData, "the avatar's sparks");
    // Entries are written without looking at the amounts, so a spark type with zero sparks and
    // zero motes still gets a record. A null amounts entry throws, after the records before it
    // have already been added.
    for (const auto& entry : sparks.GetAll()) {
        const SparkAmounts& amounts = Deref(entry.Value, "a spark entry");
        auto record = std::make_shared<DMSaveSparks>();
        record->type = GetAddressFromAsset(entry.Key, AssetKind::Spark, SavedIn::Sparks, String(SparkPrefix));
        record->sparks = amounts.sparks;
        record->motes = amounts.motes;
        materials.sparks.push_back(std::move(record));
    }
}

} // namespace DM
