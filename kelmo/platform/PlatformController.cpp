/*
 * Keeps one controller alive across scene loads and drives the static PlatformState from it: Awake
 * initializes the state, OnEnable starts its listeners and Update passes on each frame. The
 * state's gamepad and mouse change events come back here to set the sleep timeout and the cursor.
 */
#include "kelmo/platform/PlatformController.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "kelmo/platform/PlatformState.h"

namespace Kelmo {

using Handler = Engine::Delegate<void()>;

ENGINE_DEFINE_TYPE(PlatformController, "Kelmo") {
    type.Field("targetFrameRate", &PlatformController::targetFrameRate);
    type.Field("controllersHideMouse", &PlatformController::controllersHideMouse);
    type.Field("controllersPreventSleep", &PlatformController::controllersPreventSleep);
}

void PlatformController::Awake() {
    // A second controller destroys its whole object and returns before the setup, so its Awake
    // neither initializes the static state again nor changes the frame rate.
    if (I) {
        Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    I = this;
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));
    PlatformState::InitializeStaticValues();
    Engine::Application::targetFrameRate(targetFrameRate);
}

void PlatformController::OnEnable() {
    PlatformState::StartListeners();
    PlatformState::onChangeGamepad += Handler(this, &PlatformController::OnChangeGamepad);
    PlatformState::onChangeMouse += Handler(this, &PlatformController::OnChangeMouse);
}

void PlatformController::OnDisable() {
    PlatformState::StopListeners();
    PlatformState::onChangeGamepad -= Handler(this, &PlatformController::OnChangeGamepad);
    PlatformState::onChangeMouse -= Handler(this, &PlatformController::OnChangeMouse);
}

void PlatformController::Update() { PlatformState::Update(); }

void PlatformController::OnChangeGamepad() {
    // When the option is off, the timeout is left as it is, not put back to the system setting.
    if (!controllersPreventSleep) return;
    Engine::Screen::sleepTimeout(PlatformState::isUsingGamepad() ? Engine::SleepTimeout::NeverSleep
                                                                 : Engine::SleepTimeout::SystemSetting);
}

void PlatformController::OnChangeMouse() {
    if (!controllersHideMouse) return;
    Engine::Cursor::visible(PlatformState::isUsingMouse());
}

void PlatformController::Quit() { Engine::Application::Quit(); }

} // namespace Kelmo
