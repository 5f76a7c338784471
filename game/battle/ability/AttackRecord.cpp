/*
 * Bundles one attack's data; the damage counter is held by shared pointer, so a handler's change
 * to it is seen by others holding the same counter.
 */
#include "game/battle/ability/AttackRecord.h"

#include "game/battle/fight/Entity.h"

namespace DM {

AttackRecord::AttackRecord(Engine::Ref<IDamageDealer> attacker, Engine::Ref<Entity> target,
                           std::shared_ptr<Resource> damage, std::shared_ptr<ImpactRecord> impact)
    : attacker(std::move(attacker)), target(std::move(target)), damage(std::move(damage)), impact(std::move(impact)) {}

Engine::Ref<Entity> AttackRecord::attackingEntity() const { return attacker.As<Entity>(); }

} // namespace DM
