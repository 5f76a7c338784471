#pragma once
// BeastAttack: one attack of a beast, keyed by its object's name. Declared
// ahead; the attacks complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BeastAttack : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastAttack, MonoBehaviour)
public:
    BeastAttack() = default;
};

} // namespace DM
