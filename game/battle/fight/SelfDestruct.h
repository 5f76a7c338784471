#pragma once
// SelfDestruct: destroys its game object once it has lived `lifetime`
// seconds of engine time.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class SelfDestruct : public Engine::MonoBehaviour {
    ENGINE_TYPE(SelfDestruct, MonoBehaviour)
public:
    SelfDestruct() = default;

    // Serialized.
    float lifetime = 0.0f;
    float age = 0.0f;

protected:
    void Update() override;
};

} // namespace DM
