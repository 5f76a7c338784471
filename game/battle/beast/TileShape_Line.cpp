/*
 * Traces a capsule by sampling a circle every 6 degrees and lifting its upper half by length. The
 * straight sides need no points of their own, as they are the gaps between the two halves.
 */
#include "game/battle/beast/TileShape_Line.h"

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/render/Gizmos.h"

namespace DM {

using Engine::Vector2;

ENGINE_DEFINE_TYPE(TileShape_Line, "DM") {
    type.Field("radius", &TileShape_Line::radius);
    type.Field("length", &TileShape_Line::length);
}

TileShape::Path TileShape_Line::GetLocalPath() const {
    Path path;
    for (int32_t i = 0; i < 60; ++i) {
        Vector2 point = Kelmo::ZeRere2D::GetVector(static_cast<float>(6 * i), radius);
        // Step 30 is 180 degrees, so both ends of the upper arc are lifted.
        if (i <= 30) point.y += length;
        path.Add(point);
    }
    return path;
}

void TileShape_Line::OnDrawGizmos() {
    TileShape::OnDrawGizmos();
    // The click target covers the capsule's middle.
    Engine::Gizmos::color(Engine::Color::clear());
    Engine::Gizmos::DrawSphere(transform()->TransformPoint(Engine::Vector3(0.0f, length * 0.5f, 0.0f)), radius);
}

} // namespace DM
