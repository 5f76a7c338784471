/*
 * Funnels many event handlers into one action. Most handlers go through Run, which calls the
 * contextual Execute and awaits it; the area spawn does the same in its own body because it must
 * first read the area. The kind tells an override which event it is serving, and so which
 * arguments can be filled. No state is kept between calls.
 */
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(UniversalPlayerAbilityEffect, "DM") {}

using Engine::Ref;
using Engine::Task;
using Trigger = PlayerAbilityTrigger;

Task<> UniversalPlayerAbilityEffect::Execute() { return Engine::CompletedTask(); }

// Drops the whole context, so a subclass that overrides only the argument-free version acts alike
// on every event that reaches it.
Task<> UniversalPlayerAbilityEffect::Execute(PlayerAbilityTrigger, Ref<Projectile>, std::shared_ptr<ImpactRecord>,
                                             std::shared_ptr<MovePath>, Ref<AreaOfEffect>, int32_t) {
    Task<> executed = Execute();
    co_await executed;
}

// Being a coroutine matters here: an override may be a plain function that throws before it
// returns a task, and the throw is still caught in the task returned from here. Returning
// Execute's task directly would let it escape to the caller.
Task<> UniversalPlayerAbilityEffect::Run(PlayerAbilityTrigger kind, Ref<Projectile> projectile,
                                         std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                                         Ref<AreaOfEffect> area, int32_t stepsMoved) {
    Task<> executed = Execute(kind, projectile, impact, movePath, area, stepsMoved);
    co_await executed;
}

// Ability events have no projectile, so an override that uses one must test it first.
Task<> UniversalPlayerAbilityEffect::OnAbilityEnd() { return Run(Trigger::AbilityEnd, {}, {}, {}, {}, 0); }

Task<> UniversalPlayerAbilityEffect::OnAbilityStart() { return Run(Trigger::AbilityStart, {}, {}, {}, {}, 0); }

// No path comes with a damage event; an override that needs one has to cope with null here, though
// it gets one on an impact.
Task<> UniversalPlayerAbilityEffect::OnDealtDamage(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    return Run(Trigger::DealtDamage, projectile, impact, {}, {}, 0);
}

Task<> UniversalPlayerAbilityEffect::OnProjectileAoeOverlap(Ref<Projectile> projectile,
                                                            std::shared_ptr<ImpactRecord> impact) {
    return Run(Trigger::ProjectileAoeOverlap, projectile, impact, {}, {}, 0);
}

// The only handler that looks inside its argument. The impact is not a parameter of the event but
// is read from the area, so the area has to be checked first; whatever the area holds, null
// included, is passed on.
Task<> UniversalPlayerAbilityEffect::OnProjectileAoeSpawn(Ref<Projectile> projectile, Ref<AreaOfEffect> area) {
    if (!area) throw Engine::NullReferenceException(name() + ": an area spawn came without its area.");
    std::shared_ptr<ImpactRecord> impact = area->impact;
    Task<> executed = Execute(Trigger::ProjectileAoeSpawn, projectile, impact, nullptr, area, 0);
    co_await executed;
}

Task<> UniversalPlayerAbilityEffect::OnProjectileEndMove(Ref<Projectile> projectile, std::shared_ptr<MovePath> path) {
    return Run(Trigger::ProjectileEndMove, projectile, {}, path, {}, 0);
}

Task<> UniversalPlayerAbilityEffect::OnProjectileImpact(Ref<Projectile> projectile,
                                                        std::shared_ptr<ImpactRecord> impact,
                                                        std::shared_ptr<MovePath> path) {
    return Run(Trigger::ProjectileImpact, projectile, impact, path, {}, 0);
}

// The only event with a real step count: a call with 3 steps reaches Execute as
// ProjectileTakeStep, the projectile, no impact, the path, no area and 3. A 0 under another kind
// means no count was given, not that the projectile has yet to move.
Task<> UniversalPlayerAbilityEffect::OnProjectileTakeStep(Ref<Projectile> projectile, int32_t stepsMoved,
                                                          std::shared_ptr<MovePath> path) {
    return Run(Trigger::ProjectileTakeStep, projectile, {}, path, {}, stepsMoved);
}

// An effect that needs the entity must implement the dagger interface itself, as only the kind
// arrives in Execute.
Task<> UniversalPlayerAbilityEffect::OnDaggerAttach(Ref<Entity>) {
    return Run(Trigger::DaggerAttach, {}, {}, {}, {}, 0);
}

Task<> UniversalPlayerAbilityEffect::OnDaggerDetach(Ref<Entity>) {
    return Run(Trigger::DaggerDetach, {}, {}, {}, {}, 0);
}

Task<> UniversalPlayerAbilityEffect::OnDaggerPickup() { return Run(Trigger::DaggerPickup, {}, {}, {}, {}, 0); }

Task<> UniversalPlayerAbilityEffect::OnTurnBegin() { return Run(Trigger::TurnBegin, {}, {}, {}, {}, 0); }

// Carries the same arguments as an impact, so only the kind tells a pierce from a hit.
Task<> UniversalPlayerAbilityEffect::OnProjectilePierce(Ref<Projectile> projectile,
                                                        std::shared_ptr<ImpactRecord> impact,
                                                        std::shared_ptr<MovePath> path) {
    return Run(Trigger::ProjectilePierce, projectile, impact, path, {}, 0);
}

// Both grind events bring a path but no impact, so there is no hit entity or normal to read.
Task<> UniversalPlayerAbilityEffect::OnProjectileGrindBegin(Ref<Projectile> projectile,
                                                            std::shared_ptr<MovePath> path) {
    return Run(Trigger::ProjectileGrindBegin, projectile, {}, path, {}, 0);
}

Task<> UniversalPlayerAbilityEffect::OnProjectileGrindEnd(Ref<Projectile> projectile, std::shared_ptr<MovePath> path) {
    return Run(Trigger::ProjectileGrindEnd, projectile, {}, path, {}, 0);
}

} // namespace DM
