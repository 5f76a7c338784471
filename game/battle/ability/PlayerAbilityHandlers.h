/*
 * One abstract class for each moment an effect can answer, so a component takes part in a moment
 * by inheriting its class and needs no registration of its own. The operations return tasks, which
 * lets an effect hold up the source that raised the event until it has finished. The arguments
 * carry what the source knows at that moment, and an operation without arguments has to find its
 * context through the ability.
 */
#pragma once
// The handler interfaces of the ability events. An effect component answers
// an event by implementing its interface; the event component on the same
// object finds every component that does and calls the one operation, awaiting
// it before the next effect runs. Effects implement several at once.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

namespace DM {

// Declarations are enough here, because the operations pass these types through Ref or shared_ptr;
// an implementing source includes the full headers it uses.
class AreaOfEffect;
class Entity;
class ImpactRecord;
class MovePath;
class Projectile;

class IAbilityEnd {
public:
    // Virtual, so that destroying a component through this interface runs its full destructor; the
    // same holds for the interfaces below.
    virtual ~IAbilityEnd() = default;
    virtual Engine::Task<> OnAbilityEnd() = 0;
};

class IAbilityStart {
public:
    virtual ~IAbilityStart() = default;
    virtual Engine::Task<> OnAbilityStart() = 0;
};

class IDealtDamage {
public:
    virtual ~IDealtDamage() = default;
    virtual Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) = 0;
};

class IProjectileAoeOverlap {
public:
    virtual ~IProjectileAoeOverlap() = default;
    // The impact is the one the event built for the area.
    virtual Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                                  std::shared_ptr<ImpactRecord> impact) = 0;
};

// The projectile raises its spawn event while the area is still hidden and before its own overlap
// handler is attached, so work awaited here comes before the flash.
class IProjectileAoeSpawn {
public:
    virtual ~IProjectileAoeSpawn() = default;
    virtual Engine::Task<> OnProjectileAoeSpawn(Engine::Ref<Projectile> projectile, Engine::Ref<AreaOfEffect> area) = 0;
};

class IProjectileEndMove {
public:
    virtual ~IProjectileEndMove() = default;
    virtual Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) = 0;
};

class IProjectileImpact {
public:
    virtual ~IProjectileImpact() = default;
    virtual Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                              std::shared_ptr<MovePath> path) = 0;
};

// The projectile raises its step event once for each boundary crossed, several times in a frame if
// the move is long, standing at that boundary. stepsMoved counts from the start of the shot.
class IProjectileTakeStep {
public:
    virtual ~IProjectileTakeStep() = default;
    virtual Engine::Task<> OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t stepsMoved,
                                                std::shared_ptr<MovePath> path) = 0;
};

class IProjectilePierce {
public:
    virtual ~IProjectilePierce() = default;
    virtual Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                              std::shared_ptr<MovePath> path) = 0;
};

// Grind operations carry no impact, since the projectile records none while it grinds.
class IProjectileGrindBegin {
public:
    virtual ~IProjectileGrindBegin() = default;
    virtual Engine::Task<> OnProjectileGrindBegin(Engine::Ref<Projectile> projectile,
                                                  std::shared_ptr<MovePath> path) = 0;
};

class IProjectileGrindEnd {
public:
    virtual ~IProjectileGrindEnd() = default;
    virtual Engine::Task<> OnProjectileGrindEnd(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path) = 0;
};

class IDaggerAttach {
public:
    virtual ~IDaggerAttach() = default;
    virtual Engine::Task<> OnDaggerAttach(Engine::Ref<Entity> entity) = 0;
};

class IDaggerDetach {
public:
    virtual ~IDaggerDetach() = default;
    virtual Engine::Task<> OnDaggerDetach(Engine::Ref<Entity> entity) = 0;
};

class IDaggerPickup {
public:
    virtual ~IDaggerPickup() = default;
    virtual Engine::Task<> OnDaggerPickup() = 0;
};

class ITurnBegin {
public:
    virtual ~ITurnBegin() = default;
    virtual Engine::Task<> OnTurnBegin() = 0;
};

class IProjectileStartMove {
public:
    virtual ~IProjectileStartMove() = default;
    virtual Engine::Task<> OnProjectileStartMove(Engine::Ref<Projectile> projectile) = 0;
};

} // namespace DM
