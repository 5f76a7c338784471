/*
 * Turns a list of corners with bends into an outline, and offers the measurements and edits that
 * go with it. GetLocalPath walks the corners and calls GetBezierCurve for each bent edge.
 * PathIndexToPointIndex reverses that walk, so both must count the same number of points per edge.
 */
#include "game/battle/beast/TileShape_Path.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

using Engine::Vector2;
using Engine::Vector3;
namespace Z2 = Kelmo::ZeRere2D;

ENGINE_DEFINE_TYPE(TileShape_Path, "DM") { type.Field("points", &TileShape_Path::points); }

// Passing this check also means points is not empty, so the modulo by its size in the callers is
// well defined.
void TileShape_Path::CheckCorner(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(points.size())) {
        throw Engine::ArgumentOutOfRangeException("TileShape_Path on '" + gameObject()->name() + "' has no corner " +
                                                  std::to_string(index) + ".");
    }
}

TileShape::Path TileShape_Path::GetLocalPath() const {
    Path path;
    for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i) {
        const Vector3& corner = points[static_cast<std::size_t>(i)];
        // The same exact comparison with 0 decides the point count in PathIndexToPointIndex and
        // GetEdgeLength; change them together.
        if (corner.z == 0.0f) {
            path.Add(Vector2(corner.x, corner.y));
        } else {
            path.AddRange(GetBezierCurve(i));
        }
    }
    return path;
}

TileShape::Path TileShape_Path::GetBezierCurve(int32_t index) const {
    CheckCorner(index);
    const std::size_t count = points.size();
    const Vector3& corner = points[static_cast<std::size_t>(index)];
    // The modulo joins the last corner to the first, which closes the outline.
    const Vector3& next = points[(static_cast<std::size_t>(index) + 1) % count];
    const Vector2 p0(corner.x, corner.y);
    const Vector2 p1(next.x, next.y);
    const float bend = corner.z;
    const float direction = Z2::GetAngle(p1 - p0);
    const float half = (p1 - p0).magnitude() * 0.5f;
    // The control points mirror each other across the edge's middle. From (0, 0) to (100, 0) with
    // bend 30, half is 50, c0 is about (43.3, 25) and c1 about (56.7, 25).
    const Vector2 c0 = p0 + Z2::GetVector(direction + bend, half);
    const Vector2 c1 = p1 + Z2::GetVector(direction + 180.0f - bend, half);
    Path curve;
    curve.Add(p0);
    for (int32_t k = 1; k < kCurvePoints; ++k) curve.Add(Z2::EvalBezier(0.05f * static_cast<float>(k), p0, c0, c1, p1));
    return curve;
}

// Corners need not surround the pivot, so the base class's object position would not do as a
// centre.
Vector2 TileShape_Path::GetCenter() const { return Z2::GetCenter(GetPath()); }

void TileShape_Path::Reset() {
    points = {Vector3(-100.0f, -100.0f, 0.0f), Vector3(-100.0f, 100.0f, 0.0f), Vector3(100.0f, 100.0f, 0.0f),
              Vector3(100.0f, -100.0f, 0.0f)};
}

void TileShape_Path::Recenter(Vector2 worldPoint) {
    // Must be read before the transform moves, because the corners are shifted by the target's
    // position in the old local space. The bends in z are relative to their edges and stay
    // unchanged.
    const Vector3 local = transform()->InverseTransformPoint(Vector3(worldPoint.x, worldPoint.y, 0.0f));
    for (Vector3& corner : points) {
        corner.x -= local.x;
        corner.y -= local.y;
    }
    transform()->position(Vector3(worldPoint.x, worldPoint.y, 0.0f));
}

int32_t TileShape_Path::PathIndexToPointIndex(int32_t index) const {
    int32_t sum = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(points.size()); ++i) {
        sum += points[static_cast<std::size_t>(i)].z == 0.0f ? 1 : kCurvePoints;
        // With bends 0, 30, 0 the running sums are 1, 21 and 22, so outline index 5 belongs to
        // corner 1 and index 21 to corner 2.
        if (sum > index) return i;
    }
    return static_cast<int32_t>(points.size()) - 1;
}

float TileShape_Path::GetEdgeLength(int32_t index) const {
    CheckCorner(index);
    const Vector3& corner = points[static_cast<std::size_t>(index)];
    Path edge;
    if (corner.z == 0.0f) {
        edge.Add(Vector2(corner.x, corner.y));
    } else {
        edge = GetBezierCurve(index);
    }
    const Vector3& next = points[(static_cast<std::size_t>(index) + 1) % points.size()];
    // Neither kind of edge includes its end corner, so it is added here to measure the full
    // length.
    edge.Add(Vector2(next.x, next.y));
    // Converted before measuring so that the object's scale counts in the length.
    Z2::LocalToGlobal(edge, transform());
    float length = 0.0f;
    for (int32_t i = 1; i < edge.Count(); ++i) length += Vector2::Distance(edge[i - 1], edge[i]);
    return length;
}

float TileShape_Path::GetRadius() const {
    const Engine::Rect bounds = Z2::GetPathBounds(GetLocalPath());
    return Engine::Mathf::Max(bounds.width(), bounds.height()) * 0.5f;
}

void TileShape_Path::OnDrawGizmos() {
    TileShape::OnDrawGizmos();
    Path path = GetPath();
    if (path.Count() == 0) return;
    Engine::Gizmos::color(Engine::Color::clear());
    const Vector2 center = Z2::GetCenter(path);
    // Half of GetRadius: the 200 x 200 reset square has radius 100 and gets a sphere of 50.
    Engine::Gizmos::DrawSphere(Vector3(center.x, center.y, 0.0f), GetRadius() * 0.5f);
}

} // namespace DM
