#include "app/GameScenes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/core/DMInitializeScene.h"
#include "game/core/DMMainMenuController.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/menus/MainMenuView.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/SignalAnimationComplete.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Runner {

using namespace Engine;

ENGINE_DEFINE_TYPE(PlaceholderScene, "Runner") {}

void PlaceholderScene::OnReceivedData(std::shared_ptr<DM::SceneData>) {
    FireAndForget(DM::SceneTransitioner::I()->MarkSceneAsSetUp(true));
}

namespace {

constexpr const char* StartButtonName = "StartButton";

// The overlay's animator: Closed -> Opening -> Open -> Closing -> Closed, the
// two moving states a short clip each that signals the view when played through.
struct OverlayAnimation {
    std::shared_ptr<AnimatorController> controller;
    std::shared_ptr<AnimationClip> clip;
};
OverlayAnimation& Overlay() {
    static OverlayAnimation animation;
    return animation;
}

std::shared_ptr<AnimatorController> MakeOverlayController() {
    OverlayAnimation& animation = Overlay();
    animation.clip = AnimationClip::New("overlay fade");
    animation.clip->length(0.25f);
    auto controller = AnimatorController::New("LoadingOverlay");
    const char* open = Kelmo::OpenCloseView::ParameterOpen;
    controller->AddParameter(open, AnimatorControllerParameterType::Bool);
    controller->AddParameter(Kelmo::OpenCloseView::ParameterInstant, AnimatorControllerParameterType::Float);
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Closed").AddTransition("Opening").AddCondition(AnimatorConditionMode::If, 0, open);
    auto& opening = layer.AddState("Opening", animation.clip);
    opening.AddStateMachineBehaviour<Kelmo::SignalAnimationComplete>();
    opening.AddTransition("Closing").AddCondition(AnimatorConditionMode::IfNot, 0, open);
    auto& toOpen = opening.AddTransition("Open");
    toOpen.hasExitTime = true;
    toOpen.exitTime = 1.0f;
    layer.AddState("Open").AddTransition("Closing").AddCondition(AnimatorConditionMode::IfNot, 0, open);
    auto& closing = layer.AddState("Closing", animation.clip);
    closing.AddStateMachineBehaviour<Kelmo::SignalAnimationComplete>();
    closing.AddTransition("Opening").AddCondition(AnimatorConditionMode::If, 0, open);
    auto& toClosed = closing.AddTransition("Closed");
    toClosed.hasExitTime = true;
    toClosed.exitTime = 1.0f;
    animation.controller = controller;
    return controller;
}

void BuildBoot(Scene) {
    AddSceneTransitioner();
    auto boot = GameObject::New("Boot")->AddComponent<DM::DMInitializeScene>();
    boot->delay = BootDelay;
}

void BuildMainMenu(Scene) {
    auto go = GameObject::New("MainMenu");
    go->SetActive(false);
    auto group = go->AddComponent<Kelmo::ToggleButtonGroup>();
    auto view = go->AddComponent<Kelmo::MainMenuView>();
    view->buttonGroup = group;
    // A push button: it springs back off after each press.
    auto start = GameObject::New(StartButtonName);
    start->transform()->SetParent(go->transform());
    auto startButton = start->AddComponent<Kelmo::ToggleButton>();
    startButton->behavior = Kelmo::ToggleButton::Behavior::Button;
    view->startButton = startButton;
    auto menu = go->AddComponent<DM::DMMainMenuController>();
    menu->view = view;
    // The game starts in the loading scene, which loads the newest save and
    // goes on to the scene it names.
    menu->startScene = DM::SceneID::Loading;
    go->SetActive(true);
}

void BuildPlaceholder(Scene) { GameObject::New("SceneEntry")->AddComponent<PlaceholderScene>(); }

} // namespace

void AddSceneTransitioner() {
    auto root = GameObject::New("SceneTransitioner");
    // Built inactive, so it wakes whole also when the scene is already running.
    root->SetActive(false);
    auto overlayObject = GameObject::New("LoadingOverlay");
    overlayObject->transform()->SetParent(root->transform());
    auto overlay = overlayObject->AddComponent<DM::LoadingOverlayView>();
    overlayObject->GetComponent<Animator>()->runtimeAnimatorController(
        Ref<RuntimeAnimatorController>(MakeOverlayController()));
    // Closed from the start; its wake-up applies the state.
    overlay->viewState = Kelmo::ViewState::Closed;
    auto transitioner = root->AddComponent<DM::SceneTransitioner>();
    transitioner->loadingOverlay = overlay;
    root->SetActive(true);
}

void RegisterGameScenes() {
    SceneManager::Register({BootSceneName, 0, BootSceneKey, BuildBoot});
    for (int32_t i = 1; i <= 6; ++i) {
        const auto id = static_cast<DM::SceneID>(i);
        // A scene the content provides as a document was registered with the catalogue.
        const CatalogueEntry* document = AssetDatabase::FindEntry(DM::SceneTransitioner::GetSceneName(id));
        if (document && document->IsScene()) continue;
        SceneManager::Register({DM::SceneTransitioner::GetActiveSceneName(id), -1,
                                DM::SceneTransitioner::GetSceneName(id),
                                id == DM::SceneID::MainMenu ? BuildMainMenu : BuildPlaceholder});
    }
}

void ReleaseGameScenes() { Overlay() = OverlayAnimation(); }

} // namespace Runner
