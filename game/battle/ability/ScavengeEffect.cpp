/*
 * Drops loot wherever a projectile hits or pierces something. Both handlers pass the impact record
 * to SpawnAt, which checks it and gives its position to SpawnLoot, where PickupDropper does the
 * work. Projectile and path are ignored, so the record alone decides the place.
 */
#include "game/battle/ability/ScavengeEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/PickupDropper.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ScavengeEffect, "DM") {
    type.Field("pickupPrefab", &ScavengeEffect::pickupPrefab);
    type.Field("pickupCount", &ScavengeEffect::pickupCount);
    type.Field("rotationRange", &ScavengeEffect::rotationRange);
    type.Field("distanceRange", &ScavengeEffect::distanceRange);
}

using Engine::Task;

Task<> ScavengeEffect::SpawnLoot(Engine::Vector2 position) {
    PickupDropper::SpawnPickups(pickupPrefab, pickupCount, rotationRange, distanceRange, position);
    co_return;
}

Task<> ScavengeEffect::SpawnAt(std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": the event brought no impact record.");
    Task<> spawned = SpawnLoot(impact->pos);
    co_await spawned;
}

Task<> ScavengeEffect::OnProjectileImpact(Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                          std::shared_ptr<MovePath>) {
    // No coroutine of its own: the handler returns SpawnAt's task, whose frame holds its own copy
    // of the record pointer.
    return SpawnAt(impact);
}
Task<> ScavengeEffect::OnProjectilePierce(Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                          std::shared_ptr<MovePath>) {
    return SpawnAt(impact);
}

} // namespace DM
