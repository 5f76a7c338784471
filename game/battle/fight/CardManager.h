#pragma once
// CardManager: a scene component without fields or behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class CardManager : public Engine::MonoBehaviour {
    ENGINE_TYPE(CardManager, MonoBehaviour)
public:
    CardManager() = default;
};

} // namespace DM
