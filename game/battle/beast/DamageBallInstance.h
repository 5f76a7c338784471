#pragma once
// DamageBallInstance: a ball that travels a straight path drawn by a beast
// attack whose shape is a line. Sizes the path in movement steps, switches the
// ball on and off, and finds the avatars inside the ball.
#include <cstdint>

#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/battle/fight/Entity.h"

namespace DM {

class BeastAttack;

class DamageBallInstance : public Engine::MonoBehaviour {
    ENGINE_TYPE(DamageBallInstance, MonoBehaviour)
public:
    DamageBallInstance() = default;

    // Serialized.
    // Draws the ball's path; its object carries the line shape.
    Engine::Ref<BeastAttack> beastAttack;
    Engine::Ref<Engine::CircleCollider2D> ballCollider;
    Engine::Ref<Engine::GameObject> ballVisual;
    // Tweaks
    int32_t maxSteps = 100;

    // The path's length, set by SetMoveDistance.
    float moveDistance = 0.0f;

    Engine::Ref<Entity> entity() const { return entity_; }
    const Engine::List<Engine::Ref<Entity>>& overlappingEntities() const { return overlappingEntities_; }

    // maxSteps x the settings' step size.
    float maxMoveDistance() const;

    void EnableBall();
    void DisableBall();
    // Makes the path `steps` steps long and redraws it.
    void SetMoveDistance(int32_t steps);
    void ResolveMovement();
    // The avatars whose origin lies in the ball (edge included); replaces
    // overlappingEntities.
    const Engine::List<Engine::Ref<Entity>>& EvaluateAllOverlappingEntities();
    // Called for an avatar that was not in the ball at the last evaluation.
    virtual void OnEntityOverlap(Engine::Ref<Entity> entity);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Coroutine ResolveMovementCo();
    static float StepSize();

    Engine::Ref<Entity> entity_;
    Engine::List<Engine::Ref<Entity>> overlappingEntities_;
};

} // namespace DM
