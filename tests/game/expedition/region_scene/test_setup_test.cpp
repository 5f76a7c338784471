// The region map's developer start: its button starts a visit from the
// configured beast, biome and companions without an autosave and removes
// itself; an entry through the transitioner removes it at once.
#include <gtest/gtest.h>

#include "RegionSceneFixture.h"
#include "engine/ui/GUIRecorder.h"
#include "game/expedition/Scout.h"
#include "game/expedition/TestSetup.h"

namespace RegionSceneTests {
namespace {

// Two starts of the region scene are played here: a press of the developer button, which begins a
// visit from the configured values, and scene data handed over as on a normal entry, which makes
// the component withdraw. Neither test calls Enter, since the start itself is under test.
class RegionTestSetup : public RegionSceneTest {
protected:
    Ref<DM::Expedition::TestSetup> MakeTestSetup() {
        auto setup = Child(root, "TestSetup")->AddComponent<DM::Expedition::TestSetup>();
        setup->regionViewController = controller;
        setup->beastIdentity = identity;
        setup->beastLevel = 4;
        setup->biomeData = biome;
        setup->companions = {CompanionOf<DM::Scout>("Owl")};
        return setup;
    }
};

TEST_F(RegionTestSetup, TheButtonStartsAVisitWithoutAnAutosaveAndTheComponentGoes) {
    BuildScene();
    auto setup = MakeTestSetup();
    Engine::GUIRecorder::PressButton(DM::Expedition::TestSetup::ButtonCaption);
    Step();
    EXPECT_FALSE(setup) << "removed after the press";
    // The visit takes a number of frames to start. The wait gives up after 300, and the assert
    // that follows tells a start from a timeout.
    StepUntil([this] { return controller->isStarted; }, 300);
    ASSERT_TRUE(controller->isStarted);
    EXPECT_EQ(DM::SaveSystem::lastSave, nullptr);

    std::shared_ptr<DM::ExpeditionData> selected = game->selectedExpedition();
    ASSERT_TRUE(selected);
    EXPECT_EQ(controller->expeditionData(), selected);
    EXPECT_FALSE(selected->hasQuest());
    EXPECT_EQ(selected->biome(), biome);
    EXPECT_EQ(selected->beast()->identity, identity);
    EXPECT_EQ(selected->beast()->level, 4);
    // The avatar data is fetched again because the button began a new game; the fixture's avatar
    // still points to the old one.
    std::shared_ptr<DM::AvatarData> fresh = game->avatarData();
    EXPECT_NE(fresh, avatar) << "a new game";
    EXPECT_TRUE(fresh->unlockedBiomes.Contains(biome));
    ASSERT_EQ(fresh->selectedCompanions.Count(), 1);
    EXPECT_EQ(controller->chosenCompanions().Count(), 1);
}

TEST_F(RegionTestSetup, AnEntryThroughTheTransitionerRemovesItBeforeItShows) {
    BuildScene();
    auto setup = MakeTestSetup();
    setup->OnReceivedData(std::make_shared<DM::SceneData>(expedition));
    Step();
    EXPECT_FALSE(setup);
    // Earlier records are dropped first, so the search sees only what the next frame draws.
    Engine::GUIRecorder::Clear();
    Step();
    EXPECT_EQ(Engine::GUIRecorder::Find(Engine::GUIRecord::Kind::Button, DM::Expedition::TestSetup::ButtonCaption),
              nullptr);
}

} // namespace
} // namespace RegionSceneTests
