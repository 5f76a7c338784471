#pragma once
// Projectile: the component of every shot the player fires, and the moving
// body of the avatar itself for abilities that move the avatar.
//
// A shot travels a whole number of steps (GameSettings.stepSize world units
// each) on the game clock, in up to 25 sub-steps a frame: it bounces off what
// its collision mask hits, grinds along grindable tiles and passes through
// what the pass-through layers hit. Every reaction hangs on the twelve
// awaitable events below; the flight awaits each, so reactions finish before
// the shot moves on. Frame order: grind begin/end as met; per step boundary
// the every-N-steps area, the pierce re-raises and onTakeStep; then per
// impact of the frame the impact area, onImpact and the hit entities' Impact;
// then onMove.
//
// Aiming predicts the first leg with the flight's own contact rule and shows
// it with an AimView; Shoot consumes the aim.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RaycastHit2D.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/ShootModifications.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"

namespace DM {

class AimData;
class AimView;
class AreaOfEffect;
class Avatar;
class Entity;
class GameSettings;
class ImpactRecord;
class MovePath;
class PlayerAbility;

class Projectile : public Engine::MonoBehaviour {
    ENGINE_TYPE(Projectile, MonoBehaviour)
public:
    using EntityList = Engine::List<Engine::Ref<Entity>>;
    using StartMoveEvent = AsyncCallback<Engine::Ref<Projectile>>;
    using MoveEvent = AsyncCallback<std::shared_ptr<MovePath>>;
    using TakeStepEvent = AsyncCallback<Engine::Ref<Projectile>, int32_t, std::shared_ptr<MovePath>>;
    using ImpactEvent = AsyncCallback<Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>, std::shared_ptr<MovePath>>;
    using PathEvent = AsyncCallback<Engine::Ref<Projectile>, std::shared_ptr<MovePath>>;
    using EndMoveEvent = PathEvent;
    using AimEvent = AsyncCallback<std::shared_ptr<AimData>>;
    using StopAimingEvent = AsyncCallback<>;
    using AoeSpawnEvent = AsyncCallback<Engine::Ref<Projectile>, Engine::Ref<AreaOfEffect>>;
    using AoeOverlapEvent = AsyncCallback<Engine::Ref<Projectile>, std::shared_ptr<EntityList>>;

    // A frame's move is cut into at most this many sub-steps.
    static constexpr int32_t kMaxSubSteps = 25;
    // The pierce cast sees this many colliders.
    static constexpr int32_t kPierceHitBuffer = 16;
    // A grind lapses this long (engine seconds) after its last contact.
    static constexpr float kGrindLapse = 1.0f / 12.0f;
    // A grind contact meets the surface at less than this angle (degrees).
    static constexpr float kGrindAngle = 30.0f;
    // Colliders of the arena's walls carry this tag.
    static inline const Engine::String kArenaWallTag = Engine::String("ArenaWall");

    Projectile() = default;

    // Gameplay
    // Start amount of the radius counter.
    int32_t startRadius = 50;
    // Behaviour: per-shot angle offset and launch delay, written by the spawning ability.
    std::shared_ptr<ShootModifications> shootModifications = std::make_shared<ShootModifications>();
    // Visuals: turn the right axis to the move direction at launch and after every contact.
    bool rotateTransform = true;
    // Instantiated by the first Aim of an aim.
    Engine::Ref<AimView> aimViewPrefab;
    // Movement
    // Speed at launch, world units per scaled second.
    float startSpeed = 5000.0f;
    // Speed gained per unit of scaled frame time.
    float acceleration = 10000.0f;
    // Speed after a bounce or grind impact.
    float speedAfterImpact = 5000.0f;
    // Engine seconds waited after the last frame of flight.
    float endPause = 0.2f;

    // Multiplies every frame's move; effects multiply it and a shot does not reset it.
    float speedMultiplier = 1.0f;
    // The entity and the avatar on the same object, found on awake.
    Engine::Ref<Entity> entity;
    Engine::Ref<Avatar> avatar;
    // The entity that fired the current shot; none until the first shot.
    Engine::Ref<Entity> shooter;
    // Cast radius: start startRadius, no maximum, never below 0 (made on awake).
    std::shared_ptr<Resource> radius;
    // The layer mask of the bounce cast; the avatar adds and removes an
    // ability's collision modifier here.
    std::shared_ptr<CollisionValue> collision = std::make_shared<CollisionValue>();
    // The preview of the current aim, or none.
    Engine::Ref<AimView> aimView;
    float movePerSecond = 0.0f;
    Engine::Vector2 moveDir;
    // Step boundaries crossed in the current shot.
    int32_t stepsMoved = 0;
    // Distance credited to the current shot.
    float distanceMoved = 0.0f;
    // The record of the current (or last) shot; the next shot replaces it.
    std::shared_ptr<MovePath> movePath;
    // What the shot may cover: stepsRemaining x stepSize at launch; whoever
    // adds steps during flight raises it by the change times the step size.
    float totalDistance = 0.0f;
    bool isGrinding = false;
    // The shot's area of effect, or none; set by the spawning ability.
    std::shared_ptr<AoeData> aoeData;
    // Steps still to travel; the flight runs while it is above 0.
    int32_t stepsRemaining = 0;
    // Engine time of the latest grind contact.
    float lastGrindContactTime = 0.0f;
    // The current aim, or none.
    std::shared_ptr<AimData> aimData;
    // The entities the last pierce sub-step passed through; a free sub-step
    // empties it, a bounce leaves it.
    EntityList touchingEntities;

    // Created with the component, in this order.
    std::shared_ptr<StartMoveEvent> onStartMove = std::make_shared<StartMoveEvent>();
    std::shared_ptr<MoveEvent> onMove = std::make_shared<MoveEvent>();
    std::shared_ptr<TakeStepEvent> onTakeStep = std::make_shared<TakeStepEvent>();
    std::shared_ptr<ImpactEvent> onImpact = std::make_shared<ImpactEvent>();
    std::shared_ptr<PathEvent> onGrindBegin = std::make_shared<PathEvent>();
    std::shared_ptr<PathEvent> onGrindEnd = std::make_shared<PathEvent>();
    std::shared_ptr<ImpactEvent> onPierce = std::make_shared<ImpactEvent>();
    std::shared_ptr<EndMoveEvent> onEndMove = std::make_shared<EndMoveEvent>();
    std::shared_ptr<AimEvent> onAim = std::make_shared<AimEvent>();
    std::shared_ptr<StopAimingEvent> onStopAiming = std::make_shared<StopAimingEvent>();
    std::shared_ptr<AoeSpawnEvent> onAoeSpawn = std::make_shared<AoeSpawnEvent>();
    std::shared_ptr<AoeOverlapEvent> onAoeOverlap = std::make_shared<AoeOverlapEvent>();

    bool isAvatar() const { return static_cast<bool>(avatar); }
    bool isAiming() const { return static_cast<bool>(aimData); }
    // The aim's end point, or the position when not aiming.
    Engine::Vector2 aimTargetPos() const;
    // GameManager's global multiplier (1 without a game manager).
    static float projectileSpeedMultiplier();

    // Predicts the first leg along the direction (turned by the angle offset),
    // shows it and raises onAim.
    virtual Engine::Task<> Aim(Engine::Vector2 direction, Engine::Ref<PlayerAbility> ability);
    // Destroys the preview; raises onStopAiming when there was an aim.
    virtual Engine::Task<> StopAiming();
    // The flight of one shot. Without an aim it logs an error and faults.
    virtual Engine::Task<> Shoot(Engine::Ref<Entity> shooter, float speedBoost);
    // Ends the flight at its next frame check.
    void Stop() { stepsRemaining = 0; }
    // Credits the steps moved exactly and sets the steps still to travel.
    void ResetStepsRemaining(int32_t steps);

    // A circle cast of the radius from the position; an empty hit when none.
    Engine::RaycastHit2D Raycast(Engine::Vector2 direction, float distance, int32_t layerMask) const;
    // Along the normalized delta for its length.
    Engine::RaycastHit2D Raycast(Engine::Vector2 delta, int32_t layerMask) const;

    // The area at the impact, along its incoming direction.
    Engine::Task<> FlashAoe(std::shared_ptr<ImpactRecord> impact);
    // The prefab at the impact, scaled by aoeData's scale (needs aoeData).
    Engine::Task<> FlashAoe(Engine::Ref<AreaOfEffect> prefab, std::shared_ptr<ImpactRecord> impact);
    // aoeData's area there (nothing without aoeData or its prefab).
    Engine::Task<> FlashAoe(Engine::Vector3 position, Engine::Vector3 direction, std::shared_ptr<ImpactRecord> impact);
    // Instantiates, places, announces (onAoeSpawn), relays its overlaps and
    // awaits its flash.
    Engine::Task<> FlashAoe(Engine::Ref<AreaOfEffect> prefab, std::shared_ptr<ImpactRecord> impact,
                            Engine::Vector3 position, Engine::Vector3 direction, float scale);
    // The handler added to every area this projectile places.
    Engine::Task<> OnAoeOverlap(std::shared_ptr<EntityList> entities);

    // Editor aid: a yellow wire sphere of radius startRadius.
    void OnDrawGizmos();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Vector2 Position() const;
    void Place(Engine::Vector2 point);
    void FaceMoveDir();
    Engine::Task<> SubStep(Engine::Ref<GameSettings> settings);
    Engine::Task<> CrossBoundaries(Engine::Ref<GameSettings> settings, Engine::Vector2 start, Engine::Vector2 startDir);
    Engine::Task<> RaisePierces();
    Engine::Task<> EndFrame();
    Engine::Task<> EndFlight();
    void CreateCarriedAoe();

    // Flight state of the running shot.
    float flightTime_ = 0.0f;
    float frameMove_ = 0.0f;
    std::optional<Engine::Vector2> firstBounceDir_;
    Engine::List<std::shared_ptr<ImpactRecord>> frameImpacts_;
    Engine::Ref<AreaOfEffect> carriedAoe_;
    std::array<Engine::RaycastHit2D, kPierceHitBuffer> pierceHits_{};
};

} // namespace DM
