/*
 * Carries out what the main menu's buttons ask for: load the start scene, run the settings screen,
 * quit, open a social page or throw a test error. While the component is enabled, the view's
 * callbacks lead through the private handlers to the virtual OnClick methods. The same view must
 * stay assigned between enable and disable, or the old one keeps its handlers.
 */
#include "kelmo/menus/MainMenuController.h"

#include "engine/core/Application.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/SceneManager.h"
#include "kelmo/menus/SettingsMenuController.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/KelmoToolbox.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(MainMenuController, "Kelmo") {
    type.Field("view", &MainMenuController::view);
    type.Field("startScene", &MainMenuController::startScene);
}

namespace {
using Handler = Engine::Delegate<void()>;
using SocialHandlerType = Engine::Delegate<void(SocialLink)>;
} // namespace

void MainMenuController::OnEnable() {
    if (!view) return;
    ToggleButtonGroup::RegisterPendingFocus(view->buttonGroup, 0);
    // The private handlers dispatch virtually, so overrides receive the clicks.
    view->onStart += Handler(this, &MainMenuController::StartHandler);
    view->onSettings += Handler(this, &MainMenuController::SettingsHandler);
    view->onQuit += Handler(this, &MainMenuController::QuitHandler);
    view->onSocial += SocialHandlerType(this, &MainMenuController::SocialHandler);
    view->onDebug += Handler(this, &MainMenuController::DebugHandler);
}

// A removal names the same object and method as the subscription in OnEnable, so a callback added
// there needs its matching line here; otherwise enabling the menu again would make one click act
// twice.
void MainMenuController::OnDisable() {
    if (!view) return;
    ToggleButtonGroup::UnregisterPendingFocus(view->buttonGroup);
    view->onStart -= Handler(this, &MainMenuController::StartHandler);
    view->onSettings -= Handler(this, &MainMenuController::SettingsHandler);
    view->onQuit -= Handler(this, &MainMenuController::QuitHandler);
    view->onSocial -= SocialHandlerType(this, &MainMenuController::SocialHandler);
    view->onDebug -= Handler(this, &MainMenuController::DebugHandler);
}

void MainMenuController::OnClickStart() { Engine::SceneManager::LoadScene(startScene, Engine::LoadSceneMode::Single); }

void MainMenuController::OnClickSettings() { Engine::FireAndForget(OpenSettings()); }

Engine::Task<> MainMenuController::OpenSettings() {
    Engine::Task<Engine::Ref<SettingsMenuController>> loading = KelmoToolbox::I->GetSettingsMenu();
    Engine::Ref<SettingsMenuController> settings = co_await loading;
    // Resolve can only be called once the menu has loaded; its resulting state is not used here.
    Engine::Task<std::shared_ptr<SettingsState>> resolving = settings->Resolve();
    co_await resolving;
}

void MainMenuController::OnClickQuit() { KelmoToolbox::I->platform()->Quit(); }

void MainMenuController::OnClickSocial(SocialLink link) {
    if (link == SocialLink::Twitter) Engine::Application::OpenURL(TwitterUrl);
    else if (link == SocialLink::Discord) Engine::Application::OpenURL(DiscordUrl);
}

void MainMenuController::OnClickDebug() {
    // 30 characters of start plus 30 fillers of 42 make a message of 1290 characters.
    Engine::String message = DebugMessageStart;
    for (int i = 0; i < DebugRepeats; ++i) message = message + DebugMessageFiller;
    throw Engine::Exception(message);
}

} // namespace Kelmo
