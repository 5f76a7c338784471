/*
 * Ties a hit's dealer, target, impact and flavor together at construction. The health, damage and
 * block figures start at 0 until the damage operation fills them.
 */
#include "game/battle/ability/DamageRecord.h"

#include "game/battle/fight/Entity.h"

namespace DM {

DamageRecord::DamageRecord(Engine::Ref<IDamageDealer> attacker, Engine::Ref<Entity> target,
                           std::shared_ptr<ImpactRecord> impact, int32_t damageFlavor)
    : attacker(std::move(attacker)), target(std::move(target)), damageFlavor(damageFlavor), impact(std::move(impact)) {}

Engine::Ref<Entity> DamageRecord::attackingEntity() const { return attacker.As<Entity>(); }

} // namespace DM
