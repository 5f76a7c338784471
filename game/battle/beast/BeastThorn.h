#pragma once
// BeastThorn: a thorn owns the attacks beneath it. Declared ahead; the thorns
// complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BeastThorn : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastThorn, MonoBehaviour)
public:
    BeastThorn() = default;
};

} // namespace DM
