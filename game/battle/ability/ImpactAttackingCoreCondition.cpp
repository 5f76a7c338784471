/*
 * Goes from each hit entity to its core component, on to the core's beast and through that beast's
 * attacks, stopping at the first attack that lists the entity. An impact with no hit entities
 * fails.
 */
#include "game/battle/ability/ImpactAttackingCoreCondition.h"

#include "engine/core/List.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ImpactAttackingCoreCondition, "DM") {}

bool ImpactAttackingCoreCondition::CheckCondition(CheckConditionData data) {
    if (NoProjectile(data) || !data.impact) return true;
    for (const Engine::Ref<Entity>& entity : data.impact->hitEntities) {
        if (!entity) continue;  // destroyed since the hit
        Engine::Ref<BeastCore> core = entity->GetComponent<BeastCore>();
        // An entity that is no core, or a core without a beast, does not end the search.
        if (!core || !core->beast()) continue;
        for (const Engine::Ref<BeastAttack>& attack : core->beast()->GetAllAttacks()) {
            if (!attack) continue;
            for (const Engine::Ref<Entity>& attacker : attack->attackingEntities())
                if (attacker == entity) return true;
        }
    }
    return false;
}

} // namespace DM
