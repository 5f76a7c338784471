/*
 * Covers the soft outline with hexagons that share whole sides. GenerateOutlines stores the
 * boundary and leaves the flood to FloodHexLattice, with GenerateHexagon as the outline of a cell.
 */
#include "game/battle/beast/ScalePattern_Hex.h"

#include "engine/core/Mathf.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

bool ScalePattern_Hex::IsContained(Engine::Vector2 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(point, boundary_);
}

ScalePattern::Path ScalePattern_Hex::GenerateHexagon(Engine::Vector2 center, float angle, float radius) {
    Path hexagon;
    for (int32_t k = 0; k < 6; ++k) {
        hexagon.Add(center + Kelmo::ZeRere2D::GetVector(angle + 60.0f * static_cast<float>(k), radius));
    }
    return hexagon;
}

Engine::List<ScalePattern::Path> ScalePattern_Hex::GenerateOutlines(ScalePatternGenerator& generator) {
    const std::vector<Engine::Vector2> points = generator.softOutline->points();
    boundary_ = Path(points.begin(), points.end());
    const float angle = generator.angle;
    const float radius = generator.hexRadius;
    // This is twice the distance from the centre to a side: a radius of 50 gives about 86.6.
    // Hexagon corners lie at angle + 60k and the flood steps at 30 degrees between them, straight
    // across the sides.
    const float distance = radius * Engine::Mathf::Sqrt(3.0f);
    return FloodHexLattice(generator.origin, angle, distance, boundary_, gizmoCenters,
                           [angle, radius](Engine::Vector2 c) { return GenerateHexagon(c, angle, radius); });
}

void ScalePattern_Hex::OnDrawGizmos(Engine::Transform* transform) { DrawCenters(gizmoCenters, transform); }

} // namespace DM
