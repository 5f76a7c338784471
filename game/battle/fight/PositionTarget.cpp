/*
 * Draws the marker as gizmos from the object's current position and axes, so it follows the object
 * when that is moved or turned.
 */
#include "game/battle/fight/PositionTarget.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Gizmos.h"

namespace DM {

using Engine::Vector3;

ENGINE_DEFINE_TYPE(PositionTarget, "DM") {
    type.Field("color", &PositionTarget::color);
    type.Field("radius", &PositionTarget::radius);
}

void PositionTarget::OnDrawGizmos() {
    Vector3 position = transform()->position();
    Vector3 right = transform()->right();
    Vector3 up = transform()->up();
    Vector3 tip = position + up * (radius * 2.0f);
    Engine::Gizmos::color(color);
    Engine::Gizmos::DrawWireSphere(position, radius);
    // With radius 100 the lines start 100 to either side and meet 200 along up, one radius beyond
    // the circle.
    Engine::Gizmos::DrawLine(position + right * radius, tip);
    Engine::Gizmos::DrawLine(position - right * radius, tip);
}

} // namespace DM
