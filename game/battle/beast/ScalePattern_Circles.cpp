#include "game/battle/beast/ScalePattern_Circles.h"

#include "game/battle/beast/ScalePatternGenerator.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

bool ScalePattern_Circles::IsContained(Engine::Vector2 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(point, boundary_);
}

ScalePattern::Path ScalePattern_Circles::GenerateCircle(Engine::Vector2 center, float radius, float resolution) {
    Path circle;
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
    Engine::List<Path> outlines;
    const float angle = generator.angle;
    const float radius = generator.circleRadius;
    const float resolution = generator.circleResolution;
    const float distance = 2.0f * radius;  // the circles touch
    LatticeFlood flood(generator.origin);
    flood.Run([&](Engine::Vector2 c) {
        outlines.Add(GenerateCircle(c, radius, resolution));
        for (int32_t k = 0; k < 6; ++k) {
            const Engine::Vector2 next =
                c + Kelmo::ZeRere2D::GetVector(angle + 30.0f + 60.0f * static_cast<float>(k), distance);
            if (!IsContained(next)) continue;
            gizmoCenters.Add(Kelmo::HashVector(next, 1.0f));
            if (!flood.IsKnown(next)) flood.Enqueue(next);
        }
    });
    return outlines;
}

void ScalePattern_Circles::OnDrawGizmos(Engine::Transform* transform) { DrawCenters(gizmoCenters, transform); }

} // namespace DM
