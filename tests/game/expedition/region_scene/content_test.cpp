// The authored region scene: entered through the scene transitioner with a
// forest expedition and three companions, it sets up the biome's region with
// every panel bound, and a walk onto the beast hands the fight to the battle.
#include <gtest/gtest.h>

#include "RegionSceneFixture.h"
#include "game/data/EssenceData.h"
#include "game/expedition/ExpeditionDebugTools.h"
#include "game/expedition/RitualLocationViewController.h"
#include "engine/async/Task.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/GamepadCursor.h"
#include "game/expedition/RegionStatsView.h"
#include "game/expedition/TrackingBeastTraitsView.h"

namespace RegionSceneTests {
namespace {

// Loads authored assets by address, hands an expedition to the scene transitioner and follows the
// resulting region scene through to the battle hand-over. Load turns an asynchronous asset load
// into a plain call by stepping the game until the task completes. The test is one long chain: the
// loaded biome, beast and companions feed the hand-over, the started scene is inspected, and then
// its beast is walked onto. Later parts work on the scene as the earlier ones left it, so their
// order matters.
class RegionContent : public RegionSceneTest {
protected:
    template <class T>
    Ref<T> Load(const char* address) {
        Engine::Task<Ref<T>> loading = DM::AssetManager::I()->Load<T>(String(address), DM::AssetGroup::Global, "test");
        StepUntil([&] { return loading.IsCompleted(); }, 10);
        EXPECT_TRUE(loading.IsCompletedSuccessfully()) << address;
        // A failed load is recorded by the EXPECT above and comes back as an empty Ref, since
        // gtest's ASSERT macros cannot be used in a function that returns a value. The caller has
        // to check what it gets.
        return loading.IsCompletedSuccessfully() ? loading.Result() : Ref<T>();
    }
};

TEST_F(RegionContent, TheForestRegionSetsUpWithItsPanelsAndAWalkOntoTheBeastStartsTheFight) {
    auto forest = Load<DM::BiomeData>("Biomes/Forest");
    auto drake = Load<DM::BeastIdentity>("Beasts/Emberdrake");
    ASSERT_TRUE(forest && drake);
    for (const char* companion : {"Companions/Owl", "Companions/Hound", "Companions/Sage"})
        avatar->selectedCompanions.Add(Load<DM::CompanionData>(companion));
    auto hunt = std::make_shared<DM::ExpeditionData>();
    hunt->biome(forest);
    hunt->beast(std::make_shared<DM::BeastData>(drake, 1));

    transitioner->isSceneSetUp = true;
    transitioner->TransitionToScene(DM::SceneID::RegionMap, hunt);
    Ref<DM::RegionViewController> scene;
    StepUntil(
        [&] {
            // The controller is looked up again on each pass because it does not exist until the
            // new scene is in. Waiting for the reaction tree as well keeps the checks below from
            // reading a state that is still changing.
            scene = DM::RegionViewController::I();
            return scene && scene->isStarted && !scene->reactionTree()->isResolving();
        },
        600);
    ASSERT_TRUE(scene && scene->isStarted);
    EXPECT_TRUE(transitioner->isSceneSetUp);
    EXPECT_EQ(log.ErrorCount(), 0);

    // The ritual location, the story triggers and the debug menu are in place.
    ASSERT_TRUE(scene->ritualLocationViewController);
    EXPECT_EQ(scene->ritualLocationViewController->arcaneEssence->address(), "Essences/ArcaneEssence");
    EXPECT_TRUE(log.Contains("Dialogue trigger: TrackingStarted"));
    auto debugTools = Engine::Object::FindObjectOfType<DM::ExpeditionDebugTools>();
    ASSERT_TRUE(debugTools);
    EXPECT_TRUE(debugTools->viewControllerPrefab);
    scene->SpawnRitualLocation();
    EXPECT_TRUE(scene->ritualLocationViewController->ritualCell);

    EXPECT_EQ(scene->region()->size(), 5);
    for (DM::RegionObjectType type :
         {DM::RegionObjectType::Settlement, DM::RegionObjectType::Beast, DM::RegionObjectType::CorruptionPool,
          DM::RegionObjectType::Tracks, DM::RegionObjectType::Clue, DM::RegionObjectType::Lure,
          DM::RegionObjectType::Material, DM::RegionObjectType::Obstacle, DM::RegionObjectType::Tower})
        EXPECT_TRUE(scene->objectPrefabs()->ContainsKey(type)) << DM::ToString(type);
    EXPECT_GE(scene->region()->GetObjectCount(DM::RegionObjectType::Settlement), 1);
    EXPECT_EQ(scene->region()->GetObjectCount(DM::RegionObjectType::Beast), 1);
    // A hexagonal map of size 5 has one centre cell and rings of 6, 12, 18, 24 and 30 cells: 1 +
    // 90 = 91.
    EXPECT_EQ(scene->view->cellViews.size(), 91u);
    EXPECT_EQ(scene->statsView->region(), scene->region());
    EXPECT_EQ(scene->beastTraitsView->stats(), scene->beastStats());
    ASSERT_EQ(scene->chosenCompanions().Count(), 3);
    EXPECT_TRUE(scene->companionViewController->gameObject()->activeSelf());
    EXPECT_EQ(scene->companionViewController->companions().Count(), 3);

    // The cursor is held one ring outside the map, and hands over to the side panels.
    const auto& view = scene->view;
    ASSERT_TRUE(scene->gamepadCursor->hasExtents());
    // The three coordinates of a cell add up to zero. The upper and lower limits are taken at
    // distance 6, the map size of 5 plus one, and the side limits at distance 5. The left limit
    // belongs to the positive first coordinate.
    EXPECT_FLOAT_EQ(scene->gamepadCursor->topExtent(), view->CoordsToWorld(Vector3Int(0, 6, -6)).y);
    EXPECT_FLOAT_EQ(scene->gamepadCursor->bottomExtent(), view->CoordsToWorld(Vector3Int(0, -6, 6)).y);
    EXPECT_FLOAT_EQ(scene->gamepadCursor->leftExtent(), view->CoordsToWorld(Vector3Int(5, -5, 0)).x);
    EXPECT_FLOAT_EQ(scene->gamepadCursor->rightExtent(), view->CoordsToWorld(Vector3Int(-5, 5, 0)).x);
    scene->gamepadCursor->onPushLeft.Invoke();
    EXPECT_EQ(Group::GetFocusedGroup(DM::RegionViewController::FocusContext), scene->statsView->toggleButtonGroup);
    // Hiding the cursor is given one step to happen, while its return after onNavigateAway is
    // expected at once, with no step between.
    Step();
    EXPECT_FALSE(scene->gamepadCursor->gameObject()->activeSelf()) << "no cursor while a panel has focus";
    scene->statsView->onNavigateAway.Invoke();
    EXPECT_FALSE(Group::GetFocusedGroup(DM::RegionViewController::FocusContext));
    EXPECT_TRUE(scene->gamepadCursor->gameObject()->activeSelf());
    scene->gamepadCursor->onPushRight.Invoke();
    EXPECT_EQ(Group::GetFocusedGroup(DM::RegionViewController::FocusContext), scene->beastTraitsView->toggleButtonGroup);
    scene->beastTraitsView->onNavigateAway.Invoke();
    EXPECT_FALSE(Group::GetFocusedGroup(DM::RegionViewController::FocusContext));

    // Straight onto the beast, and fight.
    scene->GotoCoords(scene->beast()->coords(), false);
    // The options do not appear in the same call as the move, so the pool is polled until it holds
    // at least one.
    StepUntil([&] { return scene->choice->view->optionPool->GetAll<DM::RegionChoiceOptionView>().Count() > 0; }, 300);
    bool fought = false;
    const auto options = scene->choice->view->optionPool->GetAll<DM::RegionChoiceOptionView>();
    for (const auto& option : options.items()) {
        if (option->label->text().str() != "Fight") continue;
        // The loop ends after this click, so the fight is chosen once. The flag separates a
        // missing option from a click that leads nowhere.
        option->button->onClicked.Invoke();
        fought = true;
        break;
    }
    ASSERT_TRUE(fought);
    ASSERT_TRUE(StepUntilArrival(600));
    EXPECT_EQ(Arrivals().back().scene, DM::SceneID::Battle);
    auto tracking = Arrivals().back().data->GetData<std::shared_ptr<DM::TrackingData>>();
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->beast, drake);
    EXPECT_TRUE(tracking->didPlayerStartFight);
    // The size is asserted first because the entries are read by index below, where their order is
    // part of what is checked.
    ASSERT_EQ(tracking->stats.size(), 3u);
    EXPECT_EQ(tracking->stats[0]->scoringStat->address(), "Scoring/CompanionsUsed");
    EXPECT_EQ(tracking->stats[1]->scoringStat->address(), "Scoring/BeastTraitsDiscovered");
    EXPECT_EQ(tracking->stats[2]->scoringStat->address(), "Scoring/ResourcesCollected");
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
} // namespace RegionSceneTests
