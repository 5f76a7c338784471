// The authored home base's equipment menus: from the chosen expedition's
// details through the weapon and armour select menus and back, to departure.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/Addressables.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/BowWeapon.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "game/homebase/ArmorSelectMenuController.h"
#include "game/homebase/ExpeditionDetailsMenuController.h"
#include "game/homebase/HomeBaseFixture.h"
#include "game/homebase/WeaponSelectMenuController.h"
#include "support/ContentDir.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

// Runs against the real scene and content instead of objects built in code, so it also covers
// references set in the authored assets.
class SelectContentTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        // Must be set before the first Load, since the keys are resolved under this root.
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
    }

    // Starts the load and steps once to let it finish, then checks the status. The check is an
    // EXPECT because the function returns a value; callers test the reference before using it.
    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Engine::Addressables::LoadAssetAsync<T>(String(key));
        Step();
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }

    // Enters the authored home base owning the content's bow kit and hide armour,
    // with nothing equipped, and chooses a free forest hunt.
    void Enter() {
        MakeTransitioner();
        auto forest = Load<BiomeData>("Biomes/Forest");
        auto drake = Load<BeastIdentity>("Beasts/Emberdrake");
        bow = Load<BowKit>("Equipment/Bow/HuntersBow");
        hide = Load<ArmorSetData>("Equipment/Armor/HideArmor");
        ASSERT_TRUE(forest && drake && bow && hide);
        avatar->renownLevel = 1;
        avatar->unlockedBiomes.Add(forest);
        auto& equipment = *avatar->equipmentData;
        // Sword and bow are unlocked but only a bow is owned. That gives the test a weapon type
        // with nothing to equip, one with a single kit, and locked types such as the hammer.
        equipment.unlockedWeaponTypes.Add(WeaponType::Sword);
        equipment.unlockedWeaponTypes.Add(WeaponType::Bow);
        equipment.AddToWeaponInventory(Ref<Weapon>(bow));
        equipment.AddToArmorInventory(hide);
        // The same object is added to the avatar's expeditions and later passed to the controller
        // as the chosen one.
        hunt = std::make_shared<ExpeditionData>();
        hunt->biome(forest);
        hunt->beast(std::make_shared<BeastData>(drake, 1));
        hunt->pinIndex = 2;
        hunt->locationName = "Split Oak";
        avatar->expeditions.Add(hunt);

        auto marker = std::make_shared<SceneTransitionMetadata>();
        marker->fromLoadingScene = true;
        transitioner->TransitionToScene(SceneID::HomeBase, marker);
        // The wait ends after 300 steps at the latest, whether or not the scene is ready, which is
        // why the set-up flag is asserted again below.
        StepUntil([&] { return transitioner->isSceneSetUp && overlay->isClosed(); }, 300);
        Step(40);
        ASSERT_TRUE(transitioner->isSceneSetUp);
        controller = Engine::Object::FindObjectOfType<HomeBaseMenuController>();
        ASSERT_TRUE(controller);
        // Checks the scene's references to the three menus before anything is called through them,
        // so a missing one stops here with a clear failure.
        ASSERT_TRUE(controller->weaponSelectMenuController && controller->armorSelectMenuController &&
                    controller->expeditionDetailsMenuController);
        // Chooses the hunt directly on the controller, without going through the map.
        controller->OnExpeditionChosen(hunt);
        Step();
    }

    Ref<BowKit> bow;
    Ref<ArmorSetData> hide;
    std::shared_ptr<ExpeditionData> hunt;
    Ref<HomeBaseMenuController> controller;
};

// One continuous walk through the menus, where each step needs the state left by the one before.
// The details menu is left and returned to twice, and its panels must show the new equipment each
// time.
TEST_F(SelectContentTest, FromTheDetailsThroughBothSelectMenusToDeparture) {
    Enter();
    Ref<ExpeditionDetailsMenuController> details = controller->expeditionDetailsMenuController;
    ASSERT_TRUE(details->gameObject()->activeSelf());
    EXPECT_EQ(details->locationNameText->localizedString(), "Split Oak");
    EXPECT_FALSE(details->departButton->interactable()) << "no sword is equipped";

    // The weapon swap shows the weapon select; the bow tab lists the kit.
    details->weaponDetailsPanelView->swapButton->onClicked.Invoke();
    Ref<WeaponSelectMenuController> weapons = controller->weaponSelectMenuController;
    ASSERT_TRUE(weapons->gameObject()->activeSelf());
    EXPECT_FALSE(details->gameObject()->activeSelf());
    // The entries are addressed by position from here on, with the bow at 1 and the hammer at 2,
    // so the size is asserted first.
    ASSERT_EQ(weapons->weaponData.size(), 5u);
    EXPECT_TRUE(weapons->weaponData[1].tab->tabToggle->interactable()) << "the bow is unlocked";
    EXPECT_FALSE(weapons->weaponData[2].tab->tabToggle->interactable()) << "the hammer is not unlocked";
    weapons->weaponData[1].tab->tabToggle->onClicked.Invoke();
    ASSERT_EQ(weapons->equipmentListView->equipmentViews.size(), 1u);
    auto item = weapons->equipmentListView->equipmentViews[0];
    EXPECT_EQ(item->weapon(), Ref<Weapon>(bow));
    // Hovering the kit shows its abilities' panels.
    item->button->onSelected.Invoke();
    // One panel is expected for each ability of the kit, counted from the content so that editing
    // the kit does not break the test.
    EXPECT_EQ(weapons->equipmentListView->tooltipViewPool->active.Count(),
              static_cast<int32_t>(bow->GetAllAbilities().size()));
    item->button->onDeselected.Invoke();
    // Clicking puts the kit into the menu's working equipment; the avatar is checked only after
    // Select.
    item->button->onClicked.Invoke();
    EXPECT_TRUE(weapons->selectButton->interactable());
    // A filled slot explains its ability with the scene's panel and the content's keywords.
    auto slot = weapons->weaponData[1].equippedView->slots()[0];
    slot->OnSelected();
    auto panel = slot->abilityView->tooltipView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ability(), bow->slot0Ability);
    EXPECT_EQ(panel->triggerViewPool->active.Count(), static_cast<int32_t>(bow->slot0Ability->tooltips.size()));
    // The minimum keeps the loop below from passing on an empty list. Each keyword must be a
    // loaded asset with a description.
    ASSERT_GE(panel->keywordData.size(), 3u);
    for (const auto& keyword : panel->keywordData) EXPECT_TRUE(keyword && !keyword->description.IsNull());
    slot->OnDeselected();
    // Select commits the bow, makes it the chosen weapon type and returns to the details, where
    // departing becomes possible.
    weapons->selectButton->onClicked.Invoke();
    EXPECT_EQ(avatar->equipmentData->selectedWeapon(), WeaponType::Bow);
    ASSERT_TRUE(details->gameObject()->activeSelf());
    EXPECT_TRUE(details->departButton->interactable());
    EXPECT_EQ(details->weaponDetailsPanelView->abilityViewPool->active.Count(),
              static_cast<int32_t>(bow->GetAllAbilities().size()));

    // The armour swap: wear the hide armour.
    details->armorDetailsPanelView->swapButton->onClicked.Invoke();
    Ref<ArmorSelectMenuController> armour = controller->armorSelectMenuController;
    ASSERT_TRUE(armour->gameObject()->activeSelf());
    ASSERT_EQ(armour->inventoryListView->armorSetViews.size(), 1u);
    armour->inventoryListView->armorSetViews[0]->button->onClicked.Invoke();
    // No charm was added to the inventory, so the lines counted here are empty ones, one for each
    // slot of the worn set.
    EXPECT_EQ(armour->equippedArmorItemsView->snailCharmViewPool->active.Count(), hide->snailSlots);
    armour->selectButton->onClicked.Invoke();
    ASSERT_TRUE(details->gameObject()->activeSelf());
    EXPECT_EQ(avatar->equipmentData->equippedArmorSet(), hide);
    EXPECT_EQ(details->armorDetailsPanelView->snailCharmViewPool->active.Count(), hide->snailSlots);
    Step(3);

    const auto triggers = Triggers(log);
    // Looks for the trigger anywhere in the list, since other triggers may be logged during the
    // walk.
    EXPECT_NE(std::find(triggers.begin(), triggers.end(), "WeaponSwapped"), triggers.end());
    details->departButton->onClicked.Invoke();
    // Departure is recognised by its log message; no further scene is awaited.
    EXPECT_TRUE(log.Contains("Departing on the selected expedition."));
    // The first error is added to the failure text. The condition keeps front() from being called
    // on an empty list.
    EXPECT_EQ(log.ErrorCount(), 0) << (log.ErrorCount() ? log.Conditions(Engine::LogType::Error).front() : "");
}

} // namespace
} // namespace HomeBaseTesting
