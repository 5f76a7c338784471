// The expedition resources panel and the game-over panel of the region scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneManager.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitioner.h"
#include "game/expedition/GameOverViewController.h"
#include "game/expedition/RegionStatsView.h"
#include "game/expedition/Settlement.h"
#include "kelmo/ui/OpenCloseView.h"
#include "PanelsFixture.h"

namespace PanelTests {
namespace {

// Wires a resources panel by hand with three consumable slots, on top of the scene that PanelScene
// sets up. SetUp makes a region but leaves the panel unbound; each test calls SetRegion itself.
class StatsPanelTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        MakeRegion(1);
        auto root = Rect<Kelmo::ToggleButtonGroup>("Resources");
        // The root stays inactive while the fields are filled, so the panel wakes at
        // SetActive(true) below with its views and buttons in place.
        root->SetActive(false);
        panel = root->AddComponent<DM::RegionStatsView>();
        panel->toggleButtonGroup = root->GetComponent<Kelmo::ToggleButtonGroup>();
        panel->materialIcon = Rect<Engine::Image>("MaterialIcon", root)->GetComponent<Engine::Image>();
        panel->materialsView = SceneCounter("Materials", root);
        panel->essenceView = EssenceView("Essence", root);
        // A slot's position here is the index of the consumable it shows: slot 1 shows
        // consumables()[1].
        for (const char* name : {"Slot0", "Slot1", "Slot2"}) panel->consumableViews.push_back(ConsumableView(name, root));
        panel->recipesButton = Rect<Kelmo::ToggleButton>("Recipes", root)->GetComponent<Kelmo::ToggleButton>();
        panel->equipmentButton = Rect<Kelmo::ToggleButton>("Equipment", root)->GetComponent<Kelmo::ToggleButton>();
        root->SetActive(true);
    }
    Ref<DM::RegionStatsView> panel;
};

// Two paths of change are told apart here: the essence and the consumables are read on binding and
// on onItemsChanged, while the material count follows its resource by itself.
TEST_F(StatsPanelTest, ThePanelFollowsItsRegionsItems) {
    auto ember = Essence("Ember", 3);
    auto salve = Consumable("Salve", 2, 3);
    SetMaterials(4);
    panel->SetRegion(region);
    // The counter holds the very resource object of the statistics, not a copy of its amount; that
    // is why Lose below reaches the label with no event from the statistics.
    EXPECT_EQ(panel->materialsView->resource(), stats()->materials());
    EXPECT_EQ(CounterText(panel->materialsView.As<DM::ResourceLabelView>()), "4");
    EXPECT_EQ(panel->materialIcon->sprite().get(), materialIcon.get());
    EXPECT_EQ(panel->essenceView->essence(), nullptr);
    for (const auto& slot : panel->consumableViews) EXPECT_FALSE(slot->countView->gameObject()->activeSelf());

    stats()->essence(ember);
    // Slot 1 is filled while slot 0 stays empty, so an item that moved up to the first free view
    // would be caught.
    stats()->consumables()[1] = salve;
    stats()->onItemsChanged.Invoke();
    EXPECT_EQ(panel->essenceView->essence(), ember);
    EXPECT_EQ(panel->consumableViews[0]->consumable(), nullptr);
    EXPECT_EQ(panel->consumableViews[1]->consumable(), salve);
    // 4 - 3 = 1, and onItemsChanged is not invoked for it.
    Engine::Discard(stats()->materials()->Lose(3));
    EXPECT_EQ(CounterText(panel->materialsView.As<DM::ResourceLabelView>()), "1");

    // Bound to another region, the old one's changes no longer reach the panel.
    auto old = region;
    // MakeRegion also replaces the fixture's region, so the old one is kept in a local first.
    auto next = MakeRegion(1);
    panel->SetRegion(next);
    old->stats()->essence({});
    old->stats()->onItemsChanged.Invoke();
    EXPECT_EQ(panel->essenceView->essence(), nullptr) << "shows the new region's (empty) items";
    // The new region now holds an essence it has not announced. Had the old event still refreshed
    // the panel, Ember would appear; the null that follows shows that the old handler is gone and
    // that setting the essence alone repaints nothing.
    next->stats()->essence(ember);
    old->stats()->onItemsChanged.Invoke();
    EXPECT_EQ(panel->essenceView->essence(), nullptr);
    next->stats()->onItemsChanged.Invoke();
    EXPECT_EQ(panel->essenceView->essence(), ember);
}

// The button decides by the object on the avatar's cell at the moment of the click, so the same
// button opens the window in both modes.
TEST_F(StatsPanelTest, TheRecipesButtonOpensTheWindowAtASettlementOnlyWhenStandingOnOne) {
    // The window focuses its first essence slot as it opens, and an empty slot is not
    // interactable, so the biome offers one essence to fill it.
    biome->trackingData.essences = {Essence("Ember", 3)};
    Window w = MakeWindow(1, 1);
    panel->SetRegion(region);
    panel->SetRegion(region);  // bound twice: one handler per button

    panel->recipesButton->onClicked.Invoke();
    // One frame for the icons and one before the window takes input; the third is slack.
    Step(3);
    EXPECT_TRUE(w.controller->isShown);
    EXPECT_FALSE(w.controller->isAtSettlement);
    w.controller->Hide();
    // Gives the window time to fade out before the second opening.
    Step(10);

    auto settlement = GameObject::New("Settlement")->AddComponent<DM::Expedition::Settlement>();
    settlement->type = DM::RegionObjectType::Settlement;
    // Both halves are needed: the settlement is placed on (1, 0) and the avatar is then moved onto
    // that cell.
    region->GetCell(C(1, 0))->SetObject(Ref<DM::RegionObject>(settlement));
    controller->avatarCoords(C(1, 0));
    int closed = 0;
    // The delegate is kept in a variable so that the same one can be removed at the end; it writes
    // to a local, so it must not stay subscribed after the test returns.
    auto onClosed = Engine::Delegate<void()>::Bind(&closed, [&closed] { ++closed; });
    w.controller->onClosed += onClosed;
    panel->recipesButton->onClicked.Invoke();
    Step(3);
    EXPECT_TRUE(w.controller->isAtSettlement);
    w.controller->Hide();
    // Checked without a step in between: Hide reports the closing at once, not when the fade ends.
    EXPECT_EQ(closed, 1);
    w.controller->onClosed -= onClosed;
}

TEST_F(StatsPanelTest, TheEquipmentButtonOnlyWarnsAndSidewaysNavigationLeaves) {
    Testing::LogCapture log;
    panel->SetRegion(region);
    panel->equipmentButton->onClicked.Invoke();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);

    int away = 0;
    auto onAway = Engine::Delegate<void()>::Bind(&away, [&away] { ++away; });
    panel->onNavigateAway += onAway;
    panel->toggleButtonGroup->onNavigateRight.Invoke();
    panel->toggleButtonGroup->onNavigateUp.Invoke();
    // Right and up were both invoked, so a panel that left on vertical navigation as well would
    // give 2.
    EXPECT_EQ(away, 1);
    panel->onNavigateAway -= onAway;
}

// ---------------------------------------------------------------- game over

struct Arrival {
    std::shared_ptr<DM::SceneData> data;
};
// The list is static because the probe that fills it is created inside a scene load, out of the
// fixture's reach. It outlives a test, so GameOverTest empties it before and after each one.
std::vector<Arrival>& Arrivals() {
    static std::vector<Arrival> arrivals;
    return arrivals;
}

// Stands in for the home base: notes what it was handed and reports itself set up.
class HomeProbe : public Engine::MonoBehaviour, public DM::ISceneDataReceiver {
public:
    // Notes the data first and then reports the scene as set up. The hook returns nothing, so the
    // task of that report is started without being awaited.
    void OnReceivedData(std::shared_ptr<DM::SceneData> data) override {
        Arrivals().push_back({data});
        Engine::FireAndForget(DM::SceneTransitioner::I()->MarkSceneAsSetUp(true));
    }
};

// Finishes the overlay's animations one frame after they begin.
class OverlaySignal : public Engine::MonoBehaviour {
protected:
    // Asks the overlay each frame whether it is animating. The test's animator has a single idle
    // state, which would not signal an end by itself, and a transition would keep waiting for the
    // overlay.
    void Update() override {
        auto view = GetComponent<DM::LoadingOverlayView>();
        if (view && view->isAnimating()) view->Signal_OnAnimationComplete();
    }
};

// Joins two parts: a transitioner with its overlay and a registered home-base scene, so that a
// transition can run to its end, and the game-over panel with the button that starts it.
class GameOverTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        Arrivals().clear();
        const DM::SceneID home = DM::SceneID::HomeBase;
        // The scene's build function creates nothing but the probe, which receives the scene data
        // once the home base is loaded.
        Engine::SceneManager::Register({DM::SceneTransitioner::GetActiveSceneName(home), -1,
                                        DM::SceneTransitioner::GetSceneName(home), [](Engine::Scene) {
                                            Engine::GameObject::New("Home")->AddComponent<HomeProbe>();
                                        }});
        auto root = GameObject::New("Transitioner");
        auto overlayObject = GameObject::New("Overlay");
        overlayObject->transform()->SetParent(root->transform());
        auto overlay = overlayObject->AddComponent<DM::LoadingOverlayView>();
        overlayController = Engine::AnimatorController::New("overlay");
        // The two parameters are those OpenCloseView drives on its animator, so they must exist
        // with these types.
        overlayController->AddParameter(Kelmo::OpenCloseView::ParameterOpen, Engine::AnimatorControllerParameterType::Bool);
        overlayController->AddParameter(Kelmo::OpenCloseView::ParameterInstant,
                                        Engine::AnimatorControllerParameterType::Float);
        overlayController->AddLayer("Base Layer").AddState("Idle");
        overlayObject->GetComponent<Engine::Animator>()->runtimeAnimatorController(
            Ref<Engine::RuntimeAnimatorController>(overlayController));
        overlayObject->AddComponent<OverlaySignal>();
        overlay->CloseInstantly();
        auto transitioner = root->AddComponent<DM::SceneTransitioner>();
        transitioner->loadingOverlay = overlay;

        auto panelObject = Rect<Engine::CanvasGroup>("GameOver");
        // Inactive until the button is assigned, for the same reason as in StatsPanelTest.
        panelObject->SetActive(false);
        auto buttons = Rect<Kelmo::ToggleButtonGroup>("Buttons", panelObject);
        group = buttons->GetComponent<Kelmo::ToggleButtonGroup>();
        button = Rect<Kelmo::ToggleButton>("ReturnHome", buttons)->GetComponent<Kelmo::ToggleButton>();
        button->group(Ref<Engine::ToggleGroup>(group));
        gameOver = panelObject->AddComponent<DM::GameOverViewController>();
        gameOver->returnHomeButton = button;
        panelObject->SetActive(true);
    }
    // The recorded arrivals share ownership of the scene data, and through it of the expedition,
    // so they are dropped once the scene is down.
    void TearDown() override {
        PanelScene::TearDown();
        Arrivals().clear();
    }

    std::shared_ptr<Engine::AnimatorController> overlayController;
    Ref<Kelmo::ToggleButtonGroup> group;
    Ref<Kelmo::ToggleButton> button;
    Ref<DM::GameOverViewController> gameOver;
};

TEST_F(GameOverTest, ThePanelStartsInvisibleAndShownItBlocksAndWaitsForFocus) {
    // SetUp never assigns canvasGroup: the panel has to find the one on its own object while
    // waking.
    ASSERT_TRUE(gameOver->canvasGroup);
    EXPECT_EQ(gameOver->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(gameOver->canvasGroup->blocksRaycasts());
    EXPECT_FALSE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(group));

    gameOver->Show();
    EXPECT_EQ(gameOver->canvasGroup->alpha(), 1.0f);
    EXPECT_TRUE(gameOver->canvasGroup->blocksRaycasts());
    // Pending groups are kept by context and then by priority; Show enters the group under the
    // panel's own FocusPriority.
    EXPECT_EQ(Kelmo::ToggleButtonGroup::GetPendingFocusDictionary(group->context)[DM::GameOverViewController::FocusPriority],
              group);
}

TEST_F(GameOverTest, ReturningHomeHandsOverTheExpeditionAlone) {
    gameOver->Show();
    button->onClicked.Invoke();
    // The click withdraws the request for focus at once, before a single frame of the transition
    // has run.
    EXPECT_FALSE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(group));
    StepUntil([] { return !Arrivals().empty(); }, 300);
    ASSERT_EQ(Arrivals().size(), 1u);
    const auto& data = Arrivals()[0].data;
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->Count(), 1);
    // Compares pointers: the home base gets the same expedition object, not a copy.
    EXPECT_EQ(data->GetData<std::shared_ptr<DM::ExpeditionData>>(), expedition);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(),
              DM::SceneTransitioner::GetActiveSceneName(DM::SceneID::HomeBase));
}

} // namespace
} // namespace PanelTests
