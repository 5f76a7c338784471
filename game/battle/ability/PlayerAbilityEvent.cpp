/*
 * Holds what the event components share: the link to the owning ability, and the builder of the
 * impact record for an area hit, which has no surface contact to take its directions from.
 */
#include "game/battle/ability/PlayerAbilityEvent.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayerAbilityEvent, "DM") {}

void PlayerAbilityEvent::Initialize(Engine::Ref<PlayerAbility> ability) { ability_ = std::move(ability); }

std::shared_ptr<ImpactRecord> PlayerAbilityEvent::MakeAreaImpact(const Engine::Ref<Projectile>& projectile,
                                                                 const Engine::List<Engine::Ref<Entity>>& entities) {
    // Needs a live projectile. The depth of its position is dropped, since impacts are kept in the
    // plane.
    const Engine::Vector3 at = projectile->transform()->position();
    const Engine::Vector2 dir = projectile->moveDir;
    // The travel serves as direction both before and after, and its opposite as the normal: travel
    // (1, 0) gives normal (-1, 0).
    auto impact = std::make_shared<ImpactRecord>(projectile, Engine::Vector2(at.x, at.y), dir, dir, -dir,
                                                 entities.Count(), false, false, true);
    for (const Engine::Ref<Entity>& entity : entities) impact->AddEntity(entity);
    return impact;
}

} // namespace DM
