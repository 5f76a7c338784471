/*
 * Turns the effector's unscaled handle settings into world positions and sizes, recomputed from
 * the transform on each call, and draws its gizmos from that same result so the clickable spheres
 * match what GetHandleData reports.
 */
#include "game/core/AnimationEffector.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"

namespace DM {

using Engine::Vector3;

ENGINE_DEFINE_TYPE(AnimationEffector, "DM") {
    type.Field("positionHandle", &AnimationEffector::positionHandle);
    type.Field("positionHandleSize", &AnimationEffector::positionHandleSize);
    type.Field("rotationHandle", &AnimationEffector::rotationHandle);
    type.Field("rotationHandleSize", &AnimationEffector::rotationHandleSize);
    type.Field("rotationHandleDistance", &AnimationEffector::rotationHandleDistance);
    type.Field("rotationHandleAngle", &AnimationEffector::rotationHandleAngle);
    type.Field("handleColor", &AnimationEffector::handleColor);
}

AnimationEffectorHandleData AnimationEffector::GetHandleData() const {
    Engine::Transform* t = transform();
    Vector3 lossy = t->lossyScale();
    AnimationEffectorHandleData data;
    // The z scale plays no part: a world scale of (2, 0.5, 3) gives 0.5, so a handle size of 200
    // becomes 100.
    data.scale = Engine::Mathf::Min(lossy.x, lossy.y);
    data.position = t->position();
    data.size = positionHandleSize * data.scale;
    data.rotationHandleSize = rotationHandleSize * data.scale;
    // Only the turn about Z is used. With a world angle of 30, a handle angle of 60, a distance of
    // 600 and a scale of 0.5, the handle sits 300 units straight up from the position.
    Engine::Quaternion turn =
        Engine::Quaternion::AngleAxis(t->eulerAngles().z + rotationHandleAngle, Vector3::forward());
    data.rotationHandlePosition = data.position + turn * Vector3(rotationHandleDistance * data.scale, 0.0f, 0.0f);
    return data;
}

void AnimationEffector::OnDrawGizmos() {
    AnimationEffectorHandleData data = GetHandleData();
    Engine::Gizmos::color(Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    // The factor makes the clickable sphere five percent larger than the reported handle size, so
    // 100 is drawn as 105.
    if (rotationHandle) Engine::Gizmos::DrawSphere(data.rotationHandlePosition, 1.05f * data.rotationHandleSize);
    if (positionHandle) Engine::Gizmos::DrawSphere(data.position, 1.05f * data.size);
}

} // namespace DM
