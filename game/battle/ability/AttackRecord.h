#pragma once
// AttackRecord: an attack about to land on an entity. Handlers of the target's
// attacked event change the hit through `damage`.
#include <memory>

#include "engine/core/Ref.h"
#include "game/battle/fight/IDamageDealer.h"
#include "game/core/Resource.h"

namespace DM {

class Entity;
class ImpactRecord;

class AttackRecord {
public:
    AttackRecord(Engine::Ref<IDamageDealer> attacker, Engine::Ref<Entity> target, std::shared_ptr<Resource> damage,
                 std::shared_ptr<ImpactRecord> impact);

    Engine::Ref<IDamageDealer> attacker;
    Engine::Ref<Entity> target;
    // A fresh counter holding the amount; a kill without damage passes the
    // target's own health counter.
    std::shared_ptr<Resource> damage;
    std::shared_ptr<ImpactRecord> impact;

    // The attacker when it is an entity, else none.
    Engine::Ref<Entity> attackingEntity() const;
};

} // namespace DM
