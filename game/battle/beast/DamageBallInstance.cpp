/*
 * Keeps a ball's path length, its on and off state and the list of entities inside it.
 * SetMoveDistance turns a step count into a length and hands it to the line shape on the attack's
 * object. EvaluateAllOverlappingEntities compares entity origins with the collider's circle by
 * plain geometry, without a physics query, and reports newcomers through OnEntityOverlap. The ball
 * is switched off whenever the component is enabled, and disabling forgets the list, so the next
 * evaluation treats everyone inside as new.
 */
#include "game/battle/beast/DamageBallInstance.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/TileShape_Line.h"
#include "game/battle/fight/GameSettings.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

ENGINE_DEFINE_TYPE(DamageBallInstance, "DM") {
    type.Field("beastAttack", &DamageBallInstance::beastAttack);
    type.Field("ballCollider", &DamageBallInstance::ballCollider);
    type.Field("ballVisual", &DamageBallInstance::ballVisual);
    type.Field("maxSteps", &DamageBallInstance::maxSteps);
}

float DamageBallInstance::StepSize() {
    Engine::Ref<GameSettings> settings = GameSettings::I();
    if (!settings) throw Engine::InvalidOperationException(Engine::String("The game settings are not available."));
    return settings->stepSize;
}

// A step size of 0.5 and 100 steps give 50.
float DamageBallInstance::maxMoveDistance() const { return static_cast<float>(maxSteps) * StepSize(); }

void DamageBallInstance::EnableBall() {
    if (ballCollider) ballCollider->enabled(true);
    if (ballVisual) ballVisual->SetActive(true);
}

void DamageBallInstance::DisableBall() {
    if (ballCollider) ballCollider->enabled(false);
    if (ballVisual) ballVisual->SetActive(false);
}

// Each check throws before anything is written, so a failed call leaves the previous length and
// path in place.
void DamageBallInstance::SetMoveDistance(int32_t steps) {
    if (!beastAttack) throw Engine::InvalidOperationException(Engine::String("The damage ball has no attack to draw its path."));
    Engine::Ref<TileShape_Line> line = beastAttack->GetComponent<TileShape_Line>();
    if (!line) throw Engine::InvalidOperationException(Engine::String("The damage ball's attack has no line shape."));
    moveDistance = static_cast<float>(steps) * StepSize();
    line->length = moveDistance;
    // The refresh has to follow the new length, or the shape would be rebuilt from the old one.
    beastAttack->RefreshShape();
}

void DamageBallInstance::ResolveMovement() {
    EnableBall();
    StartCoroutine(ResolveMovementCo());
}

Engine::Coroutine DamageBallInstance::ResolveMovementCo() { co_yield nullptr; }

const Engine::List<Engine::Ref<Entity>>& DamageBallInstance::EvaluateAllOverlappingEntities() {
    if (!beastAttack)
        throw Engine::InvalidOperationException(Engine::String("The damage ball has no attack to find avatars with."));
    if (!ballCollider) throw Engine::InvalidOperationException(Engine::String("The damage ball has no collider."));
    const Engine::Vector3 at = transform()->position();
    const Engine::Vector2 center(at.x, at.y);
    // The collider's own radius: the object's scale does not size the ball.
    const float radius = ballCollider->radius();
    // The new result is collected apart because the loop still compares against the previous one.
    // If A and B were inside and now B and C are, only C is reported and A drops out without a
    // call. An OnEntityOverlap override therefore still sees the old list.
    Engine::List<Engine::Ref<Entity>> inside;
    for (const Engine::Ref<Entity>& entity : BeastAttack::GetAllPossibleEntities()) {
        const Engine::Vector3 position = entity->transform()->position();
        if (!Kelmo::ZeRere2D::IsPointInCircle(Engine::Vector2(position.x, position.y), center, radius)) continue;
        inside.Add(entity);
        bool wasInside = false;
        for (const Engine::Ref<Entity>& known : overlappingEntities_)
            if (known.identity() == entity.identity()) wasInside = true;
        if (!wasInside) OnEntityOverlap(entity);
    }
    // The caller gets a reference to the member, so the next evaluation or a disable changes what
    // it sees.
    overlappingEntities_ = std::move(inside);
    return overlappingEntities_;
}

void DamageBallInstance::OnEntityOverlap(Engine::Ref<Entity>) {}

void DamageBallInstance::Awake() {
    entity_ = GetComponent<Entity>();
    overlappingEntities_.Clear();
}

void DamageBallInstance::OnEnable() { DisableBall(); }

void DamageBallInstance::OnDisable() { overlappingEntities_.Clear(); }

} // namespace DM
