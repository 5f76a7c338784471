// The records handed between scenes: the statistics table, the tracking
// record of a hunt without a region, the region's stock and the fight set-up
// built from the hand-over and the avatar's gear.
#include <gtest/gtest.h>

#include "game/data/BowWeapon.h"
#include "game/data/DataTestSupport.h"
#include "game/data/HammerWeapon.h"
#include "game/state/BattleConfig.h"
#include "game/state/BattleEndData.h"
#include "game/state/RegionStats.h"
#include "game/state/StatTracker.h"
#include "game/state/TrackingData.h"
#include "support/LogCapture.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;

// Checks that the records passed from scene to scene start out right and that BattleConfig::Build
// combines them in the right order of precedence. The HandOverTest cases make each record on its
// own and read its state, using TestStat as the key type of the tracker; its value Never is not
// registered in any case, so it stands for an unknown statistic. BattleConfigTest prepares an
// avatar, an expedition and a tracking record first, and its cases then call Build on the three
// and compare the result with the very objects put in.
enum class TestStat : int32_t { Turns = 0, Cores = 1, Conditions = 2, Pickups = 3, Never = 7 };

Engine::String ToString(TestStat stat) {
    switch (stat) {
    case TestStat::Turns: return "Turns";
    case TestStat::Never: return "Never";
    default: return "Other";
    }
}

class HandOverTest : public DataTests::DataTest {};

TEST_F(HandOverTest, ATrackerListsItsStatisticsInRegistrationOrder) {
    StatTracker<TestStat> tracker;
    EXPECT_EQ(tracker.allStats().Count(), 0);
    auto scoring = Make<ScoringStatData>("Score");
    // The registration order 2, 0, 3, 1 matches neither rising nor falling ids, so a tracker that
    // sorted its list would fail the comparison below.
    for (TestStat id : {TestStat::Conditions, TestStat::Turns, TestStat::Pickups, TestStat::Cores}) tracker.RegisterStat(id, scoring);
    std::vector<std::shared_ptr<StatData>> listed = tracker.allStats().ToVector();
    std::vector<int32_t> ids;
    for (const auto& stat : listed) {
        ids.push_back(stat->id);
        EXPECT_EQ(stat->value, 0);
        EXPECT_EQ(stat->scoringStat, scoring);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 0, 3, 1}));

    // ModifyStat adds to the value instead of replacing it: 0 + 3 - 1 gives 2. The list was taken
    // before these calls, so seeing 2 in its second record, Turns, shows that the list holds the
    // tracker's own records and not copies.
    tracker.ModifyStat(TestStat::Turns, 3);
    tracker.ModifyStat(TestStat::Turns, -1);
    EXPECT_EQ(tracker.GetStat(TestStat::Turns)->value, 2);
    EXPECT_EQ(listed[1]->value, 2) << "the records are shared with what was handed over";
    EXPECT_EQ(tracker.GetStat(TestStat::Never), nullptr);
}

TEST_F(HandOverTest, ModifyingAnUnknownStatisticLogsAnErrorNamingIt) {
    StatTracker<TestStat> tracker;
    tracker.RegisterStat(TestStat::Turns, Make<ScoringStatData>("Score"));
    // The capture is made after the registration, so the single error counted below belongs to
    // ModifyStat.
    Testing::LogCapture log;
    tracker.ModifyStat(TestStat::Never, 5);
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("Never"));
    // The refused change must neither land on a registered statistic nor add a new record for the
    // unknown one.
    EXPECT_EQ(tracker.GetStat(TestStat::Turns)->value, 0);
    EXPECT_EQ(tracker.allStats().Count(), 1);
}

TEST_F(HandOverTest, AHuntWithoutARegionCarriesOnlyTheBeast) {
    auto identity = Make<BeastIdentity>("Wolf");
    auto tracking = TrackingData::ForStraightToBattle(identity, 10);
    EXPECT_EQ(tracking->beast, identity);
    ASSERT_TRUE(tracking->beastStats);
    EXPECT_EQ(tracking->beastStats->level()->amount(), 10);
    EXPECT_EQ(tracking->beastStats->aggro()->amount(), 4);
    EXPECT_EQ(tracking->essence, nullptr);
    // The expected value is a vector of three null references: the slots exist but are empty.
    // BattleConfigTest relies on this when it assigns to consumables[1] without resizing.
    EXPECT_EQ(tracking->consumables, (std::vector<Ref<ConsumableData>>(3)));
    EXPECT_TRUE(tracking->stats.empty());
    EXPECT_FALSE(tracking->didPlayerStartFight);
}

TEST_F(HandOverTest, ARegionStartsEmptyWithThreeSlots) {
    RegionStats region;
    for (const auto& counter : {region.materials(), region.recon(), region.crystals(), region.turns()}) {
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->amount(), 0);
        EXPECT_EQ(counter->max(), -1);
    }
    EXPECT_EQ(region.consumables().size(), 3u);
    EXPECT_TRUE(region.beastBuffs().empty());
    EXPECT_FALSE(region.hasDiviningRod());
    EXPECT_FALSE(region.onItemsChanged);

    BattleEndData end;
    EXPECT_EQ(end.drops.Count(), 0);
    EXPECT_TRUE(end.stats.empty());
}

// Gives each input of Build its own recognisable object, so that a case can tell from the result
// which record a value was taken from. The pointers are shared, so a case may change the
// expedition or its quest after SetUp and call Build again.
class BattleConfigTest : public DataTests::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        avatar = std::make_shared<AvatarData>();
        gear = avatar->equipmentData;
        bow = Make<BowKit>("Bow");
        hammer = Make<HammerKit>("Hammer");
        // Both weapons are equipped with the same index 0, yet the cases below get back either one
        // by its type, so equipping the hammer must not push out the bow.
        gear->EquipWeapon(bow, 0);
        gear->EquipWeapon(hammer, 0);
        // The hammer was equipped last, so the bow is selected explicitly; the cases without a
        // forced type expect Bow.
        gear->selectedWeapon(WeaponType::Bow);
        armor = Make<ArmorSetData>("Armor");
        gear->equippedArmorSet(armor);
        snail = Make<SnailCharmData>("Snail");
        gear->equippedSnails().Add(snail);
        companion = Make<CompanionData>("Owl");
        avatar->selectedCompanions.Add(companion);

        biome = Make<BiomeData>("Forest");
        expedition = std::make_shared<ExpeditionData>();
        expedition->biome(biome);
        // The beast is made with level 2, while the first case expects a config level of 10. The
        // two differ, so a Build that copied the beast's level would be noticed.
        tracking = TrackingData::ForStraightToBattle(Make<BeastIdentity>("Wolf"), 2);
        tracking->essence = Make<EssenceData>("Essence");
        // Filling just the middle slot lets the comparison of whole vectors check the position as
        // well as the empty neighbours.
        tracking->consumables[1] = Make<ConsumableData>("Bomb");
    }

    std::shared_ptr<AvatarData> avatar;
    std::shared_ptr<AvatarEquipmentData> gear;
    Ref<BowKit> bow;
    Ref<HammerKit> hammer;
    Ref<ArmorSetData> armor;
    Ref<SnailCharmData> snail;
    Ref<CompanionData> companion;
    Ref<BiomeData> biome;
    std::shared_ptr<ExpeditionData> expedition;
    std::shared_ptr<TrackingData> tracking;
};

TEST_F(BattleConfigTest, WithoutAQuestTheAvatarsGearFights) {
    auto config = BattleConfig::Build(expedition, tracking, avatar);
    EXPECT_EQ(config->biome, biome);
    EXPECT_EQ(config->quest, nullptr);
    EXPECT_EQ(config->beast, tracking->beast);
    EXPECT_EQ(config->essence, tracking->essence);
    EXPECT_EQ(config->consumables, tracking->consumables);
    EXPECT_EQ(config->weaponType, WeaponType::Bow);
    EXPECT_EQ(config->weapons, (std::vector<Ref<Weapon>>{bow}));
    EXPECT_EQ(config->armorSet, armor);
    EXPECT_EQ(config->snails, (std::vector<Ref<SnailCharmData>>{snail}));
    EXPECT_EQ(config->companions, (std::vector<Ref<CompanionData>>{companion}));
    EXPECT_EQ(config->level, 10) << "not set on this road";
}

TEST_F(BattleConfigTest, AQuestForcesOnlyWhatItNames) {
    auto quest = Make<QuestData>("Quest");
    // The expedition still carries Forest, so the check below shows that the quest's biome goes
    // before the expedition's.
    quest->biome = Make<BiomeData>("QuestBiome");
    expedition->quest = quest;
    auto config = BattleConfig::Build(expedition, tracking, avatar);
    EXPECT_EQ(config->biome, quest->biome);
    EXPECT_EQ(config->quest, quest);
    EXPECT_EQ(config->weapons, (std::vector<Ref<Weapon>>{bow})) << "empty forced lists force nothing";
    EXPECT_EQ(config->armorSet, armor);
    EXPECT_EQ(config->companions, (std::vector<Ref<CompanionData>>{companion}));

    // The expedition holds this same quest object, so changing it in place is enough; Build has to
    // run again to take up the change.
    quest->forceWeaponType = true;
    quest->forcedWeaponType = WeaponType::Hammer;
    config = BattleConfig::Build(expedition, tracking, avatar);
    EXPECT_EQ(config->weaponType, WeaponType::Hammer);
    EXPECT_EQ(config->weapons, (std::vector<Ref<Weapon>>{hammer})) << "the equipped weapons of the fixed type";

    auto forcedBow = Make<BowKit>("ForcedBow");
    auto forcedArmor = Make<ArmorSetData>("ForcedArmor");
    auto forcedCompanion = Make<CompanionData>("ForcedOwl");
    // The fixed type is still Hammer here, which sets the two ways of forcing a weapon against
    // each other. The forced bow decides both the weapon list and the weapon type.
    quest->forceWeapons = {forcedBow};
    quest->forceArmorSet = forcedArmor;
    quest->forceCompanions = {forcedCompanion};
    config = BattleConfig::Build(expedition, tracking, avatar);
    EXPECT_EQ(config->weaponType, WeaponType::Bow) << "the first forced weapon's type wins over the fixed type";
    EXPECT_EQ(config->weapons, (std::vector<Ref<Weapon>>{forcedBow}));
    EXPECT_EQ(config->armorSet, forcedArmor);
    EXPECT_EQ(config->companions, (std::vector<Ref<CompanionData>>{forcedCompanion}));
    EXPECT_EQ(config->snails, (std::vector<Ref<SnailCharmData>>{snail})) << "charms are always the avatar's";
}

} // namespace
} // namespace StateTests
