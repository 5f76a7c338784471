/*
 * Fades one sprite by tween while each frame turns the object and sets its scale from the clock.
 * Show can arm a countdown, which Update runs down and ends by calling Hide. Both fades and the
 * pulse depend on Awake having stored the renderer and the resting scale first.
 */
#include "game/battle/avatar/IndicatorView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"

namespace DM {

ENGINE_DEFINE_TYPE(IndicatorView, "DM") {
    type.Field("autoHide", &IndicatorView::autoHide);
    type.Field("autoHideTime", &IndicatorView::autoHideTime);
    type.Field("fadeInDuration", &IndicatorView::fadeInDuration);
    type.Field("fadeOutDuration", &IndicatorView::fadeOutDuration);
    type.Field("rotateSpeed", &IndicatorView::rotateSpeed);
    type.Field("pulseSpeed", &IndicatorView::pulseSpeed);
    type.Field("pulseMagnitude", &IndicatorView::pulseMagnitude);
}

void IndicatorView::Awake() {
    baseScale = transform()->localScale();
    spriteRenderer = GetComponent<Engine::SpriteRenderer>();
}

void IndicatorView::Show() {
    if (!spriteRenderer) throw Engine::NullReferenceException("IndicatorView '" + name() + "' has no sprite renderer.");
    // Completing the old fade leaves alpha at its end value, so a Show in the middle of a fade-out
    // jumps to 0 and then rises.
    Engine::DOKill(spriteRenderer, true);
    Engine::DOFade(spriteRenderer, 1.0f, fadeInDuration);
    if (autoHide) {
        // Another Show while the countdown runs starts it again from the full time.
        autoHideTimer = autoHideTime;
        autoHidePending = true;
    }
}

void IndicatorView::Hide() {
    if (!spriteRenderer) throw Engine::NullReferenceException("IndicatorView '" + name() + "' has no sprite renderer.");
    Engine::DOKill(spriteRenderer, true);
    Engine::DOFade(spriteRenderer, 0.0f, fadeOutDuration);
}

void IndicatorView::Update() {
    const float dt = Engine::Time::deltaTime();
    if (autoHidePending) {
        autoHideTimer -= dt;
        // Below 0, not at 0: the hide comes on the frame that passes the time.
        if (autoHideTimer < 0.0f) {
            // Cleared before the call, so one Show leads to one automatic hide.
            autoHidePending = false;
            Hide();
        }
    }
    transform()->Rotate(0.0f, 0.0f, -rotateSpeed * dt);
    const float pulse = Engine::Mathf::Sin(Engine::Time::time() * pulseSpeed) * pulseMagnitude;
    // Built from the stored scale, not the current one, so pulses do not add up: a base of 1 with
    // magnitude 0.2 swings between 0.8 and 1.2.
    transform()->localScale(baseScale + Engine::Vector3(1.0f, 1.0f, 1.0f) * pulse);
}

} // namespace DM
