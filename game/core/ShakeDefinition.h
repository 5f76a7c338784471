#pragma once
// ShakeDefinition: a designer asset describing one shake: how long it runs
// (exactly 0: a one-frame kick), its peak offset, the factor on time inside
// the sine, and the falloff of its strength over normalised time.
#include "engine/animation/AnimationCurve.h"
#include "engine/assets/ScriptableObject.h"

namespace DM {

class ShakeDefinition : public Engine::ScriptableObject {
    ENGINE_TYPE(ShakeDefinition, ScriptableObject)
public:
    ShakeDefinition() = default;

    float duration = 1.0f;
    float amplitude = 1.0f;
    float frequency = 1.0f;
    Engine::AnimationCurve falloff = Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
};

} // namespace DM
