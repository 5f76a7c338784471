#pragma once
// DeathRecord: an entity's death, handed to its three death events.
#include <memory>

#include "engine/core/Ref.h"
#include "game/battle/fight/IDamageDealer.h"

namespace DM {

class Entity;
class DamageRecord;

class DeathRecord {
public:
    DeathRecord(Engine::Ref<IDamageDealer> attacker, Engine::Ref<Entity> entity, bool isDirectHit,
                std::shared_ptr<DamageRecord> damageRecord);

    Engine::Ref<IDamageDealer> attacker;
    Engine::Ref<Entity> entity;
    // The fatal damage came with an impact that is not an area-of-effect hit.
    bool isDirectHit = false;
    // The damage that killed; none when the death did not come from damage.
    std::shared_ptr<DamageRecord> damageRecord;

    Engine::Ref<Entity> attackingEntity() const;
};

} // namespace DM
