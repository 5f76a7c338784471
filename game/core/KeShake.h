#pragma once
// KeShake: shakes its own transform in the local XY plane. Every running
// shake contributes one offset per frame; Update sets the local position to
// the rest position plus their sum and forgets them, so with no shakes the
// transform sits at its rest position. Timed shakes are coroutines on this
// component: deactivating the object stops them for good.
//
// Frame order: a timed shake's first offset is added inside Shake; later ones
// at the coroutine step (after every Update), so each is applied by the next
// frame's Update.
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/async/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/core/ShakeDefinition.h"

namespace DM {

class KeShake : public Engine::MonoBehaviour {
    ENGINE_TYPE(KeShake, MonoBehaviour)
public:
    KeShake() = default;

    Engine::Vector3 restPosition;
    // The offsets contributed since the last Update.
    std::vector<Engine::Vector3> offsets;
    // Phases of the one-frame shakes, in [0, 10).
    float seedX = 0.0f;
    float seedY = 0.0f;

    // The current local position becomes the rest position (after moving the
    // shaken object; otherwise the next Update puts it back).
    void Recenter();
    Engine::Vector3 GetTotalOffset() const;

    // Duration exactly 0: one offset this frame; otherwise a timed shake. The
    // amplitude is scaled by `intensity`. A null definition is an
    // ArgumentNullException.
    void Shake(const Engine::Ref<ShakeDefinition>& definition, float intensity);
    // A timed shake with these values as they are.
    void Shake(Engine::AnimationCurve falloff, float amplitude, float duration, float frequency);
    // One offset for this frame, following the clock from the component's phases.
    void ShakeInstant(float amplitude, float frequency);

    // One timed shake: an offset per frame until its time is up.
    Engine::Coroutine ShakeCo(Engine::AnimationCurve falloff, float amplitude, float duration, float frequency);

protected:
    void Awake() override;
    void Update() override;
};

} // namespace DM
