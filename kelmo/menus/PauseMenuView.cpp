/*
 * Passes clicks on the pause menu's buttons on to the view's callbacks and offers its button group
 * for focus. Enabling runs the base class first, then wires the buttons and registers the group;
 * disabling empties the buttons' click lists and gives the focus up again.
 */
#include "kelmo/menus/PauseMenuView.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(PauseMenuView, "Kelmo") {
    type.Field("resumeButton", &PauseMenuView::resumeButton);
    type.Field("settingsButton", &PauseMenuView::settingsButton);
    type.Field("mainMenuButton", &PauseMenuView::mainMenuButton);
    type.Field("quitButton", &PauseMenuView::quitButton);
    type.Field("buttonGroup", &PauseMenuView::buttonGroup);
    type.Field("pauseAction", &PauseMenuView::pauseAction);
}

namespace {

using Click = Engine::Delegate<void()>;

// Replaces the button's click callback by one raising `callback` of the view.
void Wire(const Engine::Ref<ToggleButton>& button, PauseMenuView* view, Engine::Action<> PauseMenuView::*callback) {
    if (!button) return;
    // Held weakly: the button is part of the view's own tree.
    Engine::Ref<PauseMenuView> self(view);
    // Empties the whole list, including handlers added by others, so wiring the same button again
    // does not stack a second handler.
    button->onClicked.Clear();
    button->onClicked += Click::Bind(button.get(), [self, callback] {
        // The member pointer picks the callback at click time, so handlers the controller adds
        // after wiring are still reached.
        if (self) ((*self).*callback).Invoke();
    });
}

} // namespace

void PauseMenuView::OnEnable() {
    OpenCloseView::OnEnable();
    Wire(resumeButton, this, &PauseMenuView::onResume);
    Wire(settingsButton, this, &PauseMenuView::onSettings);
    Wire(mainMenuButton, this, &PauseMenuView::onMainMenu);
    Wire(quitButton, this, &PauseMenuView::onQuit);
    if (buttonGroup) ToggleButtonGroup::RegisterPendingFocus(buttonGroup, PauseFocusPriority);
}

void PauseMenuView::OnDisable() {
    OpenCloseView::OnDisable();
    for (const Engine::Ref<ToggleButton>* button : {&resumeButton, &settingsButton, &mainMenuButton, &quitButton})
        if (*button) (*button)->onClicked.Clear();
    if (buttonGroup) {
        buttonGroup->LoseFocus();
        ToggleButtonGroup::UnregisterPendingFocus(buttonGroup);
    }
}

} // namespace Kelmo
