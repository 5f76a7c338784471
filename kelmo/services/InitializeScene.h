#pragma once
// InitializeScene: the boot scene's component that moves on to the scene of
// build index 1 once `delay` seconds of frame time have passed; once only.
#include "engine/core/MonoBehaviour.h"

namespace Kelmo {

class InitializeScene : public Engine::MonoBehaviour {
    ENGINE_TYPE(InitializeScene, Engine::MonoBehaviour)
public:
    InitializeScene() = default;

    // Serialized: seconds of (scaled) frame time before the next scene loads.
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool done = false;

protected:
    void Update() override;
};

} // namespace Kelmo
