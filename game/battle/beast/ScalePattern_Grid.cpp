/*
 * Covers the soft outline with rectangles. A cell is known by one corner, its flood point, and the
 * other three follow from the turned axes ux and uy. GenerateOutlines lets the flood visit cells,
 * and a kept cell queues its four side neighbours.
 */
#include "game/battle/beast/ScalePattern_Grid.h"

#include "engine/core/Debug.h"
#include "game/battle/beast/ScalePatternGenerator.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

bool ScalePattern_Grid::IsContained(Engine::Vector2 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(point, boundary_);
}

Engine::List<ScalePattern::Path> ScalePattern_Grid::GenerateOutlines(ScalePatternGenerator& generator) {
    // Cleared before the origin check, so a refused run leaves no old points to draw.
    gizmoCenters = Engine::List<Kelmo::HashVector>();
    const std::vector<Engine::Vector2> points = generator.softOutline->points();
    boundary_ = Path(points.begin(), points.end());
    Engine::List<Path> outlines;
    const Engine::Vector2 origin = generator.origin;
    if (!IsContained(origin)) {
        Engine::Debug::LogError("Grid pattern: the origin " + Describe(origin) + " is outside the soft outline.");
        return outlines;
    }
    const Engine::Vector2 ux = Kelmo::ZeRere2D::GetVector(generator.angle, 1.0f);
    const Engine::Vector2 uy = Kelmo::ZeRere2D::GetVector(generator.angle + 90.0f, 1.0f);
    const float w = generator.gridCellWidth;
    const float h = generator.gridCellHeight;
    // Not aligned: the lattice has a cell centred on the origin.
    const Engine::Vector2 start = generator.gridAlignToCorner ? origin : origin - 0.5f * w * ux + 0.5f * h * uy;

    // With angle 0, origin (0, 0) and 100 x 100 cells, an unaligned start is (-50, 50); the cell
    // centred on the origin is the one below it, from (-50, -50).
    LatticeFlood flood(start);
    flood.Run([&](Engine::Vector2 c) {
        Path cell;
        cell.Add(c);
        cell.Add(c + w * ux);
        cell.Add(c + w * ux + h * uy);
        cell.Add(c + h * uy);
        bool anyInside = false;
        for (const auto& corner : cell) anyInside = anyInside || IsContained(corner);
        // This ends the visit only; Run still closes the point, so it is not tried again.
        if (!anyInside) return;
        outlines.Add(cell);
        for (const Engine::Vector2 next : {c + h * uy, c + w * ux, c - h * uy, c - w * ux}) {
            if (flood.IsKnown(next)) continue;
            flood.Enqueue(next);
            gizmoCenters.Add(Kelmo::HashVector(next, 1.0f));
        }
    });
    return outlines;
}

void ScalePattern_Grid::OnDrawGizmos(Engine::Transform* transform) { DrawCenters(gizmoCenters, transform); }

} // namespace DM
