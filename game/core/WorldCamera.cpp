/*
 * Converts between screen, viewport and world points through the serialized camera, while position
 * and depth come from this component's own transform.
 */
#include "game/core/WorldCamera.h"

#include "engine/core/Transform.h"

namespace DM {

using Engine::Vector2;
using Engine::Vector3;

ENGINE_DEFINE_TYPE(WorldCamera, "DM") { type.Field("camera", &WorldCamera::camera); }

float WorldCamera::cameraDist() const { return -transform()->position().z; }

Vector2 WorldCamera::position() const {
    Vector3 p = transform()->position();
    return Vector2(p.x, p.y);
}

void WorldCamera::position(Vector2 value) {
    Vector3 p = transform()->position();
    transform()->position(Vector3(value.x, value.y, p.z));
}

Vector3 WorldCamera::GetWorldPos(Vector2 screenPos) const {
    // The third component is the depth in front of the camera: a transform at z = -10 gives 10,
    // which reaches z = 0 while the camera shares that z and faces along it.
    return camera->ScreenToWorldPoint(Vector3(screenPos.x, screenPos.y, -transform()->position().z));
}

Vector2 WorldCamera::GetScreenPos(Vector3 worldPos) const {
    Vector3 p = camera->WorldToScreenPoint(worldPos);
    return Vector2(p.x, p.y);
}

Vector2 WorldCamera::GetViewportPos(Vector3 worldPos) const {
    Vector3 p = camera->WorldToViewportPoint(worldPos);
    return Vector2(p.x, p.y);
}

} // namespace DM
