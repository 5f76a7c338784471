#pragma once
// Projectile: the component of a fired shot. Declared ahead here with only the
// members the fight primitives, the avatar and the abilities use; the flight
// completes it (Aim, StopAiming and Shoot are its operations: until it is
// built they fail with NotImplementedException).
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/ShootModifications.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"

namespace DM {

class Entity;
class ImpactRecord;
class MovePath;
class PlayerAbility;

class Projectile : public Engine::MonoBehaviour {
    ENGINE_TYPE(Projectile, MonoBehaviour)
public:
    using StartMoveEvent = AsyncCallback<Engine::Ref<Projectile>>;
    using ImpactEvent = AsyncCallback<Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>, std::shared_ptr<MovePath>>;
    using EndMoveEvent = AsyncCallback<Engine::Ref<Projectile>, std::shared_ptr<MovePath>>;

    Projectile() = default;

    // Gameplay
    // Start amount of the radius counter.
    int32_t startRadius = 50;
    // Behaviour: per-shot angle offset and launch delay, written by the spawning ability.
    std::shared_ptr<ShootModifications> shootModifications = std::make_shared<ShootModifications>();

    // Multiplies every frame's move; effects multiply it and a shot does not reset it.
    float speedMultiplier = 1.0f;
    // The entity that fired the current shot; none until the first shot.
    Engine::Ref<Entity> shooter;
    // Cast radius: start startRadius, no maximum, never below 0 (made on awake).
    std::shared_ptr<Resource> radius;
    // The layer mask of the bounce cast; the avatar adds and removes an
    // ability's collision modifier here.
    std::shared_ptr<CollisionValue> collision = std::make_shared<CollisionValue>();
    // The shot's area of effect, or none; set by the spawning ability.
    std::shared_ptr<AoeData> aoeData;
    // Steps still to travel.
    int32_t stepsRemaining = 0;

    // Once per shot, after launch set-up.
    std::shared_ptr<StartMoveEvent> onStartMove = std::make_shared<StartMoveEvent>();
    // Once per impact of a frame of flight.
    std::shared_ptr<ImpactEvent> onImpact = std::make_shared<ImpactEvent>();
    // The last thing a shot does, with its path.
    std::shared_ptr<EndMoveEvent> onEndMove = std::make_shared<EndMoveEvent>();

    // Predicts and shows the first leg of a shot along the direction.
    virtual Engine::Task<> Aim(Engine::Vector2 direction, Engine::Ref<PlayerAbility> ability);
    // Removes the aim and its preview.
    virtual Engine::Task<> StopAiming();
    // The flight of one shot.
    virtual Engine::Task<> Shoot(Engine::Ref<Entity> shooter, float speedBoost);
    // Ends the flight at its next frame check.
    void Stop() { stepsRemaining = 0; }

protected:
    void Awake() override;
};

} // namespace DM
