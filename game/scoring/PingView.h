#pragma once
// PingView: a small marker that rises from where it was placed and returns to
// its pool, one per mote counted on the results screen.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class PingView : public Engine::MonoBehaviour {
    ENGINE_TYPE(PingView, Engine::MonoBehaviour)
public:
    PingView() = default;

    // Serialized, in this order.
    float targetY = 50.0f;
    float duration = 0.2f;
    Engine::Ref<Kelmo::PrefabPool> parentPool;

    // Recorded in Awake.
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Vector2 startPosition;

    // Puts the ping back where it started, raises it to targetY over
    // `duration`, then despawns it through its pool. Fire-and-forget.
    void Animate();
    Engine::Task<> AnimateAsync();

protected:
    void Awake() override;
};

} // namespace DM
