/*
 * Spaces the corners of a regular polygon evenly around a circle and draws a clear sphere of the
 * same radius as its gizmo.
 */
#include "game/battle/beast/TileShape_Polygon.h"

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileShape_Polygon, "DM") {
    type.Field("sides", &TileShape_Polygon::sides);
    type.Field("radius", &TileShape_Polygon::radius);
}

TileShape::Path TileShape_Polygon::GetLocalPath() const {
    Path path;
    for (int32_t i = 0; i < sides; ++i) {
        // Six sides give 0, 60 ... 300; stopping short of 360 avoids repeating the first corner.
        // With no sides the loop never reaches this division.
        const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(sides);
        path.Add(Kelmo::ZeRere2D::GetVector(angle, radius));
    }
    return path;
}

void TileShape_Polygon::OnDrawGizmos() {
    TileShape::OnDrawGizmos();
    Engine::Gizmos::color(Engine::Color::clear());
    Engine::Gizmos::DrawSphere(transform()->position(), radius);
}

} // namespace DM
