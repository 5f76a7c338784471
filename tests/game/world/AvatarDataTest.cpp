// The avatar's progress: a new game's defaults, sparks and motes with their
// carry, biome and expedition lookups, and insertion-ordered dictionaries.
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/data/DataTestSupport.h"

namespace WorldTests {
namespace {

using namespace DM;
using Engine::Ref;

// Exercises AvatarData on its own, with no global state or save. Each test starts with a new
// avatar held by the fixture, changes it through its methods or public collections, and reads the
// result back. Spark makes a spark type with a chosen number of motes per spark, and All copies
// the amounts into plain pairs so that order and values are compared together. Asking for a count
// already creates an entry, so the order of calls in a test decides the order it expects.
class AvatarDataTest : public DataTests::DataTest {
protected:
    Ref<SparkData> Spark(const char* name, int32_t motesPerSpark = 12) {
        auto spark = Make<SparkData>(name);
        spark->motesPerSpark = motesPerSpark;
        return spark;
    }
    // Copies the counts out while walking, so the result stays as it was when the avatar changes
    // later.
    std::vector<std::pair<Ref<SparkData>, std::pair<int32_t, int32_t>>> All() const {
        std::vector<std::pair<Ref<SparkData>, std::pair<int32_t, int32_t>>> all;
        for (const auto& entry : avatar.sparkData->GetAll()) {
            all.push_back({entry.Key, {entry.Value->sparks, entry.Value->motes}});
        }
        return all;
    }

    AvatarData avatar;
};

TEST_F(AvatarDataTest, ANewAvatarHasTheNewGameDefaults) {
    EXPECT_EQ(avatar.renownLevel, 0);
    EXPECT_EQ(avatar.renownExp, 0);
    EXPECT_EQ(avatar.companionSlots, 1);
    EXPECT_EQ(avatar.craftingSlots, 1);
    EXPECT_EQ(avatar.dust, 0);
    EXPECT_FALSE(avatar.unlockedUpgrading || avatar.unlockedRecycling || avatar.unlockedConditions || avatar.unlockedArcane);
    // Counts cannot be negative, so a sum of 0 means that the three collections are empty.
    EXPECT_EQ(avatar.unlockedBiomes.Count() + avatar.beatenBiomes.Count() + avatar.expeditions.Count(), 0);
    EXPECT_FALSE(avatar.areArcaneBeastsAvailable());
    ASSERT_TRUE(avatar.sparkData && avatar.equipmentData);
    // Collected into a list because the order counts too: Cellar, Hearth, Workshop, Kitchen is the
    // order of insertion.
    std::vector<std::pair<HomeBaseRoom, int32_t>> rooms;
    for (const auto& entry : avatar.roomLevels) rooms.push_back({entry.Key, entry.Value});
    EXPECT_EQ(rooms, (std::vector<std::pair<HomeBaseRoom, int32_t>>{
                         {HomeBaseRoom::Cellar, 1}, {HomeBaseRoom::Hearth, 1}, {HomeBaseRoom::Workshop, 1}, {HomeBaseRoom::Kitchen, 1}}));
}

TEST_F(AvatarDataTest, MotesCarryIntoWholeSparks) {
    auto spark = Spark("Ember");
    struct Case {
        // With 12 motes per spark, 7 + 30 = 37 gives 3 sparks and 1 mote. In the second case a
        // change of 0 still carries the 25 motes already there into 2 sparks and 1 mote.
        int32_t motes, delta, sparksAdded, motesLeft;
    } cases[] = {{7, 30, 3, 1}, {25, 0, 2, 1}, {0, 11, 0, 11}, {0, 12, 1, 0}, {11, 1, 1, 0}};
    for (const Case& c : cases) {
        // Returns the live entry, so the values set below are what ModifyMoteCount works on.
        // Resetting both amounts keeps the cases independent, although they share one spark type.
        auto amounts = avatar.sparkData->GetOrAdd(spark);
        amounts->sparks = 4;
        amounts->motes = c.motes;
        avatar.sparkData->ModifyMoteCount(spark, c.delta);
        EXPECT_EQ(avatar.sparkData->GetSparkCount(spark), 4 + c.sparksAdded) << c.motes << "+" << c.delta;
        EXPECT_EQ(avatar.sparkData->GetMoteCount(spark), c.motesLeft) << c.motes << "+" << c.delta;
    }

    auto other = Spark("Frost", 5);
    // 13 motes at 5 per spark make 2 sparks and leave 3.
    avatar.sparkData->ModifyMoteCount(other, 13);
    EXPECT_EQ(avatar.sparkData->GetSparkCount(other), 2) << "the type's own rate";
    EXPECT_EQ(avatar.sparkData->GetMoteCount(other), 3);
}

TEST_F(AvatarDataTest, SparkCountsNeverGoBelowZero) {
    auto spark = Spark("Ember");
    avatar.sparkData->ModifySparkCount(spark, 3);
    avatar.sparkData->ModifyMoteCount(spark, 5);
    // 3 - 5 stops at 0. The shortfall is not remembered, so adding 2 afterwards gives 2 and not 0.
    avatar.sparkData->ModifySparkCount(spark, -5);
    EXPECT_EQ(avatar.sparkData->GetSparkCount(spark), 0);
    EXPECT_EQ(avatar.sparkData->GetMoteCount(spark), 5) << "motes untouched";
    avatar.sparkData->ModifySparkCount(spark, 2);
    EXPECT_EQ(avatar.sparkData->GetSparkCount(spark), 2);
}

TEST_F(AvatarDataTest, AskingAboutASparkTypeListsItInFirstUseOrder) {
    auto b = Spark("B");
    auto a = Spark("A");
    // Reading is enough to list a type: B is asked about first and A second, and the later change
    // to B does not move it.
    EXPECT_EQ(avatar.sparkData->GetSparkCount(b), 0);
    EXPECT_EQ(avatar.sparkData->GetMoteCount(a), 0);
    avatar.sparkData->ModifySparkCount(b, 2);
    EXPECT_EQ(All(), (decltype(All()){{b, {2, 0}}, {a, {0, 0}}}));

    // With no spark type, reads give null or 0 and add nothing, while the two modifying calls
    // throw.
    EXPECT_EQ(avatar.sparkData->GetOrAdd(Ref<SparkData>()), nullptr);
    EXPECT_EQ(avatar.sparkData->GetSparkCount(Ref<SparkData>()), 0);
    EXPECT_EQ(avatar.sparkData->GetMoteCount(Ref<SparkData>()), 0);
    EXPECT_EQ(avatar.sparkData->amounts.Count(), 2) << "no entry for no spark type";
    EXPECT_THROW(avatar.sparkData->ModifySparkCount(Ref<SparkData>(), 1), Engine::NullReferenceException);
    EXPECT_THROW(avatar.sparkData->ModifyMoteCount(Ref<SparkData>(), 1), Engine::NullReferenceException);

    // The walk is lazy and live: a type first met during it fails its next step.
    auto c = Spark("C");
    EXPECT_THROW(
        {
            for (const auto& entry : avatar.sparkData->GetAll()) {
                static_cast<void>(entry);
                // Adds C during the first pass, which makes the step to the next entry throw.
                avatar.sparkData->GetSparkCount(c);
            }
        },
        Engine::InvalidOperationException);
}

TEST_F(AvatarDataTest, AZeroRateFailsWithoutChangingTheAmounts) {
    auto spark = Spark("Broken", 0);
    avatar.sparkData->ModifySparkCount(spark, 2);
    avatar.sparkData->GetOrAdd(spark)->motes = 3;
    // The division fails before either amount is stored, so 2 sparks and 3 motes must survive.
    EXPECT_THROW(avatar.sparkData->ModifyMoteCount(spark, 4), Engine::DivideByZeroException);
    EXPECT_EQ(avatar.sparkData->GetSparkCount(spark), 2);
    EXPECT_EQ(avatar.sparkData->GetMoteCount(spark), 3);
}

TEST_F(AvatarDataTest, BiomesCountAsUnlockedWhenOpenOrBeaten) {
    auto open = Make<BiomeData>("Forest");
    auto beaten = Make<BiomeData>("Marsh");
    avatar.unlockedBiomes.Add(open);
    avatar.beatenBiomes.Add(beaten);
    EXPECT_TRUE(avatar.IsBiomeUnlocked("Forest"));
    EXPECT_TRUE(avatar.IsBiomeUnlocked("Marsh"));
    EXPECT_FALSE(avatar.IsBiomeUnlocked("Dunes"));
    // Names are compared with case, so the lower-case spelling does not match Forest.
    EXPECT_FALSE(avatar.IsBiomeUnlocked("forest"));
}

TEST_F(AvatarDataTest, ArcaneBeastsAreAvailableFromAnOpenOrBeatenBiome) {
    auto open = Make<BiomeData>("Forest");
    auto beaten = Make<BiomeData>("Marsh");
    // Both biomes have a beast entry without an arcane identity, so having beasts is not enough.
    open->beasts.emplace_back();
    beaten->beasts.emplace_back();
    avatar.unlockedBiomes.Add(open);
    avatar.beatenBiomes.Add(beaten);
    EXPECT_FALSE(avatar.areArcaneBeastsAvailable());
    auto arcane = Make<BeastIdentity>("Arcane");
    beaten->beasts.emplace_back().arcaneIdentity = arcane;
    EXPECT_TRUE(avatar.areArcaneBeastsAvailable()) << "the beaten list is tested too";
    Engine::Object::DestroyImmediate(arcane);
    EXPECT_FALSE(avatar.areArcaneBeastsAvailable()) << "a destroyed identity counts as absent";
}

TEST_F(AvatarDataTest, TheFirstExpeditionOfAQuestIsFound) {
    auto quest = Make<QuestData>("Q1");
    auto free = std::make_shared<ExpeditionData>();
    auto first = std::make_shared<ExpeditionData>();
    auto second = std::make_shared<ExpeditionData>();
    first->quest = quest;
    second->quest = quest;
    // The expedition without a quest comes first, so the search has to pass over a missing quest
    // without failing.
    avatar.expeditions.Add(free);
    avatar.expeditions.Add(first);
    avatar.expeditions.Add(second);
    EXPECT_EQ(avatar.GetExpeditionByQuestId("Q1"), first);
    // An unknown id gives null and does not throw.
    EXPECT_EQ(avatar.GetExpeditionByQuestId("Q2"), nullptr);
}

TEST_F(AvatarDataTest, CompanionVisibilityIsSetOrAddedInInsertionOrder) {
    auto b = Make<CompanionData>("B");
    auto a = Make<CompanionData>("A");
    avatar.SetCompanionVisibility(b, false);
    avatar.SetCompanionVisibility(a, true);
    // Setting B again changes its value from false to true but keeps it ahead of A.
    avatar.SetCompanionVisibility(b, true);
    std::vector<std::pair<Ref<CompanionData>, bool>> entries;
    for (const auto& entry : avatar.companionVisibility) entries.push_back({entry.Key, entry.Value});
    EXPECT_EQ(entries, (std::vector<std::pair<Ref<CompanionData>, bool>>{{b, true}, {a, true}}));
    EXPECT_THROW(avatar.SetCompanionVisibility(Ref<CompanionData>(), true), Engine::ArgumentNullException);
}

} // namespace
} // namespace WorldTests
