#pragma once
// SnailCharm: a charm carried on the armour set. Declared ahead: the fight
// only takes it from an instantiated prefab; the charms complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class SnailCharm : public Engine::MonoBehaviour {
    ENGINE_TYPE(SnailCharm, MonoBehaviour)
public:
    SnailCharm() = default;
};

} // namespace DM
