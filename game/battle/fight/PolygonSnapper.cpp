/*
 * Outside play mode, reads the points of the object's 2D colliders, rounds them to the grid and
 * writes them back on each Update.
 */
#include "game/battle/fight/PolygonSnapper.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace DM {

using Engine::Vector2;

ENGINE_DEFINE_TYPE(PolygonSnapper, "DM") { type.Field("gridSize", &PolygonSnapper::gridSize); }

namespace {

// Works on its own copy, so the caller must write the result back. With a grid of 100, 149 becomes
// 100, 151 becomes 200 and 250 becomes 200.
std::vector<Vector2> Snapped(std::vector<Vector2> points, int32_t gridSize) {
    const float grid = static_cast<float>(gridSize);
    for (Vector2& p : points) {
        p.x = Engine::Mathf::Round(p.x / grid) * grid;
        p.y = Engine::Mathf::Round(p.y / grid) * grid;
    }
    return points;
}

}  // namespace

void PolygonSnapper::Update() {
    if (Engine::Application::isPlaying()) return;
    SnapColliders();
}

void PolygonSnapper::SnapColliders() {
    if (gridSize <= 0) return;
    for (const auto& polygon : GetComponents<Engine::PolygonCollider2D>()) {
        // A polygon without paths has no path 0 to read.
        if (polygon->pathCount() == 0) continue;
        polygon->SetPath(0, Snapped(polygon->GetPath(0), gridSize));
    }
    for (const auto& edge : GetComponents<Engine::EdgeCollider2D>()) edge->points(Snapped(edge->points(), gridSize));
}

} // namespace DM
