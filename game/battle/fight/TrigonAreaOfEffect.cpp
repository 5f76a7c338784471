/*
 * Turns three world points into one flat outline and gives the same corners to the mesh generator
 * and to the collider, so the drawn shape and the collision shape agree. Awake has to run before
 * SetPoints, because the AreaOfEffect it finds supplies the local space.
 */
#include "game/battle/fight/TrigonAreaOfEffect.h"

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/text/Format.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrigonAreaOfEffect, "DM") {
    type.Field("meshGenerator", &TrigonAreaOfEffect::meshGenerator);
    type.Field("polygonCollider", &TrigonAreaOfEffect::polygonCollider);
    type.Requires<AreaOfEffect>();
}

namespace {
constexpr int32_t kCorners = 3;
constexpr const char* kWrongCountError = "TrigonAreaOfEffect: a triangle needs 3 points, but {0} were given.";
}  // namespace

void TrigonAreaOfEffect::Awake() { aoe_ = GetComponent<AreaOfEffect>(); }

void TrigonAreaOfEffect::SetPoints(const Engine::List<Engine::Vector3>& points) {
    if (points.Count() != kCorners) {
        Engine::Debug::LogError(Engine::Format(kWrongCountError, points.Count()), this);
        // Too few points make no triangle: the area keeps its shape.
        if (points.Count() < kCorners) return;
    }
    Engine::Transform* space = aoe_->transform();
    std::vector<Engine::Vector2> corners;
    corners.reserve(kCorners);
    for (int32_t i = 0; i < kCorners; ++i) {
        Engine::Vector3 local = space->InverseTransformPoint(points[i]);
        // The local z is dropped: a local point (2, 1, 5) becomes the corner (2, 1).
        corners.emplace_back(local.x, local.y);
    }
    meshGenerator->outline = std::make_shared<std::vector<Engine::Vector2>>(corners);
    // Runs after the new outline is assigned, so the mesh is built from these corners.
    meshGenerator->Generate();
    polygonCollider->SetPath(0, corners);
}

} // namespace DM
