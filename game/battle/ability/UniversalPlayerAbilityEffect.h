#pragma once
// UniversalPlayerAbilityEffect: the base of effects whose action does not
// depend on which event ran them. It answers every handler interface but the
// projectile's start-move, turning each call into one call of the contextual
// Execute with the event's kind and its arguments in fixed places (none and 0
// where the event has nothing). By default that runs the argument-free
// Execute, which does nothing: a subclass overrides one of the two.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/battle/ability/PlayerAbilityTrigger.h"

namespace DM {

class UniversalPlayerAbilityEffect : public PlayerAbilityEffect,
                                     public IAbilityEnd,
                                     public IAbilityStart,
                                     public IDealtDamage,
                                     public IProjectileAoeOverlap,
                                     public IProjectileAoeSpawn,
                                     public IProjectileEndMove,
                                     public IProjectileImpact,
                                     public IProjectileTakeStep,
                                     public IDaggerAttach,
                                     public IDaggerDetach,
                                     public IDaggerPickup,
                                     public ITurnBegin,
                                     public IProjectilePierce,
                                     public IProjectileGrindBegin,
                                     public IProjectileGrindEnd {
    ENGINE_TYPE(UniversalPlayerAbilityEffect, PlayerAbilityEffect)
public:
    UniversalPlayerAbilityEffect() = default;

    Engine::Task<> OnAbilityEnd() override;
    Engine::Task<> OnAbilityStart() override;
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;
    // Passes no impact (an area keeps none); a missing area fails here.
    Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) override;
    Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t stepsMoved,
                                        std::shared_ptr<MovePath> path) override;
    // The entity is not passed on.
    Engine::Task<> OnDaggerAttach(Engine::Ref<Entity> entity) override;
    Engine::Task<> OnDaggerDetach(Engine::Ref<Entity> entity) override;
    Engine::Task<> OnDaggerPickup() override;
    Engine::Task<> OnTurnBegin() override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileGrindBegin(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileGrindEnd(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) override;

    // The action when the event does not matter; the base completes at once.
    virtual Engine::Task<> Execute();
    // The contextual action; the base awaits Execute().
    virtual Engine::Task<> Execute(PlayerAbilityTrigger kind, Engine::Ref<Projectile> projectile,
                                   std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                                   Engine::Ref<AreaOfEffect> area, int32_t stepsMoved);

private:
    // Calls the contextual Execute and awaits it (a throw becomes the task's fault).
    Engine::Task<> Run(PlayerAbilityTrigger kind, Engine::Ref<Projectile> projectile,
                       std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath> movePath,
                       Engine::Ref<AreaOfEffect> area, int32_t stepsMoved);
};

} // namespace DM
