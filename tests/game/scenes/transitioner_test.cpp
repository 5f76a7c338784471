// SceneTransitioner: the steps of a transition, the hand-out, the set-up
// report, and what a newer request does to a running one.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/core/AssetManager.h"
#include "TransitionFixture.h"

namespace {

using namespace Engine;
using namespace SceneTesting;
using DM::SceneData;
using DM::SceneID;
using DM::SceneTransitioner;

// The first test passes this as a shared_ptr and compares the pointer that comes out, so identity
// matters and the value does not.
struct Expedition {
    int pin = 3;
};

TEST_F(TransitionTest, TheSameDataReachesEveryReceiverOnceInactiveOnesIncluded) {
    Testing::LogCapture log;
    // Neither receiver reports, so the scene stays not set up until the test itself makes the
    // report further down.
    builders[SceneID::MainMenu] = [] {
        AddReceiver("active", Report::None);
        auto parent = GameObject::New("parent");
        parent->SetActive(false);
        auto child = GameObject::New("inactive");
        child->transform()->SetParent(parent->transform());
        // The child's own active flag is untouched. It is inactive because its parent is, and the
        // hand-out must still find it.
        child->AddComponent<Receiver>()->report = Report::None;
    };
    auto expedition = std::make_shared<Expedition>();
    // The two payloads have different types, and the type is what GetData uses below to tell them
    // apart.
    transitioner->TransitionToScene(SceneID::MainMenu, expedition, SceneID::Battle);
    EXPECT_TRUE(overlay->isOpening()) << "the overlay opens first";
    StepUntil([] { return Journal().size() >= 2; }, 100);
    // A hard stop, because the lines after it index the journal and a run that hit the step limit
    // may have left it short.
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[0].receiver, "active");
    EXPECT_EQ(Journal()[1].receiver, "inactive");
    for (const Received& r : Journal()) {
        EXPECT_EQ(r.data, Journal()[0].data) << "one SceneData object for all";
        EXPECT_EQ(r.activeScene, "MainMenu") << "the new scene is active";
        EXPECT_TRUE(r.overlayOpen);
        EXPECT_FALSE(r.isSceneSetUp);
    }
    EXPECT_EQ(Journal()[0].data->GetData<std::shared_ptr<Expedition>>(), expedition);
    EXPECT_EQ(Journal()[0].data->GetData<SceneID>(), SceneID::Battle);
    EXPECT_EQ(SceneTransitioner::GetCurrentSceneID(), SceneID::MainMenu);

    Step(10);
    EXPECT_TRUE(overlay->isOpen()) << "the overlay waits for the scene's report";
    EXPECT_FALSE(log.Contains("is set up"));

    // The flag changes inside the call, while the returned task completes later, when the overlay
    // has closed. The two are therefore checked on either side of the stepping.
    Task<> report = transitioner->MarkSceneAsSetUp(true);
    EXPECT_TRUE(transitioner->isSceneSetUp);
    StepUntil([&] { return report.IsCompleted(); }, 20);
    EXPECT_TRUE(overlay->isClosed());
    Step();
    EXPECT_TRUE(log.Contains("Scene MainMenu is set up"));
    EXPECT_EQ(Journal().size(), 2u) << "each receiver once";
    EXPECT_EQ(log.Count(LogType::Warning) + log.ErrorCount(), 0) << ::testing::PrintToString(log.Conditions());
}

TEST_F(TransitionTest, LeavingABattleUnloadsItsGroupBeforeTheResultsLoad) {
    Testing::LogCapture log;
    Enter(SceneID::Battle);
    Task<Ref<TextAsset>> asset = DM::AssetManager::I()->Load<TextAsset>("text/a", DM::AssetGroup::Battle, "test");
    Step();
    ASSERT_TRUE(AssetDatabase::IsLoaded("text/a"));
    // Starts as true so that a probe that never ran fails the test instead of passing it.
    bool loadedAtHandOut = true;
    Receiver::probe = [&] { loadedAtHandOut = AssetDatabase::IsLoaded("text/a"); };
    transitioner->TransitionToScene(SceneID::Scoring);
    // The battle's own entry was the first, so the results are the second.
    StepUntilEntered(2);
    EXPECT_FALSE(loadedAtHandOut);
    EXPECT_TRUE(log.Contains("Released 1 asset of asset group Battle"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TransitionTest, ARequestWhileTheFirstOpensTheOverlayCancelsItAtTheFirstCheckpoint) {
    Testing::LogCapture log;
    transitioner->TransitionToScene(SceneID::RegionMap);
    // No frame is stepped between the requests, so the first has got no further than starting to
    // open the overlay.
    transitioner->TransitionToScene(SceneID::HomeBase);
    StepUntilEntered(1);
    EXPECT_EQ(built[SceneID::RegionMap], 0) << "the first never loaded its scene";
    EXPECT_EQ(built[SceneID::HomeBase], 1);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0].activeScene, "HomeBase");
    EXPECT_EQ(log.CountContaining(LogType::Warning, "RegionMap was cancelled"), 1);
    EXPECT_EQ(log.ErrorCount(), 0) << "a double click never raises the error report";
}

TEST_F(TransitionTest, RapidRequestsRunOneAfterAnotherAndTheLastWins) {
    Testing::LogCapture log;
    int overlapping = 0;
    // The probe runs once the receipt is in the journal. A single hand-out adds 1 - 1 = 0, and a
    // second one would add 2 - 1 = 1.
    Receiver::probe = [&] { overlapping += static_cast<int>(Journal().size()) - 1; };
    transitioner->TransitionToScene(SceneID::RegionMap);
    transitioner->TransitionToScene(SceneID::Battle);
    transitioner->TransitionToScene(SceneID::HomeBase);
    StepUntilEntered(1);
    // Extra frames give a superseded request the time to show up late, if it could.
    Step(5);
    EXPECT_EQ(built[SceneID::RegionMap], 0);
    EXPECT_EQ(built[SceneID::Battle], 0);
    EXPECT_EQ(built[SceneID::HomeBase], 1);
    EXPECT_EQ(overlapping, 0);
    // Three requests with one winner leave two cancellations, one warning for each.
    EXPECT_EQ(log.CountContaining(LogType::Warning, "was cancelled"), 2);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(SceneTransitioner::GetCurrentSceneID(), SceneID::HomeBase);
}

TEST_F(TransitionTest, ATransitionCancelledAfterItsLoadHandsNothingOut) {
    Testing::LogCapture log;
    transitioner->TransitionToScene(SceneID::RegionMap);
    // An open overlay with nothing built yet is the gap between the start of the load and its end.
    // The second request has to fall in that gap for this case to be tested.
    StepUntil([&] { return overlay->isOpen(); }, 20);
    ASSERT_EQ(built[SceneID::RegionMap], 0) << "the scene load is in flight";
    transitioner->TransitionToScene(SceneID::HomeBase);
    StepUntilEntered(1);
    // A load that has begun is finished, not aborted. The cancellation takes effect after it,
    // before the hand-out.
    EXPECT_EQ(built[SceneID::RegionMap], 1) << "its scene loaded";
    ASSERT_EQ(Journal().size(), 1u) << "but its receivers got nothing";
    EXPECT_EQ(Journal()[0].activeScene, "HomeBase");
    EXPECT_EQ(log.CountContaining(LogType::Warning, "after its scene loaded"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TransitionTest, ASceneThatNeverReportsWaitsUntilANewerTransitionCancelsIt) {
    Testing::LogCapture log;
    builders[SceneID::RegionMap] = [] { AddReceiver("silent", Report::None); };
    transitioner->TransitionToScene(SceneID::RegionMap);
    StepUntil([] { return !Journal().empty(); }, 100);
    Step(60);
    EXPECT_TRUE(overlay->isOpen());
    EXPECT_FALSE(transitioner->isSceneSetUp);
    transitioner->TransitionToScene(SceneID::HomeBase);
    // The silent receiver's entry is already in the journal, so the home base brings the count to
    // two.
    StepUntilEntered(2);
    EXPECT_EQ(log.CountContaining(LogType::Warning, "RegionMap was left before it reported"), 1);
    EXPECT_EQ(Journal().back().activeScene, "HomeBase");
    EXPECT_TRUE(log.Contains("Scene HomeBase is set up"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TransitionTest, OnlyTheFirstReportAfterTheHandOutCounts) {
    builders[SceneID::Loading] = [] { AddReceiver("loading", Report::KeepOverlay); };
    transitioner->TransitionToScene(SceneID::Loading);
    // Both conditions are needed: the flag shows that the report was made, the journal that it
    // came from this scene's receiver.
    StepUntil([&] { return transitioner->isSceneSetUp && !Journal().empty(); }, 100);
    // This second report asks for the overlay to close. It is ignored, and its task comes back
    // already completed.
    Task<> late = transitioner->MarkSceneAsSetUp(true);
    EXPECT_TRUE(late.IsCompletedSuccessfully());
    Step(5);
    EXPECT_TRUE(overlay->isOpen()) << "the loading scene keeps the overlay up";
}

TEST_F(TransitionTest, AReportMadeBeforeTheHandOutCountsForTheOldSceneOnly) {
    builders[SceneID::RegionMap] = [] { AddReceiver("old", Report::None); };
    builders[SceneID::HomeBase] = [] { AddReceiver("new", Report::None); };
    transitioner->TransitionToScene(SceneID::RegionMap);
    StepUntil([] { return !Journal().empty(); }, 100);
    transitioner->TransitionToScene(SceneID::HomeBase);
    // One frame gets the new transition under way but not yet to its hand-out, which is where the
    // late report must land.
    Step();
    Discard(transitioner->MarkSceneAsSetUp(false));  // the old scene, late
    StepUntil([] { return Journal().size() >= 2; }, 100);
    EXPECT_FALSE(transitioner->isSceneSetUp) << "cleared again at the hand-out";
    // The new receiver never reports, so a flag that turned true in these frames could only stem
    // from the old scene's report.
    Step(20);
    EXPECT_FALSE(transitioner->isSceneSetUp);
    EXPECT_TRUE(overlay->isOpen());
}

TEST_F(TransitionTest, AFastTransitionFromBootOpensNoOverlayAndUnloadsNothing) {
    Testing::LogCapture log;
    // The asset belongs to the battle group although no battle is being left, so a transition that
    // released groups regardless would unload it.
    Discard(DM::AssetManager::I()->Load<TextAsset>("text/a", DM::AssetGroup::Battle, "test"));
    Step();
    builders[SceneID::Loading] = [] { AddReceiver("loading", Report::KeepOverlay); };
    // The payload is a ready SceneData here, not loose values, and the last argument asks for the
    // fast transition.
    transitioner->TransitionToScene(SceneID::Loading, std::make_shared<SceneData>(SceneID::HomeBase), true);
    EXPECT_TRUE(overlay->isClosed());
    StepUntil([] { return !Journal().empty(); }, 100);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_FALSE(Journal()[0].overlayOpen) << "a fast transition leaves the overlay as it was";
    EXPECT_EQ(Journal()[0].data->GetData<SceneID>(), SceneID::HomeBase);
    EXPECT_TRUE(AssetDatabase::IsLoaded("text/a"));
    EXPECT_FALSE(log.Contains("Released"));
}

TEST_F(TransitionTest, ADuplicateTransitionerRemovesItselfAtOnce) {
    auto other = GameObject::New("second")->AddComponent<SceneTransitioner>();
    // The duplicate is gone before AddComponent returns, so the reference is already false without
    // a frame stepped.
    EXPECT_FALSE(other);
    EXPECT_EQ(SceneTransitioner::I(), transitioner);
    EXPECT_TRUE(transitioner->gameObject()->isPersistent());
    Enter(SceneID::HomeBase);
    EXPECT_TRUE(transitioner) << "it survives scene loads";
}

TEST_F(TransitionTest, ATransitionToAnUnknownSceneFailsClearlyAndLaterOnesStillRun) {
    Testing::LogCapture log;
    transitioner->TransitionToScene(SceneID::None);
    // The failure surfaces in the log and not as an exception at the call, so the test steps a
    // frame and then reads the log.
    Step();
    EXPECT_EQ(log.CountContaining(LogType::Exception, "has no scene key"), 1);
    // A failed request must not block the ones queued behind it.
    Enter(SceneID::HomeBase);
    EXPECT_EQ(SceneTransitioner::GetCurrentSceneID(), SceneID::HomeBase);
}

} // namespace
