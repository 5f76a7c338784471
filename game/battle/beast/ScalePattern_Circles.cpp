/*
 * Covers the soft outline with circles. GenerateOutlines copies the outline into boundary_ and
 * gives FloodHexLattice a spacing of two radii and a callback that makes one circle per cell. The
 * flood also fills gizmoCenters, which OnDrawGizmos reads later.
 */
#include "game/battle/beast/ScalePattern_Circles.h"

#include "game/battle/beast/ScalePatternGenerator.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

bool ScalePattern_Circles::IsContained(Engine::Vector2 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(point, boundary_);
}

ScalePattern::Path ScalePattern_Circles::GenerateCircle(Engine::Vector2 center, float radius, float resolution) {
    Path circle;
    // A resolution of 30 gives steps of 12 degrees, from 0 to 348, without repeating the first
    // point. A resolution of 2.5 gives steps of 144 degrees and three points, at 0, 144 and 288.
    const float step = 360.0f / resolution;
    float a = 0.0f;
    while (static_cast<float>(circle.Count()) < resolution) {
        circle.Add(center + Kelmo::ZeRere2D::GetVector(a, radius));
        a += step;
    }
    return circle;
}

Engine::List<ScalePattern::Path> ScalePattern_Circles::GenerateOutlines(ScalePatternGenerator& generator) {
    const std::vector<Engine::Vector2> points = generator.softOutline->points();
    boundary_ = Path(points.begin(), points.end());
    const float radius = generator.circleRadius;
    const float resolution = generator.circleResolution;
    const float distance = 2.0f * radius;  // the circles touch
    return FloodHexLattice(generator.origin, generator.angle, distance, boundary_, gizmoCenters,
                           [radius, resolution](Engine::Vector2 c) { return GenerateCircle(c, radius, resolution); });
}

void ScalePattern_Circles::OnDrawGizmos(Engine::Transform* transform) { DrawCenters(gizmoCenters, transform); }

} // namespace DM
