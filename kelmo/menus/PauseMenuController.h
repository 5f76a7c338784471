#pragma once
// PauseMenuController: the pause menu. Code that wants to pause gets it from
// the services root and awaits one pause:
//
//     Engine::Ref<PauseMenuController> pause = co_await KelmoToolbox::I->GetPauseMenu();
//     UnpauseType how = co_await pause->ResolvePause(true);
//
// One pause runs at a time (isActive); a request made while one runs logs a
// warning and yields None at once. A pause sets the time scale to 0 (with
// setTimeScaleToZero); Resume eases it back to its earlier value on unscaled
// time and yields once the view has closed; Leave (main menu or quit, after
// asking before discarding unsaved changes) sets it to 1 and yields while the
// view is still closing, before the scene load or the quit.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/menus/PauseMenuView.h"

namespace Kelmo {

enum class UnpauseType : int32_t { None = 0, Resume = 1, Leave = 2 };

class PauseMenuController : public AddressableMonoBehaviour {
    ENGINE_TYPE(PauseMenuController, AddressableMonoBehaviour)
public:
    static constexpr const char* DefaultMainMenuScene = "MainMenu";
    static constexpr const char* DefaultUnsavedAlertHeader = "Leave the game?";
    static constexpr const char* DefaultUnsavedAlertBody = "Any unsaved progress will be lost.";
    static constexpr const char* DefaultUnsavedAlertCancel = "Stay";

    PauseMenuController() = default;

    // Set while a pause runs.
    static inline bool isActive = false;

    // Serialized.
    Engine::Ref<PauseMenuView> view;
    bool setTimeScaleToZero = true;
    float resumeTimeScaleLerpTime = 0.1f;
    Engine::String mainMenuScene = DefaultMainMenuScene;
    // Serialized (header "Strings").
    Engine::String unsavedAlertHeader = DefaultUnsavedAlertHeader;
    Engine::String unsavedAlertBody = DefaultUnsavedAlertBody;
    Engine::String unsavedAlertConfirm = AlertMenuController::DefaultConfirmText;
    Engine::String unsavedAlertCancel = DefaultUnsavedAlertCancel;

    UnpauseType unpauseType = UnpauseType::None;
    bool isBusy = false;

    bool hasUnsavedChanges() const noexcept { return hasUnsavedChanges_; }
    void hasUnsavedChanges(bool value) noexcept { hasUnsavedChanges_ = value; }

    // Runs one pause and yields how it ended.
    Engine::Task<UnpauseType> ResolvePause(bool unsaved);
    // Asks the running pause to end with Resume; the first way out wins.
    void Resume();
    // Fire-and-forget operations behind the buttons.
    void OpenSettings();
    void GotoMainMenu();
    void Quit();
    // True when leaving may go on (no unsaved changes, or the player agreed).
    Engine::Task<bool> PromptDiscardUnsavedChanges();
    // Eases the time scale to `target` over resumeTimeScaleLerpTime seconds of
    // unscaled time; a duration of 0 or less sets it at once.
    Engine::Task<> LerpTimescale(float target);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class LeaveKind { MainMenu, Quit };
    Engine::Task<> OpenSettingsFlow();
    Engine::Task<> LeaveFlow(LeaveKind kind);

    bool hasUnsavedChanges_ = false;
};

} // namespace Kelmo
