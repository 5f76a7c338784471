/*
 * Draws paths and cross marks as line segments for visual inspection. Both path functions hand a
 * drawing callback to one shared edge walk, which lifts the points to z = 0.
 */
#include "engine/core/Debug.h"
#include "engine/render/Gizmos.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace Kelmo::ZeRere2D {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Calls draw(from, to) for each edge: count - 1 for an open path, count for a closed one.
template <class Draw>
void ForEachEdge(const Path& path, bool closed, Draw draw) {
    int32_t count = path.Count();
    // An empty path draws nothing either way: n is -1 when open and 0 when closed. The wrap below
    // matters only for the closing edge, from the last point to the first.
    int32_t n = closed ? count : count - 1;
    for (int32_t i = 0; i < n; ++i) {
        Vector2 from = path[i];
        Vector2 to = path[ZeRere::WrapCount(i + 1, count)];
        draw(Vector3(from.x, from.y, 0.0f), Vector3(to.x, to.y, 0.0f));
    }
}

} // namespace

void DrawPathGizmos(const Path& path, bool closed) {
    ForEachEdge(path, closed, [](Vector3 from, Vector3 to) { Engine::Gizmos::DrawLine(from, to); });
}

void DrawPathDebug(const Path& path, Engine::Color color, float duration, bool closed) {
    ForEachEdge(path, closed,
                [&](Vector3 from, Vector3 to) { Engine::Debug::DrawLine(from, to, color, duration); });
}

void DrawXDebug(Vector2 center, float size, Engine::Color color, float duration) {
    // size is the full width of the mark: size 2 at the origin draws (-1,-1) to (1,1) and (-1,1)
    // to (1,-1).
    float h = size * 0.5f;
    Vector2 up = Vector2::up() * h;
    Vector2 right = Vector2::right() * h;
    Engine::Debug::DrawLine(center - up - right, center + up + right, color, duration);
    Engine::Debug::DrawLine(center + up - right, center - up + right, color, duration);
}

} // namespace Kelmo::ZeRere2D
