/*
 * Turns an outline into flat mesh arrays, with one vertex per point and triangles from ear
 * clipping. The bounds are measured first because the texture coordinates are relative to them.
 * The shorter overload runs the full one and discards the normals and uv.
 */
#include "kelmo/helpers/ZeRere2DMesh.h"

#include <limits>
#include <span>

#include "engine/core/Mathf.h"
#include "engine/geometry/EarClipping.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace Kelmo::ZeRere2D {

using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;

void ShapeToMesh(const Path& outline, std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                 std::vector<int32_t>& triangles, std::vector<Vector2>& uv) {
    const std::vector<Vector2>& points = outline.items();
    std::size_t n = points.size();
    // Assigning replaces whatever the caller's arrays held, so they can be reused between calls.
    vertices.assign(n, Vector3());
    normals.assign(n, Vector3());
    uv.assign(n, Vector2());

    constexpr float kMax = std::numeric_limits<float>::max();
    Vector2 min(kMax, kMax);
    Vector2 max(-kMax, -kMax);
    for (Vector2 p : points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    // A square box, its side the larger extent, centred on the bounds.
    Vector2 center = (min + max) * 0.5f;
    // Half the larger extent serves both axes, which keeps the texture undistorted. An outline 4
    // wide and 2 high gives h = 2, so u runs from 0 to 1 but v only from 0.25 to 0.75.
    float h = Mathf::Max(max.x - min.x, max.y - min.y) * 0.5f;
    Vector2 low = center - Vector2(h, h);
    Vector2 high = center + Vector2(h, h);

    for (std::size_t i = 0; i < n; ++i) {
        vertices[i] = Vector3(points[i].x, points[i].y, 0.0f);
        normals[i] = -Vector3::forward();
    }
    triangles = Engine::EarClipping::Triangulate(std::span<const Vector2>(points));
    for (std::size_t i = 0; i < n; ++i)
        uv[i] = Vector2(ZeRere::Delerp(low.x, high.x, vertices[i].x), ZeRere::Delerp(low.y, high.y, vertices[i].y));
}

void ShapeToMesh(const Path& outline, std::vector<Vector3>& vertices, std::vector<int32_t>& triangles) {
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    ShapeToMesh(outline, vertices, normals, triangles, uv);
}

} // namespace Kelmo::ZeRere2D
