// The region map's story moments reported to the dialogue manager over a
// scripted visit: tracking started, materials gained (never spent), a
// companion used, the beast revealed, the region failed; and the component
// leaving cleanly.
#include <gtest/gtest.h>

#include "RegionSceneFixture.h"
#include "engine/core/Object.h"
#include "game/expedition/Scout.h"
#include "game/expedition/TrackingDialogueTriggers.h"

namespace RegionSceneTests {
namespace {

// Story moments are raised on a running region, and the dialogue component is judged by the lines
// it leaves in the log. The component is wired before Enter, so it also catches the start of the
// visit. Counts are running totals, not changes since the previous check.
class TrackingTriggers : public RegionSceneTest {
protected:
    void SetUp() override {
        RegionSceneTest::SetUp();
        avatar->selectedCompanions.Add(CompanionOf<DM::Scout>("Owl"));
        BuildScene();
        triggers = Child(root, "DialogueTriggers")->AddComponent<DM::TrackingDialogueTriggers>();
        triggers->controller = controller;
        Enter();
        ASSERT_TRUE(controller->isStarted);
    }
    // The match is by substring, so a trigger whose name begins with the name asked for is counted
    // too.
    int Fired(const char* trigger) const { return log.CountContaining(std::string("Dialogue trigger: ") + trigger); }

    Ref<DM::TrackingDialogueTriggers> triggers;
};

TEST_F(TrackingTriggers, AScriptedVisitReportsEachMomentOnce) {
    EXPECT_EQ(Fired("TrackingStarted"), 1);

    Engine::Discard(stats()->materials()->Gain(3));
    Engine::Discard(stats()->materials()->Lose(2));
    Engine::Discard(stats()->materials()->Gain(1));
    // Reports count events and not amounts: the gains of 3 and 1 make two.
    EXPECT_EQ(Fired("MaterialsGained"), 2) << "every gain, never a spend";

    ASSERT_EQ(controller->chosenCompanions().Count(), 1);
    // The event is raised directly, without playing the companion's effect; each of the two uses
    // is reported.
    controller->chosenCompanions()[0]->onUsed.Invoke();
    controller->chosenCompanions()[0]->onUsed.Invoke();
    EXPECT_EQ(Fired("CompanionUsedOnMap"), 2);

    controller->beast()->onBecameVisible.Invoke();
    EXPECT_EQ(Fired("BeastRevealed"), 1);

    // The region fails on entering a spot.
    Ref<DM::RegionObject> spot;
    // The first free cell not next to the beast is taken, so the step onto it brings no recon with
    // it.
    for (const auto& cell : region()->allCells())
        if (!cell->regionObject() && cell->coords() != controller->avatarCoords() &&
            DM::Region::GetDistance(cell->coords(), controller->beast()->coords()) > 1) {
            spot = region()->SpawnObject(controller->GetObjectPrefab(DM::RegionObjectType::Tower), cell->coords());
            break;
        }
    ASSERT_TRUE(spot);
    TestSpot::onEnter = [] {
        return Engine::IPromise<>::Rejected(DM::RegionCompleteException(DM::RegionEndCondition::Failed));
    };
    controller->GotoCoords(spot->coords(), false);
    Settle();
    Step(3);
    EXPECT_FLOAT_EQ(gameOver->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(Fired("TrackingFailed"), 1);
}

TEST_F(TrackingTriggers, AGoneComponentReportsNothingMoreAndTheSceneLeavesWithoutFaults) {
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(triggers));
    // The frame lets the removal finish before the events are raised; in the scripted visit the
    // same two events do produce reports.
    Step();
    Engine::Discard(stats()->materials()->Gain(3));
    controller->chosenCompanions()[0]->onUsed.Invoke();
    EXPECT_EQ(Fired("MaterialsGained"), 0);
    EXPECT_EQ(Fired("CompanionUsedOnMap"), 0);

    // A second component goes with the whole scene in one pass.
    auto again = Child(root, "Again")->AddComponent<DM::TrackingDialogueTriggers>();
    again->controller = controller;
    Step();
    // Destroying the root takes the controller and the component together, so the component has to
    // let go of its events while what it listens to is going away too.
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(root));
    Step();
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
} // namespace RegionSceneTests
