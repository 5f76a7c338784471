// The authored home base: the expedition menu lists and pins the offer and
// hands the chosen expedition on; the companion select lists the content's
// companions; every spark type has its icon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/core/SceneManager.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/MoteDataLookup.h"
#include "game/homebase/AvailableCompanionView.h"
#include "game/homebase/CompanionSelectMenuView.h"
#include "game/homebase/ExpeditionListView.h"
#include "game/homebase/ExpeditionMapView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "game/homebase/HomeBaseFixture.h"
#include "support/ContentDir.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

// Runs the menus of the home base scene on the authored content instead of hand-built objects.
// Enter loads the assets a test needs, fills the avatar, moves to the home base scene and looks up
// its menu controller; the tests then navigate through that controller and press the views'
// buttons. This covers the wiring between scene, controller, menus and global data. The spark icon
// test needs no scene and loads its lookup directly.
class MenusContentTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        // Has to be set before the first Load, which resolves its key against this content.
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
    }

    // Starts the load and runs a single frame, within which the operation is expected to finish. A
    // failure is recorded with the key but does not stop the test, so callers check the reference
    // they get.
    template <class T>
    Ref<T> Load(const char* key) {
        auto handle = Engine::Addressables::LoadAssetAsync<T>(String(key));
        Step();
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }

    // Enters the authored home base offering a free forest hunt at pin 2 and
    // the drake quest without its clues.
    void Enter() {
        MakeTransitioner();
        forest = Load<BiomeData>("Biomes/Forest");
        auto drake = Load<BeastIdentity>("Beasts/Emberdrake");
        owl = Load<CompanionData>("Companions/Owl");
        quest = Load<QuestData>("Quests/TrackTheDrake");
        ASSERT_TRUE(forest && drake && owl && quest);
        avatar->renownLevel = 1;
        avatar->unlockedBiomes.Add(forest);
        avatar->unlockedCompanions.Add(owl);
        free = std::make_shared<ExpeditionData>();
        free->biome(forest);
        free->beast(std::make_shared<BeastData>(drake, 1));
        // Pin indices are matched within the biome's own map, so this one leads to the forest's
        // Pin2.
        free->pinIndex = 2;
        free->locationName = "Split Oak";
        free->displayName("Emberdrake Hunt");
        free->description("Split Oak: a beast has been sighted nearby.");
        // No found clues are set on this expedition, which is what keeps the quest locked in the
        // menu.
        questHunt = std::make_shared<ExpeditionData>();
        questHunt->quest = quest;
        questHunt->locationName = "Track the Drake";
        avatar->expeditions.Add(free);
        avatar->expeditions.Add(questHunt);

        auto marker = std::make_shared<SceneTransitionMetadata>();
        marker->fromLoadingScene = true;
        transitioner->TransitionToScene(SceneID::HomeBase, marker);
        // Both conditions matter: the scene may be set up while the overlay still covers it.
        StepUntil([&] { return transitioner->isSceneSetUp && overlay->isClosed(); }, 300);
        Step(40);
        // Checked again because the wait above can also end by reaching its limit.
        ASSERT_TRUE(transitioner->isSceneSetUp);
        // The controller belongs to the scene, so it can be looked up only after the transition.
        controller = Engine::Object::FindObjectOfType<HomeBaseMenuController>();
        ASSERT_TRUE(controller);
    }

    Ref<BiomeData> forest;
    Ref<CompanionData> owl;
    Ref<QuestData> quest;
    std::shared_ptr<ExpeditionData> free, questHunt;
    Ref<HomeBaseMenuController> controller;
};

TEST_F(MenusContentTest, TheExpeditionMenuListsPinsAndHandsOnTheChosenExpedition) {
    Enter();
    controller->NavigateToExpeditionMenu();
    Ref<ExpeditionMenuView> menu = controller->expeditionMenu;
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    const auto& panels = menu->expeditionList->panels;
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0]->expedition(), questHunt) << "the quest first";
    EXPECT_EQ(panels[1]->expedition(), free);
    // Two panels share one header, because a header is added only where the biome differs from
    // that of the entry before.
    EXPECT_EQ(menu->expeditionList->biomeHeaderPool->active.Count(), 1);

    // The quest waits for its clues: its map pin hides and its panel is locked.
    EXPECT_TRUE(panels[0]->locked());
    EXPECT_TRUE(panels[0]->clueContainer->activeSelf());
    // A quest that lacks clues shows the clue's description in place of its own.
    EXPECT_EQ(panels[0]->descriptionText->localizedString(), quest->clues->description);
    auto questPin = Engine::GameObject::Find("TrackTheDrake");
    EXPECT_FALSE(questPin) << "a hidden pin is not found by name";

    // The free hunt: pin 2 of the forest map, its drops as sparks with icons.
    auto panel = panels[1];
    ASSERT_TRUE(panel->mapPin());
    EXPECT_EQ(panel->mapPin()->gameObject()->name(), "Pin2");
    EXPECT_FALSE(panel->locked());
    EXPECT_FALSE(panel->motes().empty());
    for (const auto& spark : panel->motes()) EXPECT_TRUE(spark && spark->icon) << "every dropped spark has an icon";
    // The pool must hold exactly one active view for each mote the panel lists.
    EXPECT_EQ(panel->moteRewardPool->active.Count(), static_cast<int32_t>(panel->motes().size()));
    // A scale of zero would collapse the map to nothing, so this checks that showing the menu left
    // it a visible size.
    EXPECT_GT(menu->expeditionMap->content->localScale().x, 0.0f);

    // The test subscribes to nothing here, so the selection and the trigger checked below come
    // from the game's own wiring.
    panel->button->onClicked.Invoke();
    EXPECT_EQ(GlobalGameData::I()->selectedExpedition(), free);
    const auto triggers = Triggers(log);
    ASSERT_FALSE(triggers.empty());
    EXPECT_EQ(triggers.back(), "ExpeditionChosen");
    // The first message is read only when there is an error, since front() on an empty list is
    // undefined.
    EXPECT_EQ(log.ErrorCount(), 0) << (log.ErrorCount() ? log.Conditions(Engine::LogType::Error).front() : "");
}

TEST_F(MenusContentTest, TheCompanionSelectListsTheContentCompanionsAndConfirmsTheChoice) {
    Enter();
    controller->NavigateToCompanionSelectMenu();
    Ref<CompanionSelectMenuView> menu = controller->companionSelectMenu;
    ASSERT_TRUE(menu);
    StepUntil([&] { return !menu->availableViews.empty(); }, 100);
    ASSERT_EQ(menu->availableViews.size(), 2u);
    EXPECT_EQ(menu->availableViews[0]->companionData(), owl) << "the hearth's owl before the kitchen's hound";
    EXPECT_FALSE(menu->availableViews[1]->button->interactable()) << "the hound is not unlocked";
    // The avatar's slot count is left as it is, which gives one slot.
    ASSERT_EQ(menu->selectedViews.size(), 1u);

    // Choosing changes only the menu; the avatar receives the owl through the confirmation that
    // follows.
    menu->availableViews[0]->button->onClicked.Invoke();
    menu->selectButton->onClicked.Invoke();
    ASSERT_EQ(avatar->selectedCompanions.Count(), 1);
    EXPECT_EQ(avatar->selectedCompanions[0], owl);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.ErrorCount() ? log.Conditions(Engine::LogType::Error).front() : "");
}

TEST_F(MenusContentTest, EverySparkTypeOfTheMoteLookupHasAnIcon) {
    auto lookup = Load<MoteDataLookup>("Motes/MoteDataLookup");
    ASSERT_TRUE(lookup);
    for (const MoteAndData& entry : lookup->motes) {
        // Stops the test at an entry without data, because the next line reads through it.
        ASSERT_TRUE(entry.data);
        EXPECT_TRUE(entry.data->icon) << entry.data->displayName.str();
    }
}

} // namespace
} // namespace HomeBaseTesting
