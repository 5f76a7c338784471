/*
 * Joins the victim, the dealer and the fatal damage for the death events. The attacking entity is
 * derived from attacker at each call, not stored.
 */
#include "game/battle/ability/DeathRecord.h"

#include "game/battle/fight/Entity.h"

namespace DM {

DeathRecord::DeathRecord(Engine::Ref<IDamageDealer> attacker, Engine::Ref<Entity> entity, bool isDirectHit,
                         std::shared_ptr<DamageRecord> damageRecord)
    : attacker(std::move(attacker)), entity(std::move(entity)), isDirectHit(isDirectHit),
      damageRecord(std::move(damageRecord)) {}

Engine::Ref<Entity> DeathRecord::attackingEntity() const { return attacker.As<Entity>(); }

} // namespace DM
