/*
 * Draws a white gizmo rectangle while the object is selected, working out its half extents from
 * the serialized width and the arena's fixed aspect.
 */
#include "game/battle/fight/ArenaBackground.h"

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Gizmos.h"
#include "game/battle/fight/Arena.h"

namespace DM {

using Engine::Vector3;

ENGINE_DEFINE_TYPE(ArenaBackground, "DM") { type.Field("width", &ArenaBackground::width); }

void ArenaBackground::OnDrawGizmosSelected() {
    float halfWidth = width / 2.0f;
    // Height follows from width, so the outline keeps the arena's shape: a width of 10000 at
    // aspect 1.25 gives a height of 8000, with corners at x ±5000 and y ±4000.
    float halfHeight = width / Arena::kAspect / 2.0f;
    Vector3 topLeft(-halfWidth, halfHeight, 0.0f);
    Vector3 topRight(halfWidth, halfHeight, 0.0f);
    Vector3 bottomRight(halfWidth, -halfHeight, 0.0f);
    Vector3 bottomLeft(-halfWidth, -halfHeight, 0.0f);
    Engine::Gizmos::color(Engine::Color::white());
    Engine::Gizmos::DrawLine(topLeft, topRight);
    Engine::Gizmos::DrawLine(topRight, bottomRight);
    Engine::Gizmos::DrawLine(bottomRight, bottomLeft);
    Engine::Gizmos::DrawLine(bottomLeft, topLeft);
}

} // namespace DM
