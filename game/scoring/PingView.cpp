#include "game/scoring/PingView.h"

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"

namespace DM {

ENGINE_DEFINE_TYPE(PingView, "DM") {
    type.Field("targetY", &PingView::targetY);
    type.Field("duration", &PingView::duration);
    type.Field("parentPool", &PingView::parentPool);
}

void PingView::Awake() {
    rectTransform = GetComponent<Engine::RectTransform>();
    startPosition = rectTransform->anchoredPosition();
}

void PingView::Animate() { Engine::FireAndForget(AnimateAsync()); }

Engine::Task<> PingView::AnimateAsync() {
    rectTransform->anchoredPosition(startPosition);
    Engine::Task<> rise = Engine::DOAnchorPosY(rectTransform, targetY, duration)->AsyncWaitForCompletion();
    co_await rise;
    // The screen may have been left during the rise: a destroyed ping or pool
    // has nothing to take back.
    if (!IsAlive() || !parentPool) co_return;
    parentPool->Despawn(Engine::Ref<Engine::GameObject>(gameObject()));
}

} // namespace DM
