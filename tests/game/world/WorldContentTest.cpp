// The authored world content: the biome with its beast and appearance, the
// companions, the quests, the tables and the mote lookup load and answer.
#include <gtest/gtest.h>


#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "game/data/AvatarData.h"
#include "game/data/DataTestSupport.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/QuestData.h"
#include "game/data/StatData.h"
#include "game/state/BeastStats.h"
#include "support/LogCapture.h"
#include "support/ContentDir.h"

namespace WorldTests {
namespace {

using namespace DM;
using Engine::Addressables;
using Engine::AssetDatabase;
using Engine::AsyncOperationStatus;
using Engine::Ref;

// Loads authored assets by address from the content directory and checks that their references and
// numbers fit together. The fixture clears the static asset database before and after a test and
// points it at the content root in between. Load starts a request, steps the engine once and hands
// back the result. The tests then follow references from one asset to another and compare them
// with assets loaded by their own address, which works only if both ways lead to the same object.
Engine::String ContentRoot() {
    return Engine::String(DM_CONTENT_DIR);
}

class WorldContentTest : public DataTests::DataTest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        DataTest::SetUp();
        // Set after the Clear above, so that the database starts out empty and then gets this
        // root.
        AssetDatabase::SetContentRoot(ContentRoot());
    }
    void TearDown() override {
        DataTest::TearDown();
        AssetDatabase::Clear();
    }

    // A request completes during Step, not when it is made, so the handle is read only afterwards.
    // The status check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value; callers therefore assert the result before they read through it.
    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Addressables::LoadAssetAsync<T>(key);
        Step();
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }
};

TEST_F(WorldContentTest, TheBiomeNamesItsBeastAndItsLookForTheBeastsElement) {
    Testing::LogCapture log;
    auto forest = Load<BiomeData>("Biomes/Forest");
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->address(), "Biomes/Forest");
    EXPECT_EQ(forest->biome, Biome::Forest);
    // Fatal on purpose, since the next line indexes the first beast.
    ASSERT_GE(forest->beasts.size(), 1u);
    Ref<BeastIdentity> drake = forest->beasts[0].shardIdentity;
    ASSERT_TRUE(drake);
    EXPECT_EQ(drake->displayName, "Emberdrake");
    ASSERT_TRUE(drake->element);
    // The drake's own element picks the slot, so this fails if either the element or the biome's
    // appearance slots are authored wrongly.
    EXPECT_EQ(forest->GetBeastAppearance(drake->element->elementType),
              Load<BeastAppearanceData>("Beasts/Appearances/EmberdrakeForest"));
    EXPECT_EQ(forest->maxBeastLevel, 3);
    EXPECT_EQ(forest->locationNames.size(), 3u);

    // Aggro 6 falls by one every ten levels.
    BeastStats stats(drake, 10);
    EXPECT_EQ(stats.aggro()->amount(), 5);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(WorldContentTest, QuestsCarryTheirRequirementsAndRewards) {
    auto first = Load<QuestData>("Quests/FirstHunt");
    auto second = Load<QuestData>("Quests/TrackTheDrake");
    auto owl = Load<CompanionData>("Companions/Owl");
    auto hound = Load<CompanionData>("Companions/Hound");
    ASSERT_TRUE(first && second && owl && hound);
    EXPECT_EQ(second->prerequisiteQuest, first);
    EXPECT_EQ(first->unlockCompanion, owl);
    EXPECT_EQ(second->unlockCompanion, hound);
    EXPECT_EQ(first->companionVisibilityReward.companion, owl);
    EXPECT_EQ(first->roomUpgrade.room, HomeBaseRoom::Hearth);
    EXPECT_FALSE(first->hasClues());
    EXPECT_TRUE(second->hasClues());
    EXPECT_EQ(second->forceCompanions, (std::vector<Ref<CompanionData>>{owl}));

    ExpeditionData expedition;
    expedition.quest = second;
    auto avatar = std::make_shared<AvatarData>();
    avatar->renownLevel = 1;
    EXPECT_EQ(expedition.biome(), Load<BiomeData>("Biomes/Forest"));
    EXPECT_EQ(expedition.beast()->level, 3);
    EXPECT_FALSE(expedition.CanDepartOnExpedition(avatar));
    // Renown stays at 1, so the refusal before came from the clues alone, and two of them are
    // enough.
    expedition.cluesFound = 2;
    EXPECT_TRUE(expedition.CanDepartOnExpedition(avatar));
}

TEST_F(WorldContentTest, TablesAndTheMoteLookupAnswerFromTheirText) {
    Testing::LogCapture log;
    EXPECT_EQ(Load<LinearTable>("Tables/RenownBeastLevel")->GetValue(2), 2);
    EXPECT_EQ(Load<LinearTable>("Tables/RenownBeastLevel")->GetValue(3), 3);
    EXPECT_EQ(Load<LinearTable>("Tables/BeastLevelRenownReward")->GetValue(3), 220);
    EXPECT_EQ(Load<LinearTable>("Tables/RenownPerLevel")->GetValue(0), 200);

    auto lookup = Load<MoteDataLookup>("Motes/MoteDataLookup");
    auto forest = Load<BiomeData>("Biomes/Forest");
    auto drake = Load<BeastIdentity>("Beasts/Emberdrake");
    ASSERT_TRUE(lookup && forest && drake);
    EXPECT_EQ(lookup->GetMoteDropAmount(2), 9);
    const std::vector<Mote> motes = lookup->GetDroppedMoteTypes(forest, drake);
    // Must be fatal, because motes[1] is read next.
    ASSERT_EQ(motes, (std::vector<Mote>{Mote::Ember, Mote::Bloom}));
    EXPECT_EQ(lookup->GetMoteData(motes[1]), Load<SparkData>("Sparks/Bloom"));

    StatData turns(0, Load<ScoringStatData>("Scoring/TurnsPlayed"), 10);
    // Ten turns give a share of 0.17, so 17 of 100 renown, which ties the authored asset to the
    // falloff rule.
    EXPECT_EQ(turns.CalculateRenown(100), 17);
    EXPECT_EQ(turns.address(), "Scoring/TurnsPlayed");
    EXPECT_EQ(log.ErrorCount(), 0);
    // The lookup warns when it falls back to its default motes, so no warning means that the
    // forest and drake pair has a real entry.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

} // namespace
} // namespace WorldTests
