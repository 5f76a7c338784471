#pragma once
// ZeRere2D, the studio library's 2D geometry helpers: angle and vector
// conventions, small vector operations, paths, rasterised lines, debug drawing
// of paths and the two direction tables. Polygon tests, slicing, ray casts,
// clipping and meshing extend the same namespace from their own headers.
//
// Conventions for the whole namespace:
// - Points and directions are Engine::Vector2; y points up.
// - Angles are in degrees: 0 along +x, growing counter-clockwise. Degrees become
//   radians times 0.017453292 and radians become degrees times 57.29578 (single
//   precision).
// - A path is an ordered Engine::List<Vector2>, open unless an operation takes a
//   closed flag; a closed path has an edge from its last point to its first.
//   Operations that change a path in place return that same list.
// - Two points are equal by the engine's Vector2 == (squared distance below 1e-10).
// - Hit results are Engine::RaycastHit2D used as a plain record: only point,
//   normal, distance and centroid are filled.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Quaternion.h"
#include "engine/core/RaycastHit2D.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"

namespace Engine {
class Transform;
}

namespace Kelmo::ZeRere2D {

using Path = Engine::List<Engine::Vector2>;

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

// Both start at +x and run counter-clockwise; the diagonals are not normalised.
inline constexpr std::array<Engine::Vector2Int, 4> fourDirections = {
    Engine::Vector2Int(1, 0), Engine::Vector2Int(0, 1), Engine::Vector2Int(-1, 0), Engine::Vector2Int(0, -1)};
inline constexpr std::array<Engine::Vector2Int, 8> eightDirections = {
    Engine::Vector2Int(1, 0),  Engine::Vector2Int(1, 1),   Engine::Vector2Int(0, 1),  Engine::Vector2Int(-1, 1),
    Engine::Vector2Int(-1, 0), Engine::Vector2Int(-1, -1), Engine::Vector2Int(0, -1), Engine::Vector2Int(1, -1)};

// --- angles and directions ---

// A rotation of `angle` degrees about +z.
Engine::Quaternion GetQuaternion(float angle);
// (cos r * length, sin r * length), r the radians of angle.
Engine::Vector2 GetVector(float angle, float length);
// The direction's angle in -180..180; 0 for a zero or very short direction
// (one that Vector2::Normalize turns into zero).
float GetAngle(Engine::Vector2 direction);
// WrapAngle of the rotation's euler z.
float GetAngle(Engine::Quaternion rotation);
// The direction angle of the vector from b to a (not the angle between them); 0 for equal points.
float GetAngleDiff(Engine::Vector2 a, Engine::Vector2 b);
// A unit vector at an angle drawn by Random::Range(0, 2 pi) (one draw).
Engine::Vector2 GetRandomDir();
// The nearest multiple of 360 / divisions, ties to even; not wrapped (359 with 4 gives 360).
float SnapAngle(float angle, int32_t divisions);
// The unit vector at the snapped angle of the direction; a zero direction gives (1, 0).
Engine::Vector2 SnapDirection(Engine::Vector2 direction, int32_t divisions);
// The wrapped angle when it lies in [min, max], else the nearer bound (max on a tie).
float ClampAngle(float angle, float min, float max);
// v turned 90 degrees clockwise ((y, -x)) or counter-clockwise ((-y, x)).
Engine::Vector2 GetPerpendicularVector(Engine::Vector2 v, bool clockwise);

// --- vectors and points ---

Engine::Vector2 MultX(Engine::Vector2 v, float factor);
Engine::Vector2 MultY(Engine::Vector2 v, float factor);
// v scaled to lie within [min, max] in length; a zero vector stays zero.
Engine::Vector3 ClampVector(Engine::Vector3 v, float min, float max);
// Positive angles turn counter-clockwise about origin.
Engine::Vector2 RotatePointAroundOrigin(Engine::Vector2 point, Engine::Vector2 origin, float angle);
// The cubic Bezier segment with ends p0, p3 and handles p1, p2.
Engine::Vector2 EvalBezier(float t, Engine::Vector2 p0, Engine::Vector2 p1, Engine::Vector2 p2, Engine::Vector2 p3);
std::vector<Engine::Vector3> GetVec3Array(const Path& path);
Path Get2DPath(const Engine::List<Engine::Vector3>& points);

// --- lines (a segment from a to b) ---

// The point of the segment nearest to p; a point beyond an end gives that end
// (b when both ends are equally near).
Engine::Vector2 GetPointOnLine(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 p);
float GetDistToLine(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 p);
float GetSqrDistToLine(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 p);
// Edge test of GetClosestEdge: when the segment a-b passes strictly nearer to
// point than hit.distance, stores the nearest point (as point and centroid) and
// its distance in hit and returns true.
bool PointLineDistCloser(Engine::Vector2 point, Engine::Vector2 a, Engine::Vector2 b, Engine::RaycastHit2D& hit);

// --- paths ---

// 0 for fewer than 2 points.
float GetPathLength(const Path& path);
// The sum of the squared segment lengths (not the square of the length).
float GetPathLengthSqr(const Path& path);
// The point at fraction t of the open path's length (t clamped by the segment
// lerp). An empty path throws: ArgumentOutOfRangeException for t = 0, else
// OverflowException (no segment array can be made).
Engine::Vector2 LerpPath(const Path& path, float t);
// The fraction of the path's length at which it passes nearest to point, in 0..1.
float DelerpPath(const Path& path, Engine::Vector2 point);
// The index of the edge nearest to point (-1 for fewer than 2 points), with the
// nearest point, its distance and the unit normal towards point in hit. Ties
// keep the earlier edge; with `closed` the closing edge (index count - 1) is
// tested last. A point on the path gives a normal that is not finite.
int32_t GetClosestEdge(const Path& path, Engine::Vector2 point, Engine::RaycastHit2D& hit, bool closed);
// In place; returns path.
Path& RotatePathAroundOrigin(Path& path, Engine::Vector2 origin, float angle);
// (0, 0, 0, 0) for an empty path, else the rectangle from the smallest to the
// largest coordinates.
Engine::Rect GetPathBounds(const Path& path);
// In place through transform->TransformPoint / InverseTransformPoint (z = 0);
// returns path. A null transform throws NullReferenceException.
Path& LocalToGlobal(Path& path, const Engine::Transform* transform);
Path& GlobalToLocal(Path& path, const Engine::Transform* transform);
// The grid cells of the line between the rounded ends (dx + 1 cells along the
// major axis), walked from the end with the smaller major coordinate. Ends that
// are not finite throw ArgumentException.
Engine::List<Engine::Vector2Int> RasterizeLine(Engine::Vector2 a, Engine::Vector2 b);
// The cells of every segment in order; a cell shared by the end of the cells so
// far and the start of the next line is listed once.
Engine::List<Engine::Vector2Int> RasterizePath(const Path& path);

// --- debug drawing (recorded by the engine's debug sinks) ---

// One line per edge (count - 1 open, count closed), from p[i] to p[i + 1] wrapped.
void DrawPathGizmos(const Path& path, bool closed);
void DrawPathDebug(const Path& path, Engine::Color color, float duration, bool closed);
// An X of half-size size / 2 about center.
void DrawXDebug(Engine::Vector2 center, float size, Engine::Color color, float duration);

} // namespace Kelmo::ZeRere2D
