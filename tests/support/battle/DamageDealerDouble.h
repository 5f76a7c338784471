#pragma once
// A source of damage that is not an entity (as a beast core or a
// health-reducing effect is). Header-only; the type registers itself implicitly.
#include "engine/core/MonoBehaviour.h"
#include "game/battle/fight/IDamageDealer.h"

namespace Testing {

class DamageDealerDouble : public Engine::MonoBehaviour, public DM::IDamageDealer {
public:
    Engine::String damageDealerName() const override { return name(); }
};

} // namespace Testing
