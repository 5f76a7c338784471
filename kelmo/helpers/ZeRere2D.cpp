/*
 * Computes with 2D angles, vectors, segments and point paths, and turns segments into grid cells.
 * The nearest-point queries build on one another: GetClosestEdge passes one hit record along the
 * edges, PointLineDistCloser keeps the best result in it, and DelerpPath then projects the point
 * onto the winning edge with GetPointOnLine. RasterizePath joins the cells that RasterizeLine
 * yields for each segment. Functions that take a path by non-const reference overwrite its points,
 * so a caller that needs the old ones must copy them first.
 */
#include "kelmo/helpers/ZeRere2D.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/text/OverflowException.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/helpers/PolylineLerp.h"

namespace Kelmo::ZeRere2D {

using Engine::List;
using Engine::Mathf;
using Engine::RaycastHit2D;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;

// --- angles and directions ---

Engine::Quaternion GetQuaternion(float angle) { return Engine::Quaternion::AngleAxis(angle, Vector3::forward()); }

Vector2 GetVector(float angle, float length) {
    float r = angle * kDegToRad;
    return {Mathf::Cos(r) * length, Mathf::Sin(r) * length};
}

float GetAngle(Vector2 direction) {
    if (direction.x == 0.0f && direction.y == 0.0f) return 0.0f;
    // Normalize can still turn a very short direction into zero; Atan2(0, 0) is then 0, the same
    // result as the early return.
    direction.Normalize();
    return ZeRere::WrapAngle(Mathf::Atan2(direction.y, direction.x) * kRadToDeg);
}

float GetAngle(Engine::Quaternion rotation) { return ZeRere::WrapAngle(rotation.eulerAngles().z); }

float GetAngleDiff(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    return Mathf::Atan2(d.y, d.x) * kRadToDeg;
}

Vector2 GetRandomDir() {
    float r = Engine::Random::Range(0.0f, 6.2831855f);
    return {Mathf::Cos(r), Mathf::Sin(r)};
}

float SnapAngle(float angle, int32_t divisions) {
    float step = 360.0f / static_cast<float>(divisions);
    // With 8 divisions the step is 45, so 50 / 45 = 1.11 rounds to 1 and gives 45.
    return step * Mathf::Round(angle / step);
}

Vector2 SnapDirection(Vector2 direction, int32_t divisions) {
    return GetVector(SnapAngle(GetAngle(direction), divisions), 1.0f);
}

float ClampAngle(float angle, float min, float max) {
    float a = ZeRere::WrapAngle(angle);
    if (min <= a && a <= max) return a;
    // Distances are measured around the circle, not as plain differences: -170 with the range
    // 0..90 is 170 from min but only 100 from max, so max is returned.
    if (Mathf::Abs(Mathf::DeltaAngle(a, min)) < Mathf::Abs(Mathf::DeltaAngle(a, max))) return min;
    return max;
}

Vector2 GetPerpendicularVector(Vector2 v, bool clockwise) {
    if (clockwise) return {v.y, -v.x};
    return {-v.y, v.x};
}

// --- vectors and points ---

Vector2 MultX(Vector2 v, float factor) { return {v.x * factor, v.y}; }

Vector2 MultY(Vector2 v, float factor) { return {v.x, v.y * factor}; }

Vector3 ClampVector(Vector3 v, float min, float max) {
    float m = v.magnitude();
    if (min > m) return v.normalized() * min;
    if (m > max) return v.normalized() * max;
    return v;
}

Vector2 RotatePointAroundOrigin(Vector2 point, Vector2 origin, float angle) {
    Vector2 d = point - origin;
    float r = angle * kDegToRad;
    float c = Mathf::Cos(r);
    float s = Mathf::Sin(r);
    // Both coordinates use the offset d from before the turn; the origin is added back last.
    return Vector2(c * d.x - s * d.y, c * d.y + s * d.x) + origin;
}

Vector2 EvalBezier(float t, Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3) {
    return {ZeRere::EvalBezier(t, p0.x, p1.x, p2.x, p3.x), ZeRere::EvalBezier(t, p0.y, p1.y, p2.y, p3.y)};
}

std::vector<Vector3> GetVec3Array(const Path& path) {
    std::vector<Vector3> out;
    out.reserve(path.items().size());
    for (const Vector2& p : path.items()) out.emplace_back(p.x, p.y, 0.0f);
    return out;
}

Path Get2DPath(const List<Vector3>& points) {
    Path out;
    for (const Vector3& p : points.items()) out.Add(Vector2(p.x, p.y));
    return out;
}

// --- lines ---

Vector2 GetPointOnLine(Vector2 a, Vector2 b, Vector2 p) {
    // This equality has a tolerance, so nearly coincident ends also return here, before the
    // division by the squared length.
    if (a == b) return a;
    Vector2 d = b - a;
    // The projection of p onto the infinite line, as a fraction of a-b; it is not clamped, so q
    // may lie outside the segment.
    float f = ((p.y - a.y) * d.y + (p.x - a.x) * d.x) / (d.y * d.y + d.x * d.x);
    Vector2 q(a.x + d.x * f, a.y + d.y * f);
    float ha = (q - a).sqrMagnitude();
    float hb = (q - b).sqrMagnitude();
    float hab = (a - b).sqrMagnitude();
    // A q farther from one end than the segment is long lies outside it. For a = (0, 0), b = (10,
    // 0), p = (13, 4), q is (13, 0) with ha = 169 > hab = 100, and b is nearer, so b is returned.
    if (ha > hab || hb > hab) return ha < hb ? a : b;
    return q;
}

float GetDistToLine(Vector2 a, Vector2 b, Vector2 p) { return (GetPointOnLine(a, b, p) - p).magnitude(); }

float GetSqrDistToLine(Vector2 a, Vector2 b, Vector2 p) { return (GetPointOnLine(a, b, p) - p).sqrMagnitude(); }

bool PointLineDistCloser(Vector2 point, Vector2 a, Vector2 b, RaycastHit2D& hit) {
    Vector2 s = b - a;
    float t = Vector2::Dot(point - a, s) / Vector2::Dot(s, s);
    Vector2 c;
    // When a equals b, t is 0 / 0, a NaN that fails both range tests; the explicit comparison
    // sends that case to a.
    if (t < 0.0f || (a.x == b.x && a.y == b.y))
        c = a;
    else if (t > 1.0f)
        c = b;
    else
        c = a + s * t;
    float d = Vector2::Distance(point, c);
    // hit.distance is the best distance so far and must be set before the first call. The strict
    // test leaves hit untouched on a tie.
    if (d < hit.distance) {
        hit.point = c;
        hit.centroid = c;
        hit.distance = d;
        return true;
    }
    return false;
}

// --- paths ---

float GetPathLength(const Path& path) {
    const auto& p = path.items();
    if (p.size() < 2) return 0.0f;
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) total += (p[i + 1] - p[i]).magnitude();
    return total;
}

float GetPathLengthSqr(const Path& path) {
    const auto& p = path.items();
    if (p.size() < 2) return 0.0f;
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) total += (p[i + 1] - p[i]).sqrMagnitude();
    return total;
}

Vector2 LerpPath(const Path& path, float t) {
    return Detail::LerpPolyline(path, t);
}

float DelerpPath(const Path& path, Vector2 point) {
    int32_t count = path.Count();
    if (count < 2) return 0.0f;
    RaycastHit2D hit;
    // Searched as an open path, so the closing edge is never picked and path[e + 1] below stays in
    // range.
    int32_t e = GetClosestEdge(path, point, hit, false);
    float total = 0.0f;
    float before = 0.0f;
    for (int32_t i = 0; i < count - 1; ++i) {
        float l = (path[i + 1] - path[i]).magnitude();
        total += l;
        if (i < e) before += l;
    }
    Vector2 q = GetPointOnLine(path[e], path[e + 1], point);
    // Adds the part of edge e up to the nearest point. For the path (0, 0), (10, 0), (10, 10) and
    // the point (12, 5), e is 1, before is 10 + 5 and total is 20, which gives 0.75.
    before += (path[e] - q).magnitude();
    return Mathf::Clamp01(before / total);
}

int32_t GetClosestEdge(const Path& path, Vector2 point, RaycastHit2D& hit, bool closed) {
    hit = RaycastHit2D();
    // Starting at infinity lets the first edge at a finite distance win the strict comparison.
    hit.distance = Mathf::Infinity;
    int32_t count = path.Count();
    if (count < 2) return -1;
    int32_t result = -1;
    for (int32_t i = 0; i < count - 1; ++i)
        if (PointLineDistCloser(point, path[i], path[i + 1], hit)) result = i;
    if (closed && PointLineDistCloser(point, path[count - 1], path[0], hit)) result = count - 1;
    // The distance is already the length of this difference, so multiplying by its inverse yields
    // a unit vector.
    hit.normal = (point - hit.point) * (1.0f / hit.distance);
    return result;
}

Path& RotatePathAroundOrigin(Path& path, Vector2 origin, float angle) {
    for (int32_t i = 0; i < path.Count(); ++i) path[i] = RotatePointAroundOrigin(path[i], origin, angle);
    return path;
}

Engine::Rect GetPathBounds(const Path& path) {
    const auto& p = path.items();
    if (p.empty()) return Engine::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    // Starts from the first point rather than from zero, so a path away from the origin does not
    // get the origin into its bounds.
    float minX = p[0].x, minY = p[0].y, maxX = p[0].x, maxY = p[0].y;
    for (const Vector2& v : p) {
        if (v.x < minX) minX = v.x;
        if (v.y < minY) minY = v.y;
        if (v.x > maxX) maxX = v.x;
        if (v.y > maxY) maxY = v.y;
    }
    return Engine::Rect::MinMaxRect(minX, minY, maxX, maxY);
}

Path& LocalToGlobal(Path& path, const Engine::Transform* transform) {
    if (!transform) throw Engine::NullReferenceException();
    for (int32_t i = 0; i < path.Count(); ++i) {
        Vector3 w = transform->TransformPoint(Vector3(path[i].x, path[i].y, 0.0f));
        // The z of the transformed point is dropped. With a transform that tilts or shifts the
        // plane in z, GlobalToLocal therefore need not restore the original points.
        path[i] = Vector2(w.x, w.y);
    }
    return path;
}

Path& GlobalToLocal(Path& path, const Engine::Transform* transform) {
    if (!transform) throw Engine::NullReferenceException();
    for (int32_t i = 0; i < path.Count(); ++i) {
        Vector3 l = transform->InverseTransformPoint(Vector3(path[i].x, path[i].y, 0.0f));
        path[i] = Vector2(l.x, l.y);
    }
    return path;
}

List<Vector2Int> RasterizeLine(Vector2 a, Vector2 b) {
    // A non-finite end rounds to int.MinValue and would ask for billions of cells.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        throw Engine::ArgumentException("RasterizeLine needs finite end points.");
    // 64-bit walk: ends far apart must not overflow the differences.
    int64_t x0 = Mathf::RoundToInt(a.x), y0 = Mathf::RoundToInt(a.y);
    int64_t x1 = Mathf::RoundToInt(b.x), y1 = Mathf::RoundToInt(b.y);
    // For a line taller than it is wide the axes are swapped, so the loop can advance one cell at
    // a time along x without leaving gaps.
    bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    // The loop only counts upwards, so the ends are exchanged when needed; y moves with x to keep
    // each end's pair together.
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int64_t dx = x1 - x0;
    int64_t dy = std::llabs(y1 - y0);
    // Starting at half of dx centres the steps in y. From (0, 0) to (5, 2), error starts at 2 and
    // y runs 0, 0, 1, 1, 2, 2.
    int64_t error = dx / 2;
    int64_t ystep = y1 > y0 ? 1 : -1;
    int64_t y = y0;
    List<Vector2Int> cells;
    for (int64_t x = x0; x <= x1; ++x) {
        // Undoes the axis swap, so cells are stored in the caller's x and y.
        if (steep)
            cells.Add(Vector2Int(static_cast<int32_t>(y), static_cast<int32_t>(x)));
        else
            cells.Add(Vector2Int(static_cast<int32_t>(x), static_cast<int32_t>(y)));
        error -= dy;
        // dy is at most dx here, so a single step in y and one addition of dx bring error back to
        // 0 or above.
        if (error < 0) {
            y += ystep;
            error += dx;
        }
    }
    return cells;
}

List<Vector2Int> RasterizePath(const Path& path) {
    List<Vector2Int> cells;
    for (int32_t i = 0; i + 1 < path.Count(); ++i) {
        List<Vector2Int> line = RasterizeLine(path[i], path[i + 1]);
        int32_t start = 0;
        // Skips the line's first cell when it repeats the last one stored: (0, 0), (2, 0), (4, 0)
        // gives 5 cells, not 6. Only this neighbouring pair is compared, so a path that crosses
        // itself lists the crossing cell again.
        if (cells.Count() > 0 && line.Count() > 0 && cells[cells.Count() - 1] == line[0]) start = 1;
        for (int32_t j = start; j < line.Count(); ++j) cells.Add(line[j]);
    }
    return cells;
}

} // namespace Kelmo::ZeRere2D
