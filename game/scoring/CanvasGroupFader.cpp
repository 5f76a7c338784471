/*
 * Drives the alpha of one CanvasGroup, which Awake must have found before Hide, Show or Skip is
 * called.
 */
#include "game/scoring/CanvasGroupFader.h"

#include "engine/tween/Shortcuts.h"

namespace DM {

ENGINE_DEFINE_TYPE(CanvasGroupFader, "DM") {
    type.Field("duration", &CanvasGroupFader::duration);
    type.Field("autoHide", &CanvasGroupFader::autoHide);
    type.Requires<Engine::CanvasGroup>();
}

void CanvasGroupFader::Awake() {
    canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (autoHide) canvasGroup->alpha(0.0f);
}

void CanvasGroupFader::Hide() { canvasGroup->alpha(0.0f); }

Engine::Task<> CanvasGroupFader::Show(Engine::CancellationToken token) {
    Engine::Task<> fade = Engine::DOFade(canvasGroup, 1.0f, duration)->AsyncWaitForCompletion(token);
    co_await fade;
}

void CanvasGroupFader::Skip() {
    // The tween has to end first; a fade still running would go on writing its own alpha over the
    // 1 set below.
    Engine::DOKill(canvasGroup, true);
    canvasGroup->alpha(1.0f);
}

} // namespace DM
