#pragma once
// DMInitializeScene: the boot scene's component. It sums scaled frame time
// until `delay` seconds have passed, then asks the scene transitioner once
// for the main menu.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class DMInitializeScene : public Engine::MonoBehaviour {
    ENGINE_TYPE(DMInitializeScene, Engine::MonoBehaviour)
public:
    DMInitializeScene() = default;

    // Serialized: seconds of frame time before the main menu is asked for.
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool hasTransitioned = false;

protected:
    void Update() override;
};

} // namespace DM
