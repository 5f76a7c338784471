/*
 * Runs one pointing prompt from fade-in to confirmation. Awake must come before Show, since it
 * makes the input wrapper that Show polls.
 */
#include "game/dialogue/TutorialPointPrompt.h"

#include "engine/async/Waits.h"
#include "engine/tween/Shortcuts.h"

namespace DM {

ENGINE_DEFINE_TYPE(TutorialPointPrompt, "DM") {
    type.Field("canvasGroup", &TutorialPointPrompt::canvasGroup);
    type.Field("continuePrompt", &TutorialPointPrompt::continuePrompt);
    type.Field("inputDelay", &TutorialPointPrompt::inputDelay);
}

void TutorialPointPrompt::Awake() {
    canvasGroup->alpha(0.0f);
    input = std::make_shared<DunmarrowInput>();
}

void TutorialPointPrompt::OnDestroy() {
    // The wrapper's actions would otherwise outlive the prompt.
    if (input) input->Dispose();
}

// With an inputDelay of 0.5, the earliest confirmation comes about 0.7 s after the call: 0.2 s of
// fade, then the delay.
Engine::Task<> TutorialPointPrompt::Show() {
    continuePrompt->alpha(DimmedAlpha);
    Engine::Task<> fadingIn = Engine::DOFade(canvasGroup, 1.0f, FadeDuration)->AsyncWaitForCompletion();
    co_await fadingIn;
    Engine::WaitForSeconds delay(inputDelay);
    co_await delay;
    continuePrompt->alpha(1.0f);

    input->UI().Enable();
    // The frame keeps this object's memory; a destroyed prompt stops waiting.
    Engine::WaitUntil confirmed([this] {
        return !IsAlive() || input->UI().Submit()->triggered() || input->UI().Click()->triggered();
    });
    co_await confirmed;
    // OnDestroy has disposed the input by now, so nothing below may touch it.
    if (!IsAlive()) co_return;
    input->UI().Disable();
    // Not awaited: the caller goes on while the prompt is still fading.
    Engine::DOFade(canvasGroup, 0.0f, FadeDuration);
}

std::shared_ptr<Engine::Tweener<float>> TutorialPointPrompt::Hide() {
    return Engine::DOFade(canvasGroup, 0.0f, FadeDuration);
}

} // namespace DM
