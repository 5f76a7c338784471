#pragma once
// ZeRere3D, the studio library's 3D path helpers: a point at a fraction of a
// polyline's length, chains of cubic Bezier segments (evaluation, sampling,
// length) and the drawing of polylines and chains as gizmos or debug lines.
//
// A polyline is an ordered Engine::List<Vector3>. A Bezier chain is read in
// segments of four control points sharing their ends: segment k uses p[3k] ..
// p[3k + 3]. Only whole segments count: 4 points make one segment, 7 make two,
// 5 or 6 still one. All arithmetic is single precision.
#include <cstdint>
#include <span>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Vector3.h"

namespace Kelmo::ZeRere3D {

using Polyline = Engine::List<Engine::Vector3>;

// The point at fraction t of the polyline's length: the first point for t <= 0,
// the last for t >= 1; segments of length 0 are passed over. An empty polyline
// throws (ArgumentOutOfRangeException for t = 0, OverflowException otherwise).
Engine::Vector3 LerpPath(const Polyline& path, float t);
// The cubic Bezier segment with ends p0, p3 and handles p1, p2, at t.
Engine::Vector3 EvalBezier(float t, Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3);
// The chain sampled into 1 + segments * steps points (each segment's end is the
// next one's start, listed once). Only the first point for steps <= 0; empty for
// fewer than 4 control points. More than 2^24 steps (where a float count stops
// advancing) throws ArgumentOutOfRangeException.
Polyline GetBezierPath(const Polyline& chain, int32_t steps);
// The chain's length by adaptive subdivision with absolute thresholds: a segment
// is taken as its control polygon when it is nearly straight or its control
// polygon is shorter than 16.16 to 32 units (so a small curve measures as its
// control polygon). 0 for fewer than 4 control points. A segment with a
// coordinate that is not finite measures as its control polygon (not finite);
// subdivision also stops where float precision no longer shortens the halves.
float GetBezierLength(std::span<const Engine::Vector3> chain);

// One line per edge (count - 1 open, count closed; nothing when that is 0 or less).
void DrawPathGizmos(const Polyline& path, bool closed);
void DrawPathDebug(const Polyline& path, Engine::Color color, float duration, bool closed);
void DrawBezierGizmos(const Polyline& chain, bool closed, int32_t steps);
void DrawBezierDebug(const Polyline& chain, Engine::Color color, float duration, bool closed, int32_t steps);

} // namespace Kelmo::ZeRere3D
