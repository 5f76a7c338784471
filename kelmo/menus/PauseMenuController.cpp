/*
 * Runs a pause as a coroutine that freezes time, opens the view and then waits for unpauseType to
 * change. The buttons and Update do not end the pause themselves: they lead to Resume or Leave
 * being written there, and ResolvePause reacts by closing the view and restoring time. Leaving is
 * a handshake, in which LeaveFlow sets Leave, waits for the static isActive to drop, and only then
 * loads the scene or quits. isBusy keeps Update from reading input while the settings or the alert
 * is up.
 */
#include "kelmo/menus/PauseMenuController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "kelmo/async/AsyncUtils.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/SettingsMenuController.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/KelmoToolbox.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(PauseMenuController, "Kelmo") {
    type.Field("view", &PauseMenuController::view);
    type.Field("setTimeScaleToZero", &PauseMenuController::setTimeScaleToZero);
    type.Field("resumeTimeScaleLerpTime", &PauseMenuController::resumeTimeScaleLerpTime);
    type.Field("mainMenuScene", &PauseMenuController::mainMenuScene);
    type.Field("unsavedAlertHeader", &PauseMenuController::unsavedAlertHeader);
    type.Field("unsavedAlertBody", &PauseMenuController::unsavedAlertBody);
    type.Field("unsavedAlertConfirm", &PauseMenuController::unsavedAlertConfirm);
    type.Field("unsavedAlertCancel", &PauseMenuController::unsavedAlertCancel);
}

namespace {

using Handler = Engine::Delegate<void()>;

// Clears a flag however the flow ends, also when its frame is torn down.
struct ClearOnExit {
    // A reference, so the guard clears the real flag, be it the static isActive or the member
    // isBusy.
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

} // namespace

Engine::Task<UnpauseType> PauseMenuController::ResolvePause(bool unsaved) {
    if (isActive) {
        // Refused before taking the flag: the running pause keeps it.
        Engine::Debug::LogWarning("PauseMenuController: a pause is already running; this request is ignored.", this);
        co_return UnpauseType::None;
    }
    // Taken before the first co_await, so a second request made while the view is still opening is
    // already refused.
    isActive = true;
    ClearOnExit active{isActive};
    // Wipes the outcome of the previous pause; a leftover Resume would end the wait below at once.
    unpauseType = UnpauseType::None;
    hasUnsavedChanges_ = unsaved;
    // Read before the freeze: a game running at 0.5 is eased back to 0.5, not to 1.
    const float remembered = Engine::Time::timeScale();
    if (setTimeScaleToZero) Engine::Time::timeScale(0.0f);
    try {
        Engine::Task<> opening = view->Open();
        co_await opening;
        Engine::Ref<PauseMenuController> self(this);
        Engine::Task<> waiting =
            AsyncUtils::WaitUntil([self] { return !self || self->unpauseType != UnpauseType::None; });
        co_await waiting;
        if (unpauseType == UnpauseType::Resume) {
            Engine::Task<> closing = view->Close();
            if (setTimeScaleToZero) {
                // Both tasks exist before either is awaited, and the pause counts as over only
                // when the view has closed and the easing is done.
                Engine::Task<> easing = LerpTimescale(remembered);
                co_await closing;
                co_await easing;
            } else {
                co_await closing;
            }
            isActive = false;
        } else if (unpauseType == UnpauseType::Leave) {
            Engine::Time::timeScale(1.0f);
            // LeaveFlow polls this flag, so clearing it here lets the scene load or quit go ahead
            // without waiting for the view to close.
            isActive = false;
            Engine::FireAndForget(view->Close());
        }
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
    co_return unpauseType;
}

void PauseMenuController::Resume() {
    // Calls outside a pause, or after an outcome is chosen, do nothing, so Update may call this
    // twice in one frame.
    if (isActive && unpauseType == UnpauseType::None) unpauseType = UnpauseType::Resume;
}

void PauseMenuController::OpenSettings() { Engine::FireAndForget(OpenSettingsFlow()); }

Engine::Task<> PauseMenuController::OpenSettingsFlow() {
    // Keeps Update from taking a press meant for the settings screen as a wish to resume; the
    // guard resets it even if loading throws.
    isBusy = true;
    ClearOnExit busy{isBusy};
    Engine::Task<Engine::Ref<SettingsMenuController>> loading = KelmoToolbox::I->GetSettingsMenu();
    Engine::Ref<SettingsMenuController> settings = co_await loading;
    Engine::Task<std::shared_ptr<SettingsState>> resolving = settings->Resolve();
    co_await resolving;
}

Engine::Task<bool> PauseMenuController::PromptDiscardUnsavedChanges() {
    if (!hasUnsavedChanges_) co_return true;
    isBusy = true;
    ClearOnExit busy{isBusy};
    Engine::Task<Engine::Ref<AlertMenuController>> loading = KelmoToolbox::I->GetAlertMenu();
    Engine::Ref<AlertMenuController> alert = co_await loading;
    Engine::Task<bool> asking =
        alert->PromptConfirm(unsavedAlertHeader, unsavedAlertBody, unsavedAlertConfirm, unsavedAlertCancel);
    bool discard = co_await asking;
    co_return discard;
}

void PauseMenuController::GotoMainMenu() { Engine::FireAndForget(LeaveFlow(LeaveKind::MainMenu)); }

void PauseMenuController::Quit() { Engine::FireAndForget(LeaveFlow(LeaveKind::Quit)); }

Engine::Task<> PauseMenuController::LeaveFlow(LeaveKind kind) {
    if (!isActive || unpauseType != UnpauseType::None) co_return;
    try {
        Engine::Task<bool> asking = PromptDiscardUnsavedChanges();
        bool leave = co_await asking;
        // Nothing was written to unpauseType here, so the pause goes on as before.
        if (!leave) co_return;
        // Wakes ResolvePause, which is waiting for a value other than None.
        unpauseType = UnpauseType::Leave;
        // The running pause sets the time scale to 1 before it clears the flag.
        Engine::Task<> waiting = AsyncUtils::WaitUntil([] { return !isActive; });
        co_await waiting;
        if (kind == LeaveKind::MainMenu) {
            Engine::SceneManager::LoadScene(mainMenuScene, Engine::LoadSceneMode::Single);
        } else {
            KelmoToolbox::I->platform()->Quit();
        }
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
}

Engine::Task<> PauseMenuController::LerpTimescale(float target) {
    if (resumeTimeScaleLerpTime <= 0.0f) {
        // No span to ease over: the game must not stay frozen.
        Engine::Time::timeScale(target);
        co_return;
    }
    try {
        const float from = Engine::Time::timeScale();
        float elapsed = 0.0f;
        while (resumeTimeScaleLerpTime > elapsed) {
            // Scaled delta time would stay 0 while the game is frozen. With a span of 0.1 and
            // frames of 0.04 seconds, t runs 0.4, 0.8, then 1.2 clamped to 1, and the loop ends.
            elapsed += Engine::Time::unscaledDeltaTime();
            const float t = std::clamp(elapsed / resumeTimeScaleLerpTime, 0.0f, 1.0f);
            const float s = ZeRere::Smooth(t, int32_t{1});
            // The last step lands exactly on the target.
            Engine::Time::timeScale(s >= 1.0f ? target : from + (target - from) * s);
            Engine::Task<> frame = AsyncUtils::WaitOneFrame();
            co_await frame;
        }
    } catch (...) {
        AsyncUtils::HandleException(std::current_exception());
    }
}

void PauseMenuController::Update() {
    if (!view || !view->isOpen() || isBusy) return;
    const Engine::Ref<KelmoInput>& input = KelmoInput::I;
    if (!input) return;
    // Works even while a button has the focus; the cancel button below counts only when nothing in
    // the default context does.
    if (!Engine::String::IsNullOrEmpty(view->pauseAction) && input->IsActionTriggered(view->pauseAction)) Resume();
    if (ToggleButtonGroup::IsAnythingFocused(ToggleButtonGroup::DefaultContext)) return;
    // The press that opened the menu does not also close it.
    if (Engine::Time::frameCount() <= view->openedOnFrame) return;
    // A menu opened on frame 120 gets here from frame 121 on.
    if (view->buttonGroup && input->IsCancelButtonDown(view->buttonGroup->context)) Resume();
}

void PauseMenuController::OnEnable() {
    if (!view) return;
    view->onResume += Handler(this, &PauseMenuController::Resume);
    view->onSettings += Handler(this, &PauseMenuController::OpenSettings);
    view->onMainMenu += Handler(this, &PauseMenuController::GotoMainMenu);
    view->onQuit += Handler(this, &PauseMenuController::Quit);
}

void PauseMenuController::OnDisable() {
    if (view) {
        view->onResume -= Handler(this, &PauseMenuController::Resume);
        view->onSettings -= Handler(this, &PauseMenuController::OpenSettings);
        view->onMainMenu -= Handler(this, &PauseMenuController::GotoMainMenu);
        view->onQuit -= Handler(this, &PauseMenuController::Quit);
    }
    // The flag is static and outlives this object, so a controller disabled in mid-pause must
    // release it or later requests would be refused.
    isActive = false;
}

} // namespace Kelmo
