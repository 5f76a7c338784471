/*
 * Keeps a hint's content matched to the input device and fades the hint on request. The device
 * callbacks switch the content objects, while Show and Hide change only the group's alpha, so a
 * device change in mid-fade does not disturb the fade.
 */
#include "game/dialogue/TutorialPrompt.h"

#include "engine/tween/Shortcuts.h"
#include "kelmo/platform/PlatformState.h"

namespace DM {

using Kelmo::PlatformState;

ENGINE_DEFINE_TYPE(TutorialPrompt, "DM") {
    type.Field("mouseContent", &TutorialPrompt::mouseContent);
    type.Field("controllerContent", &TutorialPrompt::controllerContent);
    type.Field("canvasGroup", &TutorialPrompt::canvasGroup);
    type.Field("fadeDuration", &TutorialPrompt::fadeDuration);
}

// Each enable starts from alpha 0, so a hint that was disabled while shown needs another Show. The
// callbacks report changes only, hence the query for the current device.
void TutorialPrompt::OnEnable() {
    canvasGroup->alpha(0.0f);
    PlatformState::onChangeGamepad += {this, &TutorialPrompt::OnChangedToGamepad};
    PlatformState::onChangeMouse += {this, &TutorialPrompt::OnChangedToMouse};
    if (PlatformState::isUsingMouse())
        OnChangedToMouse();
    else if (PlatformState::isUsingGamepad())
        OnChangedToGamepad();
}

// Removes the same object and method pairs that OnEnable added, so a disabled hint no longer
// follows the device.
void TutorialPrompt::OnDisable() {
    PlatformState::onChangeGamepad -= {this, &TutorialPrompt::OnChangedToGamepad};
    PlatformState::onChangeMouse -= {this, &TutorialPrompt::OnChangedToMouse};
}

void TutorialPrompt::OnChangedToMouse() {
    if (mouseContent) mouseContent->SetActive(true);
    if (controllerContent) controllerContent->SetActive(false);
}

void TutorialPrompt::OnChangedToGamepad() {
    if (mouseContent) mouseContent->SetActive(false);
    if (controllerContent) controllerContent->SetActive(true);
}

Engine::Task<> TutorialPrompt::Show() {
    Engine::Task<> fading = Engine::DOFade(canvasGroup, 1.0f, fadeDuration)->AsyncWaitForCompletion();
    co_await fading;
}

Engine::Task<> TutorialPrompt::Hide() {
    Engine::Task<> fading = Engine::DOFade(canvasGroup, 0.0f, fadeDuration)->AsyncWaitForCompletion();
    co_await fading;
}

} // namespace DM
