/*
 * Holds what the patterns share: a flood over lattice points, its hexagonal form, and helpers for
 * messages and gizmos. The flood keeps open points apart from closed ones and hands one at a time
 * to a visitor, which tests the neighbours and queues those worth visiting. FloodHexLattice is
 * such a visitor, with the outline of a cell supplied by its caller.
 */
#include "game/battle/beast/ScalePattern.h"

#include <cstdio>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

void ScalePattern::OnDrawGizmos(Engine::Transform* /*transform*/) {}

ScalePattern::LatticeFlood::LatticeFlood(Engine::Vector2 start) { open_.Add(Kelmo::HashVector(start, 1.0f)); }

// The point being visited is still in the open set, so both sets are checked; otherwise a finished
// cell would be queued again by its neighbours.
bool ScalePattern::LatticeFlood::IsKnown(Engine::Vector2 point) const {
    const Kelmo::HashVector key(point, 1.0f);
    return open_.Contains(key) || closed_.Contains(key);
}

void ScalePattern::LatticeFlood::Enqueue(Engine::Vector2 point) { open_.Add(Kelmo::HashVector(point, 1.0f)); }

void ScalePattern::LatticeFlood::LogCapReached() {
    Engine::Debug::LogError("Scale pattern: the lattice flood reached its cell limit; the pattern is cut short.");
}

Engine::String ScalePattern::Describe(Engine::Vector2 point) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.y));
    return Engine::String(buffer);
}

void ScalePattern::DrawCenters(const Engine::List<Kelmo::HashVector>& centers, Engine::Transform* transform) {
    Engine::Gizmos::color(Engine::Color::yellow());
    float radius = 8.0f;
    for (const auto& center : centers) {
        const Engine::Vector3 local(center.vector);
        Engine::Gizmos::DrawWireSphere(transform != nullptr ? transform->TransformPoint(local) : local, radius);
        // The growth keeps repeated points apart: the third sphere has radius 8.02.
        radius += 0.01f;
    }
}

Engine::List<ScalePattern::Path> ScalePattern::FloodHexLattice(Engine::Vector2 origin, float angle, float distance,
                                                             const Path& boundary,
                                                             Engine::List<Kelmo::HashVector>& centers,
                                                             const std::function<Path(Engine::Vector2)>& outline) {
    // centers is appended to and not cleared, which relies on each run having a fresh pattern.
    Engine::List<Path> outlines;
    LatticeFlood flood(origin);
    flood.Run([&](Engine::Vector2 c) {
        outlines.Add(outline(c));
        for (int32_t k = 0; k < 6; ++k) {
            // At angle 0 the neighbours lie at 30, 90, 150, 210, 270 and 330 degrees.
            const Engine::Vector2 next =
                c + Kelmo::ZeRere2D::GetVector(angle + 30.0f + 60.0f * static_cast<float>(k), distance);
            if (!Kelmo::ZeRere2D::IsPointInPolygon(next, boundary)) continue;
            centers.Add(Kelmo::HashVector(next, 1.0f));
            if (!flood.IsKnown(next)) flood.Enqueue(next);
        }
    });
    return outlines;
}

} // namespace DM
