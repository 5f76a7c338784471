#pragma once
// TravelAvatar: a scene marker component without behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class TravelAvatar : public Engine::MonoBehaviour {
    ENGINE_TYPE(TravelAvatar, MonoBehaviour)
public:
    TravelAvatar() = default;
};

} // namespace DM
