/*
 * Places at most one particle copy per event and returns a completed task, so no event waits for
 * the particles. The handlers pick the place, and the two SpawnAt overloads turn an impact or a
 * projectile into a position and angle for Spawn, which does the instantiating. None of the
 * handlers is a coroutine, so a missing object throws straight out of the call instead of through
 * the task.
 */
#include "game/battle/ability/SpawnParticlesDEPRECATEDEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpawnParticlesDEPRECATEDEffect, "DM") {
    type.Field("particlePrefab", &SpawnParticlesDEPRECATEDEffect::particlePrefab);
}

using Engine::Ref;
using Engine::Task;
using Engine::Vector3;

Ref<Engine::GameObject> SpawnParticlesDEPRECATEDEffect::Spawn(Vector3 position, float angle) {
    if (!particlePrefab) throw Engine::NullReferenceException(name() + ": no particle prefab is set.");
    return Engine::Object::Instantiate(particlePrefab, position, Kelmo::ZeRere2D::GetQuaternion(angle));
}

void SpawnParticlesDEPRECATEDEffect::SpawnAt(const std::shared_ptr<ImpactRecord>& impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": an impact is needed to place the particles.");
    // The impact point is flat, so z is set to 0; a normal angle of 90 turns the copy by 90
    // degrees.
    Spawn(Vector3(impact->pos.x, impact->pos.y, 0.0f), impact->normalAngle());
}

void SpawnParticlesDEPRECATEDEffect::SpawnAt(const Ref<Projectile>& projectile) {
    if (!projectile) throw Engine::NullReferenceException(name() + ": a projectile is needed to place the particles.");
    // Keeps the projectile's own z and leaves the copy unturned.
    Spawn(projectile->transform()->position(), 0.0f);
}

Task<> SpawnParticlesDEPRECATEDEffect::OnAbilityStart() {
    Ref<PlayerAbility> owner = ability();
    if (!owner) throw Engine::NullReferenceException(name() + ": the effect belongs to no ability.");
    Ref<Avatar> avatar = owner->targetAvatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    Spawn(avatar->transform()->position(), 0.0f);
    return Engine::CompletedTask();
}

Task<> SpawnParticlesDEPRECATEDEffect::OnDealtDamage(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    // Damage may come without an impact, so null is skipped here, while OnProjectileImpact lets
    // SpawnAt throw on it.
    if (impact) SpawnAt(impact);
    return Engine::CompletedTask();
}

Task<> SpawnParticlesDEPRECATEDEffect::OnProjectileImpact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                          std::shared_ptr<MovePath>) {
    SpawnAt(impact);
    return Engine::CompletedTask();
}

Task<> SpawnParticlesDEPRECATEDEffect::OnProjectileAoeSpawn(Ref<Projectile> projectile, Ref<AreaOfEffect>) {
    SpawnAt(projectile);
    return Engine::CompletedTask();
}

Task<> SpawnParticlesDEPRECATEDEffect::OnProjectileAoeOverlap(Ref<Projectile> projectile,
                                                              std::shared_ptr<ImpactRecord>) {
    // The impact record is ignored: the copy appears at the projectile, not at the overlap.
    SpawnAt(projectile);
    return Engine::CompletedTask();
}

} // namespace DM
