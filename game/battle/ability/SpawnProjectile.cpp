/*
 * Turns one impact into new shots from the place of the projectile that hit. OnProjectileImpact
 * takes the normal from the record and hands it to Spawn, which has the ability create the
 * projectiles and then picks them from the end of the ability's own list. Each copy must have its
 * steps and its aim before it is shot.
 */
#include "game/battle/ability/SpawnProjectile.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpawnProjectile, "DM") {
    type.Field("projectileData", &SpawnProjectile::projectileData);
    type.Field("steps", &SpawnProjectile::steps);
}

using Engine::Ref;
using Engine::Task;

Task<> SpawnProjectile::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                           std::shared_ptr<MovePath>) {
    if (!impact) throw Engine::NullReferenceException(name() + ": the impact brought no record.");
    const Engine::Vector2 normal = impact->normalDir;
    Task<> spawned = Spawn(projectile, normal);
    co_await spawned;
}

Task<> SpawnProjectile::Spawn(Ref<Projectile> source, Engine::Vector2 direction) {
    Ref<PlayerAbility> owner = ability();
    // Both checks come before the spawn, so a missing avatar or source leaves the ability's list
    // untouched.
    if (!owner || !owner->targetAvatar()) throw Engine::NullReferenceException(name() + ": no avatar owns the ability.");
    if (!source) throw Engine::NullReferenceException(name() + ": there is no projectile to spawn from.");
    const Engine::Vector3 at = source->transform()->position();
    const int32_t count = owner->SpawnProjectiles(projectileData, Engine::Vector2(at.x, at.y));
    Ref<Avatar> avatar = owner->targetAvatar();
    Engine::List<Ref<Projectile>>& projectiles = owner->projectiles();
    const int32_t total = projectiles.Count();
    // SpawnProjectiles gives back only a count, so the new copies are taken to be the last
    // entries: with 5 in the list and 2 just spawned, the loop visits index 4, then 3. A count of
    // 0 visits none.
    for (int32_t i = total - 1; i >= total - count; --i) {
        Ref<Projectile> copy = projectiles[i];
        copy->stepsRemaining = Resolve(steps, "steps");
        // Aim stores the aim before its first wait, which is all the shot needs.
        Engine::Discard(copy->Aim(direction, owner));
        Task<> shot = copy->Shoot(avatar->entity(), 1.0f);
        avatar->AddShootTask(shot);
    }
    co_return;
}

} // namespace DM
