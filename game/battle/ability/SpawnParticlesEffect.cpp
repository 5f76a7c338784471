/*
 * Plays a pooled particle effect for an ability event. Execute takes a particle from the pool,
 * Place sets its parent, position and rotation, and then it plays until its onFinished handler
 * gives it back. Place first replaces settings the event cannot serve and only then acts on them,
 * so its switches lean on the checks above them. Cleanup stops emission of what is still out.
 */
#include "game/battle/ability/SpawnParticlesEffect.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpawnParticlesEffect, "DM") {
    // Awake fetches this component from the same object, and Execute throws without it.
    type.Requires<Kelmo::PrefabPool>();
    type.Field("position", &SpawnParticlesEffect::position);
    type.Field("rotation", &SpawnParticlesEffect::rotation);
    type.Field("parent", &SpawnParticlesEffect::parent);
}

using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
using Position = ParticleEffectPosition;
using Rotation = ParticleEffectRotation;
using Parent = ParticleEffectParent;

namespace {

Ref<Avatar> FightAvatar() {
    // Outside a fight the result is empty, not an error, so Place can test it and warn.
    Ref<FightManager> fight = FightManager::I();
    return fight ? fight->avatar() : Ref<Avatar>();
}

Ref<Avatar> RequireFightAvatar() {
    Ref<Avatar> avatar = FightAvatar();
    // For the places where the avatar is indispensable; thrown from Place, it makes Execute return
    // the particle to the pool.
    if (!avatar) throw Engine::NullReferenceException("SpawnParticlesEffect: there is no fight avatar.");
    return avatar;
}

bool HasHit(const std::shared_ptr<ImpactRecord>& impact) { return impact && impact->hitEntities.Count() > 0; }

// Call it only after HasHit was true, as index 0 needs a non-empty list. An entity destroyed since
// the hit still counts for HasHit and is caught here.
Ref<Entity> FirstHit(const std::shared_ptr<ImpactRecord>& impact) {
    Ref<Entity> hit = impact->hitEntities[0];
    if (!hit) throw Engine::MissingReferenceException("SpawnParticlesEffect: the first entity the impact hit is gone.");
    return hit;
}

}  // namespace

void SpawnParticlesEffect::Awake() { pool = GetComponent<Kelmo::PrefabPool>(); }

Engine::Task<> SpawnParticlesEffect::Execute(PlayerAbilityTrigger, Ref<Projectile> projectile,
                                             std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>,
                                             Ref<AreaOfEffect>, int32_t) {
    if (!pool) throw Engine::NullReferenceException(name() + ": there is no particle pool on the object.");
    Ref<ParticleEffect> particle = pool->Spawn<ParticleEffect>();
    // Outside the try, since there is no particle to give back yet.
    if (!particle) throw Engine::NullReferenceException(name() + ": the pool gave no particle effect.");
    try {
        Place(particle, projectile, impact);
    } catch (...) {
        // A failed placement leaves nothing handed out that would never finish.
        pool->Despawn(particle);
        throw;
    }

    // The handler holds its own references to pool and particle, so it does not need this effect
    // when it runs.
    Ref<Kelmo::PrefabPool> home = pool;
    ParticleEffect* const self = particle.get();
    // Handlers are cleared before the despawn; otherwise a reused particle would keep the old one
    // beside its new one and be despawned twice for one finish.
    particle->onFinished.Add(Engine::Action<>::Handler::Bind(self, [particle, home] {
        particle->onFinished.Clear();
        home->Despawn(particle);
    }));
    // Started after the handler is attached, so that even a finish during Play is caught. The task
    // ends here without waiting for the particles.
    particle->Play();
    co_return;
}

void SpawnParticlesEffect::Place(const Ref<ParticleEffect>& particle, const Ref<Projectile>& projectile,
                                 const std::shared_ptr<ImpactRecord>& impact) {
    Engine::Transform* t = particle->transform();
    const Vector3 scale = t->localScale();
    const bool hasProjectile = static_cast<bool>(projectile);

    // Worked on as a local copy, so the position field keeps its setting for the next event.
    Position mode = position;
    // Auto prefers the projectile, then the impact, then the avatar: an event with both a
    // projectile and an impact places the particles at the projectile.
    if (mode == Position::Auto) mode = hasProjectile ? Position::Projectile : impact ? Position::ImpactPoint : Position::Avatar;

    // Parent fallbacks last for good.
    if (parent == Parent::HitEntity && !impact) {
        Engine::Debug::LogWarning(name() + ": cannot parent the particles to the hit entity without an impact.", this);
        // This writes the field, not a local: one event without an impact leaves later events
        // unparented too, and the warning is not repeated.
        parent = Parent::None;
    } else if (parent == Parent::HitEntity && !HasHit(impact)) {
        Engine::Debug::LogWarning(name() + ": cannot parent the particles to the hit entity: the impact hit nothing.", this);
        parent = Parent::None;
    } else if (parent == Parent::Projectile && !hasProjectile) {
        Engine::Debug::LogWarning(name() + ": cannot parent the particles to the projectile without one.", this);
        parent = Parent::None;
    } else if (parent == Parent::Avatar && !FightAvatar()) {
        Engine::Debug::LogWarning(name() + ": cannot parent the particles to the avatar outside a fight.", this);
        parent = Parent::None;
    }

    // Placement fallbacks are for this run only.
    if (mode == Position::Avatar && !FightAvatar()) {
        Engine::Debug::LogWarning(name() + ": cannot place the particles at the avatar outside a fight.", this);
    } else if (mode == Position::Projectile && !hasProjectile) {
        Engine::Debug::LogWarning(name() + ": no projectile to place the particles at; using the avatar.", this);
        mode = Position::Avatar;
    } else if (mode == Position::ImpactPoint && !impact) {
        Engine::Debug::LogWarning(name() + ": no impact point to place the particles at; using the avatar.", this);
        mode = Position::Avatar;
    } else if (mode == Position::HitTile && !impact) {
        Engine::Debug::LogWarning(name() + ": no impact, so no hit tile to place the particles at; using the avatar.", this);
        mode = Position::Avatar;
    } else if (mode == Position::HitTile && !HasHit(impact)) {
        Engine::Debug::LogWarning(name() + ": the impact hit no tile to place the particles at; using the avatar.", this);
        mode = Position::Avatar;
    }

    // Rotation fallbacks last for good.
    if (rotation == Rotation::ProjectileDirection && !hasProjectile) {
        Engine::Debug::LogWarning(name() + ": cannot turn the particles along the projectile without one.", this);
        rotation = Rotation::None;
    } else if (rotation == Rotation::PreImpact && !impact) {
        Engine::Debug::LogWarning(name() + ": cannot turn the particles to the incoming angle without an impact.", this);
        rotation = Rotation::None;
    } else if (rotation == Rotation::PostImpact && !impact) {
        Engine::Debug::LogWarning(name() + ": cannot turn the particles to the outgoing angle without an impact.", this);
        rotation = Rotation::None;
    } else if (rotation == Rotation::ImpactNormal && !impact) {
        Engine::Debug::LogWarning(name() + ": cannot turn the particles to the impact normal without an impact.", this);
        rotation = Rotation::None;
    }

    Engine::Transform* newParent = nullptr;
    switch (parent) {
        case Parent::HitEntity: newParent = FirstHit(impact)->transform(); break;
        case Parent::Projectile: newParent = projectile->transform(); break;
        case Parent::Avatar: newParent = RequireFightAvatar()->transform(); break;
        default: break;
    }
    // Also called with null, so a reused particle does not keep its last parent. It precedes
    // position and rotation, which are then set in world space and not shifted by the reparenting.
    t->SetParent(newParent, true);
    // The parent's scale must not change the particles' size.
    t->localScale(scale);

    switch (mode) {
        case Position::Avatar: t->position(RequireFightAvatar()->transform()->position()); break;
        case Position::Projectile: t->position(projectile->transform()->position()); break;
        case Position::ImpactPoint: t->position(Vector3(impact->pos.x, impact->pos.y, 0.0f)); break;
        case Position::HitTile: {
            Ref<Entity> hit = FirstHit(impact);
            // The tile's centre is preferred; an entity that is no tile gives its own position, z
            // included.
            Ref<Tile> tile = hit->GetComponent<Tile>();
            if (tile) {
                const Vector2 centre = tile->GetCenter();
                t->position(Vector3(centre.x, centre.y, 0.0f));
            } else {
                t->position(hit->transform()->position());
            }
            break;
        }
        default: break;
    }

    float angle = 0.0f;
    switch (rotation) {
        // A travel angle of 90 gives 0 and one of 0 gives -90; the two impact angles work alike.
        case Rotation::ProjectileDirection: angle = Kelmo::ZeRere2D::GetAngle(projectile->moveDir) - 90.0f; break;
        case Rotation::PreImpact: angle = impact->preImpactAngle() - 90.0f; break;
        case Rotation::PostImpact: angle = impact->postImpactAngle() - 90.0f; break;
        // Half a turn away from the cases above: a normal of 90 gives 180, not 0.
        case Rotation::ImpactNormal: angle = impact->normalAngle() + 90.0f; break;
        default: break;
    }
    // Written for Rotation::None as well, with 0, which wipes the turn of an earlier use.
    t->rotation(Engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

void SpawnParticlesEffect::Cleanup() {
    if (!pool) return;
    const Engine::List<Ref<ParticleEffect>> playing = pool->GetAll<ParticleEffect>();
    // Particles are not despawned here; that stays with the onFinished handler from Execute.
    for (const Ref<ParticleEffect>& particle : playing.items())
        if (particle) particle->StopEmitting();
}

} // namespace DM
