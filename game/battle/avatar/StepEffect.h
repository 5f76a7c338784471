#pragma once
// StepEffect: a trace (a footstep mark and the like) that fades out with an
// ease-in curve from alpha 0.3 over engine time and then removes its object.
#include "engine/async/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace DM {

class StepEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(StepEffect, MonoBehaviour)
public:
    // The alpha the trace starts from.
    static constexpr float kStartAlpha = 0.3f;

    StepEffect() = default;

    Engine::Ref<Engine::SpriteRenderer> stepSprite;
    // Seconds.
    float fadeDuration = 1.0f;

    Engine::Coroutine DieCo();

protected:
    void Start() override;
};

} // namespace DM
