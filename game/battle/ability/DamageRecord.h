#pragma once
// DamageRecord: what one hit did, filled by the entity's damage operation.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/battle/fight/IDamageDealer.h"

namespace DM {

class Entity;
class ImpactRecord;

class DamageRecord {
public:
    DamageRecord(Engine::Ref<IDamageDealer> attacker, Engine::Ref<Entity> target, std::shared_ptr<ImpactRecord> impact,
                 int32_t damageFlavor);

    Engine::Ref<IDamageDealer> attacker;
    Engine::Ref<Entity> target;
    // The integer kind passed to the damage operation (0 for plain hits).
    int32_t damageFlavor = 0;
    int32_t healthBefore = 0;
    // The amount after the attacked handlers.
    int32_t damage = 0;
    // The part absorbed by block; 0 when block was ignored.
    int32_t blocked = 0;
    int32_t healthAfter = 0;
    std::shared_ptr<ImpactRecord> impact;
    // Set by a core blast and by the beast's death effect.
    bool isCoreBlast = false;

    // Health actually lost (spelled as the game spells it).
    int32_t damageRecieved() const { return healthBefore - healthAfter; }
    Engine::Ref<Entity> attackingEntity() const;
};

} // namespace DM
