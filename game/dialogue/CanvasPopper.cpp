/*
 * Runs each pop as a coroutine that sets the object's scale once per frame. Overlapping runs share
 * popCount and isRaised, and a changed popCount tells an older run to stop.
 */
#include "game/dialogue/CanvasPopper.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace DM {

ENGINE_DEFINE_TYPE(CanvasPopper, "DM") {
    type.Field("canvas", &CanvasPopper::canvas);
    type.Field("scaleCurve", &CanvasPopper::scaleCurve);
    type.Field("duration", &CanvasPopper::duration);
}

void CanvasPopper::Pop() { StartCoroutine(PopCo()); }

Engine::Coroutine CanvasPopper::PopCo() {
    // isRaised stays set while pops overlap, so a second pop adds nothing and a single decrement
    // restores the order.
    if (!isRaised) {
        canvas->sortingOrder(canvas->sortingOrder() + 1);
        isRaised = true;
    }
    const int32_t pop = ++popCount;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        // The last step can overshoot: with 0.25 s and frames of 0.1 s, t is 0.4, 0.8, then 1
        // instead of 1.2.
        const float t = Engine::Mathf::Clamp01(elapsed / duration);
        const float scale = scaleCurve.Evaluate(t);
        transform()->localScale(Engine::Vector3(scale, scale, scale));
        co_yield nullptr;
        // A newer pop took over the curve and the canvas.
        if (popCount != pop) co_return;
    }
    if (isRaised) {
        canvas->sortingOrder(canvas->sortingOrder() - 1);
        isRaised = false;
    }
}

} // namespace DM
