// The region map's debug menu: the key opens a fresh menu and closes it, and
// the four commands driven through the menu's popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegionSceneFixture.h"
#include "engine/assets/Addressables.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Text.h"
#include "game/core/DebugToolChoicePopup.h"
#include "game/core/DebugToolValuePopup.h"
#include "game/core/DebugToolView.h"
#include "game/core/DebugToolViewController.h"
#include "game/core/Resource.h"
#include "game/expedition/ExpeditionDebugTools.h"
#include "game/expedition/Scout.h"

namespace RegionSceneTests {
namespace {

using DM::ExpeditionDebugTools;

// Drives the region map's debug menu from key press to effect on a running scene. SetUp registers
// two test companions, builds the scene with one of them selected, wires the tools object to the
// real menu prefab and only then enters the region. The tests open the menu through PressKey or
// Run, answer a popup by resolving its promise, and step so that the waiting command can continue.
// They then look at the region controller, its statistics or its companions for the result.
class ExpeditionDebugMenu : public RegionSceneTest {
protected:
    void SetUp() override {
        RegionSceneTest::SetUp();
        ferret = CompanionOf<DM::Scout>("Ferret");
        badger = CompanionOf<DM::Scout>("Badger");
        // The companion data under the label the switch loads by (after the
        // shipped companions, in this order).
        for (const auto& data : {badger, ferret}) {
            Engine::CatalogueEntry entry;
            entry.address = String("Test/CompanionData/") + data->name();
            entry.type = "DM.CompanionData";
            entry.labels = {ExpeditionDebugTools::CompanionLabel};
            // The lambda copies the reference, because the loop variable is gone by the time the
            // catalogue calls the factory.
            entry.factory = [data]() -> std::shared_ptr<Engine::Object> { return data.lock(); };
            Engine::AssetDatabase::AddAsset(entry);
        }
        // Only Ferret is taken along, which leaves Badger as the one to switch in.
        avatar->selectedCompanions.Add(ferret);
        BuildScene();
        keyboard = Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
        auto load = Engine::Addressables::LoadAssetAsync<GameObject>("Debug/DebugMenu");
        Step();
        ASSERT_EQ(load.Status(), Engine::AsyncOperationStatus::Succeeded);
        auto toolsObject = Child(root, "DebugTools");
        toolsObject->SetActive(false);  // wakes with its fields set, as the scene makes it
        tools = toolsObject->AddComponent<ExpeditionDebugTools>();
        tools->viewControllerPrefab = load.Result()->GetComponent<DM::DebugToolViewController>();
        tools->debugKey = std::make_shared<Engine::InputAction>("Debug", Engine::InputActionType::Button, "<Keyboard>/f2");
        toolsObject->SetActive(true);
        Step();
        Enter();
        ASSERT_TRUE(controller->isStarted);
    }

    // The release and its own step matter: without them the key would stay down and the next call
    // would not count as a new press.
    void PressKey() {
        Engine::InputTestHarness::Press(*keyboard->FindKey("f2"));
        Step();
        Engine::InputTestHarness::Release(*keyboard->FindKey("f2"));
        Step();
    }
    // Opens the menu and runs the tool named `label`.
    void Run(const std::string& label) {
        // The key toggles the menu, so pressing it while a panel is open would close it. An open
        // panel is therefore used as it is.
        if (!tools->panel()) PressKey();
        ASSERT_TRUE(tools->panel());
        for (const auto& view : tools->panel()->toolViews)
            if (view->nameLabel->text().str() == label) {
                // Returning here means that the end of the function is reached only if no tool has
                // the label.
                tools->panel()->OnToolViewClicked(view);
                return;
            }
        ADD_FAILURE() << "no tool " << label;
    }
    // The labels the choice popup offers now.
    std::vector<std::string> Offered() const {
        // Reads the labels in child order, so a position in this list can serve as the index for
        // Choose. Inactive children are skipped because they are not on offer. A panel must be
        // open.
        std::vector<std::string> out;
        auto popup = tools->panel()->choicePopup;
        Engine::Transform* parent = popup->buttonParent.get();
        for (int32_t i = 0; i < parent->childCount(); ++i) {
            auto child = parent->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            out.push_back(child->GetComponentInChildren<Engine::Text>(true)->text().str());
        }
        return out;
    }
    void Choose(int32_t index) {
        ASSERT_TRUE(tools->panel()->choicePopup->promise);
        // Answers the popup by resolving its promise directly instead of clicking a button. The
        // step afterwards lets the command that waits on the promise go on.
        tools->panel()->choicePopup->promise->Resolve(index);
        Step();
    }

    std::shared_ptr<Engine::Keyboard> keyboard;
    Ref<ExpeditionDebugTools> tools;
    Ref<DM::CompanionData> ferret;
    Ref<DM::CompanionData> badger;
};

TEST_F(ExpeditionDebugMenu, TheKeyOpensAFreshMenuClosesItAndOpensAnotherInCommandOrder) {
    EXPECT_FALSE(tools->panel());
    PressKey();
    ASSERT_TRUE(tools->panel());
    // Kept past the closing press, so that the reference can be seen to turn false once the menu
    // object is destroyed.
    const Ref<DM::DebugToolViewController> first = tools->panel();
    std::vector<std::string> names;
    for (const auto& view : first->toolViews) names.push_back(view->nameLabel->text().str());
    EXPECT_EQ(names, (std::vector<std::string>{"Set Materials", "Reveal Map", "Switch Companion", "Reactivate Companion"}));
    EXPECT_EQ(first->transform()->parent(), tools->transform());
    PressKey();
    EXPECT_FALSE(tools->panel());
    EXPECT_FALSE(first) << "the closed menu is destroyed";
    PressKey();
    ASSERT_TRUE(tools->panel());
    EXPECT_EQ(tools->panel()->toolViews.Count(), 4);
}

TEST_F(ExpeditionDebugMenu, SetMaterialsTakesTheEnteredNumber) {
    Run("Set Materials");
    ASSERT_TRUE(tools->panel()->valuePopup->promise);
    tools->panel()->valuePopup->promise->Resolve(17);
    Step();
    EXPECT_EQ(stats()->materials()->amount(), 17);
}

TEST_F(ExpeditionDebugMenu, RevealMapPutsEveryCellInSightAndQueuesFirstSightReactions) {
    // Counted before the command runs, since revealing the map makes the cells visible. With no
    // unseen object there would be no first sight, and the reaction check below would prove
    // nothing.
    int unseenWithObject = 0;
    for (const auto& cell : region()->allCells())
        if (!cell->wasVisible() && cell->regionObject()) ++unseenWithObject;
    ASSERT_GT(unseenWithObject, 0);
    Run("Reveal Map");
    for (const auto& cell : region()->allCells()) EXPECT_TRUE(cell->canSee());
    EXPECT_FALSE(controller->reactionTree()->root->reactions().empty()) << "the objects seen for the first time react";
    Settle();
}

TEST_F(ExpeditionDebugMenu, SwitchCompanionReplacesTheChosenSlotThroughTwoChoices) {
    ASSERT_EQ(controller->chosenCompanions().Count(), 1);
    Run("Switch Companion");
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Ferret"}));
    // The first choice picks the slot to replace and the second picks the companion to put there.
    Choose(0);
    Step(2);
    const std::vector<std::string> all = Offered();
    ASSERT_GE(all.size(), 2u);
    // Shipped companions may come first in the list, so only the last two entries are compared.
    // The size check above keeps end() - 2 inside the vector.
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()), (std::vector<std::string>{"Badger", "Ferret"}))
        << "every companion, in load order";
    // Badger is second to last: with ten labels on offer this picks index 8, and Ferret would be
    // index 9.
    Choose(static_cast<int32_t>(all.size()) - 2);
    Step(3);
    ASSERT_EQ(controller->chosenCompanions().Count(), 1);
    const Ref<DM::Companion> now = controller->chosenCompanions()[0];
    ASSERT_TRUE(now);
    EXPECT_EQ(now->companionData, badger);
    EXPECT_TRUE(now->gameObject()->scene().IsValid()) << "a copy in the scene, not the prefab";
    ASSERT_EQ(controller->companionViewController->companions().Count(), 1);
    // The companion bar has to show the very object the controller holds, not another copy made
    // from the same data.
    EXPECT_EQ(controller->companionViewController->companions()[0], now);
}

TEST_F(ExpeditionDebugMenu, ReactivateCompanionMakesAUsedCompanionUsableAgain) {
    const Ref<DM::Companion> companion = controller->chosenCompanions()[0];
    // Marked as used by hand, so that the command has something to undo.
    companion->wasUsed(true);
    Run("Reactivate Companion");
    EXPECT_EQ(Offered(), (std::vector<std::string>{"Ferret"}));
    Choose(0);
    EXPECT_FALSE(companion->wasUsed());
}

} // namespace
} // namespace RegionSceneTests
