#include "game/battle/fight/GameManager.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/QualitySettings.h"
#include "engine/physics2d/Physics2D.h"
#include "game/core/WorldCamera.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

using Engine::Vector2;

namespace {
constexpr int32_t kTargetFrameRate = 60;
// A normal this far from unit length is normalised before the bounce rule.
constexpr float kUnitTolerance = 1e-4f;
}  // namespace

ENGINE_DEFINE_TYPE(GameManager, "DM") {
    type.Field("beastAnimationSpeed", &GameManager::beastAnimationSpeed);
    type.Field("projectileSpeedMultiplier", &GameManager::projectileSpeedMultiplier);
    type.Field("pauseMultiplier", &GameManager::pauseMultiplier);
    type.Field("freezeFrameMultiplier", &GameManager::freezeFrameMultiplier);
    type.Field("addedDifficulty", &GameManager::addedDifficulty_);
}

void GameManager::Awake() {
    KeSingleton<GameManager>::Awake();
    Engine::QualitySettings::vSyncCount(0);
    Engine::Application::targetFrameRate(kTargetFrameRate);
    // The game only queries 2D physics and pushes moved transforms itself.
    Engine::Physics2D::autoSimulation(false);
}

Engine::Ref<KeShake> GameManager::cameraShake() const {
    Engine::Ref<WorldCamera> camera = WorldCamera::I();
    if (!camera) return {};
    return camera->GetComponentInChildren<KeShake>(true);
}

Vector2 GameManager::SnapDirection(Vector2 direction) {
    return Kelmo::ZeRere2D::SnapDirection(direction, kSnapDirections);
}

float GameManager::SnapAngle(float angle) { return Kelmo::ZeRere2D::SnapAngle(angle, kSnapDirections); }

Vector2 GameManager::BounceAndSnapVectorOffOfSurface(Vector2 direction, Vector2 normal) {
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y)) return SnapDirection(direction);
    if (Engine::Mathf::Abs(normal.sqrMagnitude() - 1.0f) > kUnitTolerance) {
        normal = normal.normalized();
        // No surface: nothing to bounce off or to leave.
        if (normal.x == 0.0f && normal.y == 0.0f) return SnapDirection(direction);
    }
    Vector2 reflected = Vector2::Reflect(direction, normal);
    Vector2 snapped = SnapDirection(reflected);
    // Each turn moves one grid step towards the normal; with a unit normal the
    // result leaves the surface within 16 turns.
    while (Vector2::Dot(snapped, normal) <= kBounceThreshold) {
        Vector2 tangent(normal.y, -normal.x);
        float angle = Kelmo::ZeRere2D::GetAngle(snapped);
        if (Vector2::Dot(snapped, tangent) < 0.0f)
            angle -= kSnapStep;
        else
            angle += kSnapStep;
        snapped = Kelmo::ZeRere2D::GetVector(angle, 1.0f);
    }
    return snapped;
}

bool GameManager::IsIntentionButtonDown() { return false; }

} // namespace DM
