#pragma once
// IndicatorView: the spinning, pulsing marker above the avatar that shows when
// the player can act. The avatar fades it in and out; with autoHide it fades
// out by itself a while after being shown. It spins and pulses whether it is
// visible or not. Each Show or Hide completes the running fade first.
//
// Show and Hide are virtual so that tests can count them.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/SpriteRenderer.h"

namespace DM {

class IndicatorView : public Engine::MonoBehaviour {
    ENGINE_TYPE(IndicatorView, MonoBehaviour)
public:
    IndicatorView() = default;

    bool autoHide = false;
    // Seconds from a Show to the automatic hide.
    float autoHideTime = 2.0f;
    float fadeInDuration = 0.2f;
    float fadeOutDuration = 0.5f;
    // Degrees per second, clockwise on screen.
    float rotateSpeed = 360.0f;
    // Radians per second of the scale pulse.
    float pulseSpeed = 1.0f;
    float pulseMagnitude = 0.2f;

    // Found when the marker wakes.
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    Engine::Vector3 baseScale;
    // Seconds left before the automatic hide; 0 when idle.
    float autoHideTimer = 0.0f;
    // An automatic hide is armed: it fires on the first frame the timer drops
    // below 0, also when a frame leaves it at exactly 0 on the way.
    bool autoHidePending = false;

    // Fades the marker in (and arms the automatic hide).
    virtual void Show();
    // Fades the marker out.
    virtual void Hide();

protected:
    void Awake() override;
    void Update() override;
};

} // namespace DM
