/*
 * Finds pickups with a circle query around the avatar and collects them one after another. Awake
 * subscribes to the avatar's projectile and ability events, and those handlers start the passes.
 * The query radius comes from the avatar's stat in steps, scaled to world units. All passes share
 * one result buffer, so each copies its hits before it first suspends.
 */
#include "game/battle/avatar/PickupCollector.h"

#include <span>

#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/fight/GameSettings.h"

namespace DM {

ENGINE_DEFINE_TYPE(PickupCollector, "DM") { type.Field("pickupLayers", &PickupCollector::pickupLayers); }

using StartHandler = Projectile::StartMoveEvent::AsyncHandler;
using EndHandler = Projectile::EndMoveEvent::AsyncHandler;
using StepHandler = Projectile::TakeStepEvent::AsyncHandler;
using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;

void PickupCollector::Awake() {
    avatar = GetComponent<Avatar>();
    // The avatar's own projectile: the avatar may not have found it yet.
    projectile_ = GetComponent<Projectile>();
    // Without a projectile no pass runs on movement, and ability ends remain the only trigger.
    if (projectile_) {
        projectile_->onStartMove->Add(StartHandler(this, &PickupCollector::OnProjectileStartMove));
        projectile_->onEndMove->Add(EndHandler(this, &PickupCollector::OnProjectileEndMove));
        projectile_->onTakeStep->Add(StepHandler(this, &PickupCollector::OnProjectileTakeStep));
    }
    if (avatar) avatar->onAbilityEnd->Add(AbilityHandler(this, &PickupCollector::OnAbilityEnd));
    // Starts disabled; the start and end of a move switch it on and off.
    enabled(false);
}

// Mirrors Awake: each handler is rebuilt from the same object and method so that it matches the
// one added.
void PickupCollector::OnDestroy() {
    if (projectile_) {
        projectile_->onStartMove->Remove(StartHandler(this, &PickupCollector::OnProjectileStartMove));
        projectile_->onEndMove->Remove(EndHandler(this, &PickupCollector::OnProjectileEndMove));
        projectile_->onTakeStep->Remove(StepHandler(this, &PickupCollector::OnProjectileTakeStep));
    }
    if (avatar) avatar->onAbilityEnd->Remove(AbilityHandler(this, &PickupCollector::OnAbilityEnd));
}

int32_t PickupCollector::pickupRadius() const {
    // The stat can still be absent, so reading the radius too early throws instead of giving 0.
    if (!avatar || !avatar->pickupRadius())
        throw Engine::NullReferenceException("PickupCollector needs an avatar that joined the fight.");
    return avatar->pickupRadius()->Calculate(avatar->basePickupRadius);
}

float PickupCollector::worldRadius() const {
    Engine::Ref<GameSettings> settings = GameSettings::I();
    if (!settings) throw Engine::InvalidOperationException("PickupCollector: the game settings are not available.");
    // A radius of 2 steps with a step size of 50 gives 100 world units.
    return static_cast<float>(pickupRadius()) * settings->stepSize;
}

Engine::Task<> PickupCollector::CollectPickups() {
    const Engine::Vector3 at = transform()->position();
    const float radius = worldRadius();
    // The count cannot exceed the buffer's 10 places. Colliders on these layers without a Pickup
    // take up places too, and whatever does not fit is left for a later pass.
    const int32_t count = Engine::Physics2D::OverlapCircleNonAlloc(
        Engine::Vector2(at.x, at.y), radius, std::span<Engine::Ref<Engine::Collider2D>>(overlapResults),
        pickupLayers.value());
    // This pass's hits: a later pass may reuse the buffer while this one waits.
    std::array<Engine::Ref<Engine::Collider2D>, kBufferSize> hits;
    for (int32_t i = 0; i < count; ++i) hits[static_cast<size_t>(i)] = overlapResults[static_cast<size_t>(i)];
    for (int32_t i = 0; i < count; ++i) {
        const Engine::Ref<Engine::Collider2D>& hit = hits[static_cast<size_t>(i)];
        // A collider may have been destroyed while an earlier pickup was awaited.
        if (!hit) continue;
        Engine::Ref<Pickup> pickup = hit->GetComponent<Pickup>();
        if (!pickup) continue;
        Engine::Ref<Entity> collector = avatar->entity();
        Engine::Task<> collected = pickup->PickUp(collector);
        // Awaited before the event is raised, so listeners hear of a pickup after its own task has
        // completed, and the next one waits its turn.
        co_await collected;
        onPickupCollected.Invoke(pickup);
    }
}

Engine::Task<> PickupCollector::OnProjectileStartMove(Engine::Ref<Projectile>) {
    enabled(true);
    return Engine::CompletedTask();
}

Engine::Task<> PickupCollector::OnProjectileEndMove(Engine::Ref<Projectile>, std::shared_ptr<MovePath>) {
    enabled(false);
    return Engine::CompletedTask();
}

Engine::Task<> PickupCollector::OnProjectileTakeStep(Engine::Ref<Projectile>, int32_t, std::shared_ptr<MovePath>) {
    // The step waits for the pass, so a pickup with a long task holds up the movement.
    Engine::Task<> pass = CollectPickups();
    co_await pass;
}

Engine::Task<> PickupCollector::OnAbilityEnd(Engine::Ref<PlayerAbility>) {
    // Pushes moved transforms to the physics side first; otherwise the query could test colliders
    // at outdated positions.
    Engine::Physics2D::SyncTransforms();
    Engine::FireAndForget(CollectPickups());
    return Engine::CompletedTask();
}

} // namespace DM
