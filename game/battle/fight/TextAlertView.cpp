/*
 * Runs a text alert as two independent parts: a task that only waits, and a coroutine that drives
 * size and alpha frame by frame.
 */
#include "game/battle/fight/TextAlertView.h"

#include "engine/async/Waits.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace DM {

ENGINE_DEFINE_TYPE(TextAlertView, "DM") {
    type.Field("awaitTime", &TextAlertView::awaitTime);
    type.Field("animTime", &TextAlertView::animTime);
    type.Field("sizeCurve", &TextAlertView::sizeCurve);
    type.Field("alphaCurve", &TextAlertView::alphaCurve);
    type.Field("text", &TextAlertView::text);
    type.Field("fontSize", &TextAlertView::fontSize);
    type.Field("animationCounter", &TextAlertView::animationCounter);
}

Engine::Task<> TextAlertView::ShowAlert() {
    // Activation comes first, since a coroutine needs an active object to run on.
    gameObject()->SetActive(true);
    StartCoroutine(AnimateCo());
    Engine::WaitForSeconds wait(awaitTime);
    co_await wait;
}

Engine::Coroutine TextAlertView::AnimateCo() {
    // Each animation keeps its own number: if a second one raises the counter to 2, the one
    // holding 1 quits when it resumes.
    const int32_t run = ++animationCounter;
    float elapsed = 0.0f;
    bool first = true;
    while (elapsed < animTime) {
        if (!first && animationCounter != run) co_return;
        first = false;
        elapsed += Engine::Time::deltaTime();
        // The clamp lets the last step land on the curves' end: with animTime 0.1 and frames of
        // 0.04, t runs 0.4, 0.8, 1.
        const float t = Engine::Mathf::Clamp01(elapsed / animTime);
        text->fontSize(fontSize * sizeCurve.Evaluate(t));
        Engine::Color color = text->color();
        color.a = alphaCurve.Evaluate(t);
        text->color(color);
        co_yield nullptr;
    }
    // A newer alert owns the object now; hiding it would cut that one short.
    if (animationCounter != run) co_return;
    gameObject()->SetActive(false);
}

} // namespace DM
