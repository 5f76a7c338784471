/*
 * Samples, measures and draws 3D polylines and chains of cubic Bezier segments. The Bezier drawing
 * functions sample the chain with GetBezierPath and hand the points to the path drawing functions,
 * which share the edge walk in ForEachEdge. Length does not go through sampling: GetBezierLength
 * sums SegmentLength, which halves a segment until its control polygon is accepted as the measure.
 */
#include "kelmo/geometry/ZeRere3D.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/render/Gizmos.h"
#include "engine/text/OverflowException.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/helpers/PolylineLerp.h"

namespace Kelmo::ZeRere3D {

using Engine::Mathf;
using Engine::Vector3;

namespace {

// Far deeper than any finite curve needs (each level roughly halves a piece);
// it only bounds the recursion.
constexpr int32_t kMaxSplitDepth = 128;
constexpr int32_t kMaxSteps = 16777216;

// A Bezier curve is never longer than its control polygon, so this is an upper bound that tightens
// as the curve is split.
float ControlPolygonLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    return (p0 - p1).magnitude() + (p2 - p1).magnitude() + (p3 - p2).magnitude();
}

float SegmentLength(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int32_t depth) {
    Vector3 a = p0 - p1;
    Vector3 b = p2 - p1;
    Vector3 c = p3 - p2;
    float la = a.magnitude();
    float lb = b.magnitude();
    float lc = c.magnitude();
    float g = la + lb + lc;
    // Not finite: no split could ever pass the tests below.
    if (!std::isfinite(g)) return g;
    // The edges become unit vectors so that the dot products below are cosines; an edge of length
    // 0 stays zero and adds nothing to s.
    if (la > 0.0f) a = a / la;
    if (lb > 0.0f) b = b / lb;
    if (lc > 0.0f) c = c / lc;
    float s = Mathf::Abs(Vector3::Dot(a, b)) + Mathf::Abs(Vector3::Dot(-b, c));
    // s sums the absolute cosines at p1 and p2 and reaches 2 when the three edges lie on one line.
    // The length limit shrinks as s grows: with both corners at right angles s is 0 and the limit
    // 32, so a polygon of 30 units is accepted and one of 40 is split.
    if (s > 1.98f || (4.0f - s) * 8.0f > g) return g;
    if (depth >= kMaxSplitDepth) return g;

    // De Casteljau's construction at t = 0.5: repeated midpoints give the control points of both
    // halves, which meet at mid and together trace the same curve.
    Vector3 m01 = (p0 + p1) * 0.5f;
    Vector3 m12 = (p1 + p2) * 0.5f;
    Vector3 m23 = (p2 + p3) * 0.5f;
    Vector3 l2 = (m01 + m12) * 0.5f;
    Vector3 r1 = (m12 + m23) * 0.5f;
    Vector3 mid = (l2 + r1) * 0.5f;
    // Halves are always shorter in exact arithmetic; where rounding stops them
    // shrinking, further splits would never end.
    if (!(ControlPolygonLength(p0, m01, l2, mid) < g) || !(ControlPolygonLength(mid, r1, m23, p3) < g)) return g;
    return SegmentLength(p0, m01, l2, mid, depth + 1) + SegmentLength(mid, r1, m23, p3, depth + 1);
}

template <class Draw>
void ForEachEdge(const Polyline& path, bool closed, Draw draw) {
    int32_t count = path.Count();
    // An open path of 0 or 1 points gives n <= 0 and draws nothing; a closed one adds the edge
    // from the last point back to the first.
    int32_t n = closed ? count : count - 1;
    for (int32_t i = 0; i < n; ++i) draw(path[i], path[ZeRere::WrapCount(i + 1, count)]);
}

} // namespace

Vector3 LerpPath(const Polyline& path, float t) {
    return Detail::LerpPolyline(path, t);
}

Vector3 EvalBezier(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    return Vector3(ZeRere::EvalBezier(t, p0.x, p1.x, p2.x, p3.x), ZeRere::EvalBezier(t, p0.y, p1.y, p2.y, p3.y),
                   ZeRere::EvalBezier(t, p0.z, p1.z, p2.z, p3.z));
}

Polyline GetBezierPath(const Polyline& chain, int32_t steps) {
    // The step counter is a float: beyond 2^24 adding 1 no longer moves it.
    if (steps > kMaxSteps)
        throw Engine::ArgumentOutOfRangeException(
            Engine::String("ZeRere3D: " + std::to_string(steps) + " steps per segment is more than 16777216."));
    Polyline result;
    int32_t count = chain.Count();
    float fsteps = static_cast<float>(steps);
    // Steps by 3 because neighbouring segments share an end point: 7 points give i = 0 and 3,
    // while 5 points give only i = 0.
    for (int32_t i = 0; i + 4 <= count; i += 3) {
        Vector3 p0 = chain[i], p1 = chain[i + 1], p2 = chain[i + 2], p3 = chain[i + 3];
        // Later segments skip their start, which the previous one already added as its end; 2
        // segments with 10 steps give 21 points.
        if (i == 0) result.Add(EvalBezier(0.0f, p0, p1, p2, p3));
        for (float s = 1.0f; s <= fsteps; s += 1.0f) result.Add(EvalBezier(s / fsteps, p0, p1, p2, p3));
    }
    return result;
}

float GetBezierLength(std::span<const Vector3> chain) {
    if (chain.size() < 4) return 0.0f;
    float total = 0.0f;
    for (std::size_t i = 0; i + 4 <= chain.size(); i += 3)
        total += SegmentLength(chain[i], chain[i + 1], chain[i + 2], chain[i + 3], 0);
    return total;
}

void DrawPathGizmos(const Polyline& path, bool closed) {
    ForEachEdge(path, closed, [](Vector3 from, Vector3 to) { Engine::Gizmos::DrawLine(from, to); });
}

void DrawPathDebug(const Polyline& path, Engine::Color color, float duration, bool closed) {
    ForEachEdge(path, closed,
                [&](Vector3 from, Vector3 to) { Engine::Debug::DrawLine(from, to, color, duration); });
}

void DrawBezierGizmos(const Polyline& chain, bool closed, int32_t steps) {
    // The closing edge is a straight line from the last sample to the first, not another curve.
    DrawPathGizmos(GetBezierPath(chain, steps), closed);
}

void DrawBezierDebug(const Polyline& chain, Engine::Color color, float duration, bool closed, int32_t steps) {
    DrawPathDebug(GetBezierPath(chain, steps), color, duration, closed);
}

} // namespace Kelmo::ZeRere3D
