#pragma once
// UIImageAlphaTestThreshold: pointer events on pixels of the object's image
// with an alpha below the threshold pass through it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class UIImageAlphaTestThreshold : public Engine::MonoBehaviour {
    ENGINE_TYPE(UIImageAlphaTestThreshold, MonoBehaviour)
public:
    UIImageAlphaTestThreshold() = default;

    // Serialized, 0..1.
    float threshold = 0.5f;

protected:
    void Awake() override;
};

} // namespace DM
