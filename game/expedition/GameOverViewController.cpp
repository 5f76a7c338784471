/*
 * Runs the panel that ends a failed region. Awake finds the canvas group, hides it and subscribes
 * to the return button, so it must run before Show. Show reveals the panel and asks for focus; the
 * click withdraws that request and starts the change to the home base.
 */
#include "game/expedition/GameOverViewController.h"

#include "engine/core/Exceptions.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(GameOverViewController, "DM") {
    type.Field("returnHomeButton", &GameOverViewController::returnHomeButton);
}

void GameOverViewController::Awake() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!canvasGroup) throw Engine::NullReferenceException("The game-over panel '" + name() + "' has no CanvasGroup.");
    canvasGroup->alpha(0.0f);
    // Zero alpha alone would leave an unseen panel catching clicks meant for the map.
    canvasGroup->blocksRaycasts(false);
    if (Kelmo::ToggleButton* button = returnHomeButton.get())
        button->onClicked += {this, &GameOverViewController::OnReturnHomeClicked};
}

// Matches the subscription in Awake; the handler stays attached for the object's whole life,
// whether the panel is shown or not.
void GameOverViewController::OnDestroy() {
    if (Kelmo::ToggleButton* button = returnHomeButton.unchecked())
        button->onClicked -= {this, &GameOverViewController::OnReturnHomeClicked};
}

// Show and OnReturnHomeClicked both get the group here, so the focus request is registered and
// withdrawn under the same group.
Engine::Ref<Kelmo::ToggleButtonGroup> GameOverViewController::returnGroup() const {
    if (!returnHomeButton) throw Engine::NullReferenceException("The game-over panel '" + name() + "' has no return button.");
    return returnHomeButton->group().As<Kelmo::ToggleButtonGroup>();
}

void GameOverViewController::Show() {
    canvasGroup->alpha(1.0f);
    canvasGroup->blocksRaycasts(true);
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(returnGroup(), FocusPriority);
}

void GameOverViewController::OnReturnHomeClicked() {
    // Withdrawn before the transition, so the request does not outlast the panel's use.
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(returnGroup());
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("The game-over panel needs the region scene controller.");
    Engine::Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    if (!transitioner) throw Engine::NullReferenceException("The game-over panel needs the scene transitioner.");
    transitioner->TransitionToScene(SceneID::HomeBase, controller->expeditionData());
}

} // namespace DM
