/*
 * Turns the main menu's button events into scene changes, the settings menu, quitting and web
 * pages. Handlers are attached while the component is enabled, so `view` must be set before then.
 * Work that has to wait runs in coroutines started without being awaited, which lets the event
 * handlers return at once.
 */
#include "game/core/DMMainMenuController.h"

#include "engine/core/Application.h"
#include "engine/text/Format.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/menus/SettingsMenuController.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(DMMainMenuController, "DM") {
    type.Field("view", &DMMainMenuController::view);
    type.Field("startScene", &DMMainMenuController::startScene);
}

// The data itself is not read; its arrival is only the signal to report the scene.
void DMMainMenuController::OnReceivedData(std::shared_ptr<SceneData>) { FireAndForget(ReportSetUp()); }

Task<> DMMainMenuController::ReportSetUp() {
    Task<> report = SceneTransitioner::I()->MarkSceneAsSetUp(true);
    co_await report;
}

void DMMainMenuController::OnEnable() {
    // Priority 0, against 9999 and 99999 for the debug popups.
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(view->buttonGroup, 0);
    view->onStart += {this, &DMMainMenuController::OnClickStart};
    view->onSettings += {this, &DMMainMenuController::OnClickSettings};
    view->onQuit += {this, &DMMainMenuController::OnClickQuit};
    view->onSocial += {this, &DMMainMenuController::OnClickSocial};
}

// Undoes OnEnable step by step. A handler left attached would be joined by a second one at the
// next OnEnable, and one press could then act twice.
void DMMainMenuController::OnDisable() {
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(view->buttonGroup);
    view->onStart -= {this, &DMMainMenuController::OnClickStart};
    view->onSettings -= {this, &DMMainMenuController::OnClickSettings};
    view->onQuit -= {this, &DMMainMenuController::OnClickQuit};
    view->onSocial -= {this, &DMMainMenuController::OnClickSocial};
}

void DMMainMenuController::OnClickStart() {
    Logger::Log(Format("Starting the game in scene {0}.", DM::ToString(startScene)), LogFilter::UI, this);
    SceneTransitioner::I()->TransitionToScene(startScene);
}

void DMMainMenuController::OnClickSettings() { FireAndForget(OpenSettings()); }

Task<> DMMainMenuController::OpenSettings() {
    Task<Ref<Kelmo::SettingsMenuController>> load = Kelmo::KelmoToolbox::I->GetSettingsMenu();
    Ref<Kelmo::SettingsMenuController> menu = co_await load;
    // The SettingsState it yields is dropped, as no step follows the wait.
    Task<std::shared_ptr<Kelmo::SettingsState>> resolve = menu->Resolve();
    co_await resolve;
}

void DMMainMenuController::OnClickQuit() { Kelmo::KelmoToolbox::I->platform()->Quit(); }

void DMMainMenuController::OnClickSocial(Kelmo::SocialLink link) {
    switch (link) {
        case Kelmo::SocialLink::Twitter: Application::OpenURL(TwitterUrl); break;
        case Kelmo::SocialLink::Discord: Application::OpenURL(DiscordUrl); break;
        // A link with no page here opens nothing.
        default: break;
    }
}

} // namespace DM
