// The authored results scene and its data: the scene document loads by name
// from the catalogue, is wired whole, and plays the debug hand-over.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/scoring/ResultsScene.h"
#include "ScoringFixture.h"
#include "support/ContentDir.h"

namespace ScoringTesting {
namespace {

using Engine::Ref;
using Engine::String;

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

class ContentTest : public ScoringTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        ScoringTest::SetUp();
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
    }
    void TearDown() override {
        ScoringTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // Loads the results scene by name and returns its controller.
    Ref<DM::ScoringScreenViewController> LoadResults() {
        Engine::SceneManager::LoadScene("Results");
        StepUntil([] { return Engine::SceneManager::GetActiveScene().name() == "Results"; }, 10);
        return Engine::Object::FindObjectOfType<DM::ScoringScreenViewController>(true);
    }

    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Engine::Addressables::LoadAssetAsync<T>(key);
        Step();
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }
};

TEST_F(ContentTest, TheResultsSceneReplacesAStandInAndIsWiredWhole) {
    // The runner registers code stand-ins for its scenes; the document takes scene 4 back.
    Engine::SceneManager::Register({"Results", -1, DM::ResultsScene::Key, [](Engine::Scene) {}});
    DM::ResultsScene::Register();
    Testing::LogCapture log;
    Ref<DM::ScoringScreenViewController> c = LoadResults();
    ASSERT_TRUE(c) << testing::PrintToString(log.Conditions());
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());

    EXPECT_TRUE(c->renownLevelRequirementsTable && c->moteDataLookup && c->titleText && c->titleFader);
    EXPECT_TRUE(c->playerDiedTextFader && c->beastRampagedTextFader && c->totalRenownView && c->renownMeter);
    EXPECT_TRUE(c->trackingStats && c->battleStats && c->collectedMotesView && c->companionFader);
    EXPECT_TRUE(c->returnHomeButton && c->returnHomeFader && c->turnsPlayed && c->companionsUsed);
    EXPECT_FALSE(String::IsNullOrEmpty(c->titlePlayerDiedString));
    EXPECT_FALSE(String::IsNullOrEmpty(c->titleBeastFleeString));
    EXPECT_FALSE(String::IsNullOrEmpty(c->titleBeastDefeatedString));
    EXPECT_FALSE(c->returnHomeButton->interactable()) << "the button waits for the reveal";
    ASSERT_TRUE(c->returnHomeButton->group().As<Kelmo::ToggleButtonGroup>()) << "the button has a focus group";
    for (const auto& fader : c->totalRenownView->faders) EXPECT_TRUE(fader);
    EXPECT_EQ(c->totalRenownView->faders.size(), 4u);

    // A positive requirement for every level the climb can reach.
    for (int32_t level = 0; level <= 500; ++level) EXPECT_GT(c->renownLevelRequirementsTable->GetValue(level), 0) << level;

    // The spark types the debug play asks for, each its own.
    std::set<const void*> sparks;
    for (DM::Mote mote : {DM::Mote::Ember, DM::Mote::Storm, DM::Mote::Arcane, DM::Mote::Iron}) {
        Ref<DM::SparkData> spark = c->moteDataLookup->GetMoteData(mote);
        ASSERT_TRUE(spark) << static_cast<int>(mote);
        EXPECT_GT(spark->motesPerSpark, 0);
        sparks.insert(spark.identity());
    }
    EXPECT_EQ(sparks.size(), 4u);
}

TEST_F(ContentTest, TheDebugPlayRevealsTheAuthoredScreenToItsEnd) {
    Testing::LogCapture log;
    Ref<DM::ScoringScreenViewController> c = LoadResults();
    ASSERT_TRUE(c);
    Step();
    Tap(keyboard->enterKey());
    ASSERT_TRUE(c->sceneData) << testing::PrintToString(log.Conditions());
    EXPECT_TRUE(c->animationCancellation.has_value());
    EXPECT_EQ(c->collectedMotesView->moteViews.Count(), 4);
    StepUntil([&] { return !c->animationCancellation && !c->enabled(); }, 3000);
    EXPECT_FALSE(c->animationCancellation.has_value());
    EXPECT_EQ(c->totalRenown->amount(), c->CalculateTotalRenown());
    EXPECT_TRUE(c->returnHomeButton->interactable());
    auto group = c->returnHomeButton->group().As<Kelmo::ToggleButtonGroup>();
    EXPECT_TRUE(group->isFocused());
    for (const auto& counter : c->collectedMotesView->moteViews.items()) EXPECT_EQ(counter->remainingMotes, 0);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

TEST_F(ContentTest, TheScoringStatisticsOfTheFightAndTheRegionLoad) {
    for (const char* key : {"Scoring/TurnsPlayed", "Scoring/CoresDestroyed", "Scoring/ConditionsTriggered",
                            "Scoring/PickupsCollected", "Scoring/CompanionsUsed", "Scoring/BeastTraitsDiscovered",
                            "Scoring/ResourcesCollected"}) {
        SCOPED_TRACE(key);
        Ref<DM::ScoringStatData> stat = Load<DM::ScoringStatData>(key);
        ASSERT_TRUE(stat);
        EXPECT_EQ(stat->address(), key);
        EXPECT_FALSE(String::IsNullOrEmpty(stat->displayName));
        EXPECT_TRUE(stat->showInList);
    }
}

} // namespace
} // namespace ScoringTesting
