/*
 * Measures a curve effector and its two optional controls in world space, then draws pickable
 * spheres from those measurements. GetHandleData computes everything afresh from the transforms,
 * and OnDrawGizmos works from that one snapshot.
 */
#include "game/core/BezierEffector.h"

#include "engine/core/Mathf.h"
#include "engine/render/Gizmos.h"

namespace DM {

using Engine::Vector3;

ENGINE_DEFINE_TYPE(BezierEffector, "DM") {
    type.Field("controlOne", &BezierEffector::controlOne);
    type.Field("controlTwo", &BezierEffector::controlTwo);
    type.Field("handleSize", &BezierEffector::handleSize);
    type.Field("handleColor", &BezierEffector::handleColor);
    type.Field("controlSize", &BezierEffector::controlSize);
    type.Field("controlColor", &BezierEffector::controlColor);
    type.Field("showControls", &BezierEffector::showControls);
}

BezierEffectorData BezierEffector::GetHandleData() const {
    Engine::Transform* t = transform();
    Vector3 lossy = t->lossyScale();
    BezierEffectorData data;
    // One factor serves both sizes: with a world scale of (2, 0.5, 1) it is 0.5, so the default
    // sizes 200 and 100 become 100 and 50.
    data.scale = Engine::Mathf::Min(lossy.x, lossy.y);
    data.position = t->position();
    data.size = handleSize * data.scale;
    data.controlSize = controlSize * data.scale;
    data.controlOnePosition = controlOne ? controlOne->position() : Vector3::zero();
    data.controlTwoPosition = controlTwo ? controlTwo->position() : Vector3::zero();
    return data;
}

void BezierEffector::OnDrawGizmos() {
    BezierEffectorData data = GetHandleData();
    Engine::Gizmos::color(Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    Engine::Gizmos::DrawSphere(data.position, 1.05f * data.size);
    // Tests the reference, not the position, since an unset control is reported at the origin and
    // would draw a stray sphere there.
    if (controlOne) Engine::Gizmos::DrawSphere(data.controlOnePosition, 1.05f * data.controlSize);
    if (controlTwo) Engine::Gizmos::DrawSphere(data.controlTwoPosition, 1.05f * data.controlSize);
}

} // namespace DM
