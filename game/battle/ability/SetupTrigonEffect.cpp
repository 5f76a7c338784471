/*
 * Collects the world positions of the avatar and of the ability's projectiles when an area spawns,
 * and hands them to the area's triangle component. The checks run from the owner through the
 * projectile count to the area, and the triangle is set only after all points were gathered.
 */
#include "game/battle/ability/SetupTrigonEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/TrigonAreaOfEffect.h"

namespace DM {

ENGINE_DEFINE_TYPE(SetupTrigonEffect, "DM") {}

using Engine::Ref;

Engine::Task<> SetupTrigonEffect::OnProjectileAoeSpawn(Ref<Projectile>, Ref<AreaOfEffect> area) {
    Ref<PlayerAbility> owner = ability();
    if (!owner || !owner->targetAvatar()) throw Engine::NullReferenceException(name() + ": no avatar owns the ability.");
    // Checked before the area, so with one projectile the task ends with a log entry even if the
    // area is missing.
    if (owner->projectiles().Count() < 2) {
        Engine::Debug::LogError(name() + ": a triangle needs two projectiles besides the avatar.", this);
        co_return;
    }
    if (!area) throw Engine::NullReferenceException(name() + ": the event brought no area.");
    Ref<TrigonAreaOfEffect> trigon = area->GetComponent<TrigonAreaOfEffect>();
    if (!trigon) throw Engine::NullReferenceException(name() + ": the area has no triangle to set.");
    Engine::List<Engine::Vector3> points;
    // The avatar is the first point; two projectiles then make three.
    points.Add(owner->targetAvatar()->transform()->position());
    for (const Ref<Projectile>& projectile : owner->projectiles()) {
        if (!projectile) throw Engine::MissingReferenceException(name() + ": a projectile of the ability was destroyed.");
        points.Add(projectile->transform()->position());
    }
    trigon->SetPoints(points);
}

} // namespace DM
