/*
 * Fixes a projectile to what it hit. The handler passes its projectile and record to the static
 * Attach, which picks a target, moves and parents the projectile, and then tells its dagger item.
 * Attach throws when an argument is missing; the handler is a coroutine, so there the throw
 * becomes the task's fault.
 */
#include "game/battle/ability/StickToPartEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/DaggerItem.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(StickToPartEffect, "DM") {}

using Engine::Ref;

void StickToPartEffect::Attach(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::NullReferenceException("StickToPartEffect: the event brought no impact record.");
    if (!projectile) throw Engine::NullReferenceException("StickToPartEffect: the event brought no projectile.");
    Ref<Entity> entity;
    for (const Ref<Entity>& hit : impact->hitEntities) {
        // Empty references and dead entities are passed over: for null, dead, live A, live B the
        // loop settles on A.
        if (hit && hit->isAlive()) {
            entity = hit;
            break;
        }
    }
    // Leaves before the projectile is touched, so its position and parent stay as they were.
    if (!entity) return;
    projectile->transform()->position(Engine::Vector3(impact->pos.x, impact->pos.y, 0.0f));
    projectile->transform()->SetParent(entity->transform(), true);
    Ref<DaggerItem> dagger = projectile->GetComponent<DaggerItem>();
    if (!dagger) {
        Engine::Debug::LogError("StickToPartEffect: " + projectile->gameObject()->name() + " has no dagger item.",
                                projectile.get());
        return;
    }
    // The task is not awaited, so the impact does not wait for the dagger.
    Engine::Discard(dagger->OnAttachToObject(entity));
}

Engine::Task<> StickToPartEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                     std::shared_ptr<MovePath>) {
    Attach(projectile, impact);
    co_return;
}

} // namespace DM
