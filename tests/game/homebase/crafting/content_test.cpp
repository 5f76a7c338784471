// The authored crafting, upgrading and recycling menus: each opens from the
// home base's rooms, works against the content's recipes and spark types,
// and every recipe names loadable sparks and equipment that the crafting
// preview can show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/SparkData.h"
#include "game/data/Weapon.h"
#include "game/homebase/CraftingMenuController.h"
#include "game/homebase/HomeBaseMenuController.h"
#include "game/homebase/RecyclingMenuController.h"
#include "game/homebase/UpgradingMenuController.h"
#include "game/homebase/crafting/CraftingFixture.h"
#include "game/state/CraftingRecipes.h"
#include "game/state/UpgradeRecipes.h"
#include "support/ContentDir.h"

namespace CraftingTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

// Runs the menus against the real content. A test loads the assets it needs by key, stocks the
// avatar, calls Enter to bring up the home base scene, and navigates to a menu from the controller
// that Enter found. Nothing here is wired by hand, so a broken reference in the authored scene or
// recipes shows up as a failed test.
class MenusContentTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The root has to be set before the first Load or Enter, because both take their assets
        // from it.
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
    }

    // Steps the engine until the load is done, up to a limit of 20. A load that does not succeed
    // is reported with its key but does not end the test, so callers check the returned reference
    // with ASSERT_TRUE before using it.
    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Engine::Addressables::LoadAssetAsync<T>(String(key));
        StepUntil([&] { return handle.IsDone(); }, 20);
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }

    // Tests stock the avatar before calling this, so the scene is set up with their sparks and
    // equipment in place. It hands its result over in the controller field because gtest's ASSERT
    // macros can only be used in functions that return void.
    void Enter() {
        MakeTransitioner();
        auto marker = std::make_shared<SceneTransitionMetadata>();
        marker->fromLoadingScene = true;
        transitioner->TransitionToScene(SceneID::HomeBase, marker);
        // Both conditions matter: the scene must be set up and the overlay that covers the
        // transition closed. The check below reports a setup that did not finish within the limit.
        StepUntil([&] { return transitioner->isSceneSetUp && overlay->isClosed(); }, 300);
        Step(40);
        ASSERT_TRUE(transitioner->isSceneSetUp);
        controller = Engine::Object::FindObjectOfType<HomeBaseMenuController>();
        ASSERT_TRUE(controller);
    }
    // Confirms the spark list's entry of `spark`.
    static void Pick(const Ref<InventoryView>& list, const Ref<SparkData>& spark) {
        // Clicks the entry's own button instead of calling the menu's handler, so the link from
        // the list to the menu is tested as well. A spark the list does not show fails here by
        // name.
        auto entry = EntryOf(list, spark);
        ASSERT_TRUE(entry) << spark->displayName.str();
        entry->button->onClicked.Invoke();
    }
    // Supplies the message for the Errors() checks, so a failure prints what was logged. Errors
    // come before exceptions, and the result is empty when neither was logged.
    std::string FirstError() const {
        auto errors = log.Conditions(Engine::LogType::Error);
        auto exceptions = log.Conditions(Engine::LogType::Exception);
        return !errors.empty() ? errors.front() : !exceptions.empty() ? exceptions.front() : "";
    }

    // Null until Enter has found it in the loaded scene.
    Ref<HomeBaseMenuController> controller;
};

TEST_F(MenusContentTest, EveryRecipeNamesLoadableSparksAndEquipmentThePreviewCanShow) {
    auto crafting = Load<CraftingRecipes>("Recipes/Crafting");
    auto upgrades = Load<UpgradeRecipes>("Recipes/Upgrades");
    ASSERT_TRUE(crafting && upgrades);
    crafting->Init();
    upgrades->Init();
    // The sparks, results and equipment behind the recipes' references are read only after the
    // global asset group has finished, so both Init calls come before this wait.
    auto waiting = AssetManager::I()->WaitUntilLoaded(AssetGroup::Global);
    StepUntil([&] { return waiting.IsCompleted(); }, 100);
    // Without these two checks, the loops below would pass on empty recipe lists.
    ASSERT_FALSE(crafting->recipes.empty());
    ASSERT_FALSE(upgrades->recipes.empty());
    for (const auto& recipe : crafting->recipes) {
        // The failure messages print the reference's key and not the asset's name, since the asset
        // may be the very thing that is missing.
        EXPECT_TRUE(recipe->hasAllSparks()) << recipe->resultReference.RuntimeKey().str();
        EXPECT_TRUE(recipe->result) << recipe->resultReference.RuntimeKey().str();
        for (const auto& spark : *recipe->sparks) EXPECT_TRUE(spark->icon) << spark->displayName.str();
    }
    for (const auto& recipe : upgrades->recipes) {
        EXPECT_TRUE(recipe->equipment) << recipe->equipmentReference.RuntimeKey().str();
        for (const auto& cost : recipe->costs) {
            EXPECT_TRUE(cost->spark) << cost->sparkReference.RuntimeKey().str();
            EXPECT_GT(cost->amount, 0);
        }
    }

    // The scene is entered only now because the second half needs the authored preview, with the
    // icons and strings set in the content.
    Enter();
    auto preview = controller->craftingMenuController->itemPreview;
    ASSERT_TRUE(preview);
    // An empty item is a valid input: it stands for sparks that match no recipe.
    preview->Refresh({}, false);
    for (const auto& recipe : crafting->recipes) {
        // Refresh throws for a class it does not know and for a missing icon or string, so a
        // recipe the preview cannot show fails here. Both values of the flag are tried because an
        // owned item is shown by name and one not owned by its category.
        EXPECT_NO_THROW(preview->Refresh(recipe->result, false)) << recipe->result->name().str();
        EXPECT_NO_THROW(preview->Refresh(recipe->result, true)) << recipe->result->name().str();
    }
}

TEST_F(MenusContentTest, TheCraftingMenuCraftsFromTheContentRecipes) {
    auto ember = Load<SparkData>("Sparks/Ember");
    auto iron = Load<SparkData>("Sparks/Iron");
    auto broadBlade = Load<Equipment>("Equipment/Sword/BroadBlade");
    ASSERT_TRUE(ember && iron && broadBlade);
    // The recipe takes two different sparks and a slot holds one, so two open slots are needed.
    avatar->craftingSlots = 2;
    Hold(ember, 1);
    // One iron more than the recipe takes, so the test can tell spending one spark from emptying
    // the stock: 2 - 1 leaves 1, while ember goes from 1 to 0.
    Hold(iron, 2);
    Enter();

    controller->NavigateToCraftingMenu();
    auto menu = controller->craftingMenuController;
    ASSERT_TRUE(menu);
    // The menu becomes active only after its recipes have loaded, some steps after the navigation
    // call returns.
    StepUntil([&] { return menu->gameObject()->activeSelf(); }, 100);
    ASSERT_TRUE(menu->gameObject()->activeSelf());
    // The spark list takes focus one frame after the menu opens.
    Step();
    EXPECT_TRUE(menu->sparksGroup->isFocused());
    EXPECT_EQ(DisableRequests(), 0);

    Pick(menu->inventoryView, iron);
    Pick(menu->inventoryView, ember);
    EXPECT_TRUE(menu->craftButton->interactable());
    // The blade is not owned yet, so the preview shows the icon of its class and not the item
    // itself.
    EXPECT_EQ(menu->itemPreview->icon->sprite(), menu->itemPreview->swordIcon);

    menu->craftButton->onClicked.Invoke();
    // This is the crafting result. Inside this test it hides the fixture's member of the same
    // name, which Enter waits on.
    auto overlay = menu->craftingResultOverlay;
    StepUntil([&] { return overlay->gameObject()->activeSelf(); }, 100);
    EXPECT_TRUE(avatar->equipmentData->OwnsEquipment(broadBlade));
    EXPECT_EQ(Count(ember), 0);
    EXPECT_EQ(Count(iron), 1);
    // No earlier count is subtracted, so this also fails if entering the home base or opening the
    // menu autosaved.
    EXPECT_EQ(Autosaves(), 1);
    EXPECT_EQ(Shown(overlay->itemName), broadBlade->displayName);

    overlay->closeButton->onClicked.Invoke();
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    menu->backButton->onClick().Invoke();
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(MenusContentTest, TheUpgradingMenuListsAndUpgradesOwnedContentEquipment) {
    auto knights = Load<Equipment>("Equipment/Sword/KnightsSet");
    auto hide = Load<Equipment>("Equipment/Armor/HideArmor");
    auto iron = Load<SparkData>("Sparks/Iron");
    auto ember = Load<SparkData>("Sparks/Ember");
    ASSERT_TRUE(knights && hide && iron && ember);
    avatar->equipmentData->AddToInventory(knights);
    avatar->equipmentData->AddToInventory(hide);
    // The stock covers one upgrade of the sword exactly: 2 iron and 1 ember both end at 0 below.
    Hold(iron, 2);
    Hold(ember, 1);
    Enter();

    controller->NavigateToUpgradingMenu();
    auto menu = controller->upgradingMenuController;
    ASSERT_TRUE(menu);
    StepUntil([&] { return menu->gameObject()->activeSelf(); }, 100);
    ASSERT_TRUE(menu->gameObject()->activeSelf());
    auto list = menu->inventoryView;
    // Two pieces are owned, but a tab lists only its own kind, so one entry is expected here and
    // one after the switch to the weapons.
    ASSERT_EQ(list->equipmentViews().size(), 1u) << "the armour tab first";
    EXPECT_EQ(list->equipmentViews()[0]->recipe()->equipment, hide);

    list->tabs[1]->button->onClicked.Invoke();
    ASSERT_EQ(list->equipmentViews().size(), 1u);
    auto entry = list->equipmentViews()[0];
    EXPECT_EQ(entry->recipe()->equipment, knights);

    // The pointer over a weapon shows one panel per ability; leaving takes them back.
    list->OnShowTooltips(entry->recipe());
    // The type is qualified because plain Weapon is also the name of the test helper that builds
    // weapon kits.
    const auto abilities = knights.As<DM::Weapon>()->GetAllAbilities();
    EXPECT_EQ(list->tooltipViewPool->active.Count(), static_cast<int32_t>(abilities.size()));
    list->OnHideToolips(entry->recipe());
    EXPECT_EQ(list->tooltipViewPool->active.Count(), 0);
    // The armour's recipe is looked up directly, as the open tab lists weapons only.
    list->OnShowTooltips(menu->upgradeRecipes->FindMatch(hide));
    EXPECT_EQ(list->tooltipViewPool->active.Count(), 0) << "an armour set has no ability panels";

    entry->button->onClicked.Invoke();
    ASSERT_TRUE(menu->upgradeButton->interactable());
    menu->upgradeButton->onClicked.Invoke();
    EXPECT_TRUE(avatar->equipmentData->IsEquipmentUpgraded(knights));
    // Upgraded equipment leaves the list, and the sword was the only weapon in it.
    EXPECT_TRUE(list->equipmentViews().empty());
    EXPECT_EQ(Count(iron), 0);
    EXPECT_EQ(Count(ember), 0);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(MenusContentTest, TheRecyclingMenuTradesContentSparksForDust) {
    auto storm = Load<SparkData>("Sparks/Storm");
    ASSERT_TRUE(storm);
    Hold(storm, 1);
    // Starting from no dust makes the final amount equal to the spark's value. The expected
    // numbers are read from the asset, so changing the value in the content does not break the
    // test.
    avatar->dust = 0;
    Enter();

    controller->NavigateToRecyclingMenu();
    auto menu = controller->recyclingMenuController;
    ASSERT_TRUE(menu);
    // Unlike the crafting and upgrading menus, this one is active as soon as the navigation call
    // returns, so there is no wait.
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    Step();
    EXPECT_TRUE(menu->sparksGroup->isFocused());
    Pick(menu->inventoryView, storm);
    EXPECT_TRUE(menu->buttonsGroup->isFocused());
    ASSERT_TRUE(menu->destroyButton->button->interactable());
    menu->destroyButton->button->onClicked.Invoke();
    EXPECT_EQ(Count(storm), 0);
    EXPECT_EQ(avatar->dust, storm->destroyValue);
    EXPECT_EQ(menu->dustView->text->text(), std::to_string(storm->destroyValue));
    EXPECT_EQ(Errors(), 0) << FirstError();
}

} // namespace
} // namespace CraftingTesting
