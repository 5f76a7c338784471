#pragma once
// Note: a scene component without fields or behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class Note : public Engine::MonoBehaviour {
    ENGINE_TYPE(Note, MonoBehaviour)
public:
    Note() = default;
};

} // namespace DM
