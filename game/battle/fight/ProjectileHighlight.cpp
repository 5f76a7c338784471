/*
 * Ties the active state of its own game object to the projectile's start and end events. Awake
 * subscribes and OnDestroy unsubscribes; projectile must be assigned before Awake, which uses it
 * unchecked.
 */
#include "game/battle/fight/ProjectileHighlight.h"

#include "engine/core/GameObject.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(ProjectileHighlight, "DM") { type.Field("projectile", &ProjectileHighlight::projectile); }

namespace {
using StartHandler = Engine::Delegate<void(Engine::Ref<Projectile>)>;
using EndHandler = Engine::Delegate<void(Engine::Ref<Projectile>, std::shared_ptr<MovePath>)>;
} // namespace

void ProjectileHighlight::Awake() {
    projectile->onStartMove->Add(StartHandler(this, &ProjectileHighlight::OnProjectileStartMove));
    projectile->onEndMove->Add(EndHandler(this, &ProjectileHighlight::OnProjectileEndMove));
}

void ProjectileHighlight::OnDestroy() {
    // The projectile may go first (they usually share a hierarchy).
    if (Projectile* shot = projectile.get()) {
        // The handlers are built anew from the same object and method as in Awake, which is how
        // Remove finds them.
        shot->onStartMove->Remove(StartHandler(this, &ProjectileHighlight::OnProjectileStartMove));
        shot->onEndMove->Remove(EndHandler(this, &ProjectileHighlight::OnProjectileEndMove));
    }
}

// The subscription outlives the deactivation, so the end event can still reach this component and
// reactivate the object.
void ProjectileHighlight::OnProjectileStartMove(Engine::Ref<Projectile>) { gameObject()->SetActive(false); }

void ProjectileHighlight::OnProjectileEndMove(Engine::Ref<Projectile>, std::shared_ptr<MovePath>) {
    gameObject()->SetActive(true);
}

} // namespace DM
