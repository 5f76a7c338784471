/*
 * Starts a pause from an on-screen button: the click launches a coroutine that loads the pause
 * menu, awaits one ResolvePause and logs when it returns. The button is listened to only while the
 * overlay is enabled.
 */
#include "kelmo/menus/PauseOverlay.h"

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "kelmo/menus/PauseMenuController.h"
#include "kelmo/services/KelmoToolbox.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(PauseOverlay, "Kelmo") { type.Field("pauseButton", &PauseOverlay::pauseButton); }

namespace {
using Handler = Engine::Delegate<void()>;
}

void PauseOverlay::OnEnable() {
    if (pauseButton) pauseButton->onClicked += Handler(this, &PauseOverlay::Pause);
}

void PauseOverlay::OnDisable() {
    if (pauseButton) pauseButton->onClicked -= Handler(this, &PauseOverlay::Pause);
}

void PauseOverlay::Pause() { Engine::FireAndForget(PauseFlow()); }

Engine::Task<> PauseOverlay::PauseFlow() {
    Engine::Task<Engine::Ref<PauseMenuController>> loading = KelmoToolbox::I->GetPauseMenu();
    Engine::Ref<PauseMenuController> pause = co_await loading;
    Engine::Task<UnpauseType> pausing = pause->ResolvePause(true);
    co_await pausing;
    // Also reached at once when ResolvePause refuses because a pause is already running.
    Engine::Debug::Log("PauseOverlay: the pause has ended.", this);
}

} // namespace Kelmo
