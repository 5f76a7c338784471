#pragma once
// ZeRere2D, polygon half: point tests against circles, triangles and polygons,
// segment intersection, slicing of polygons by a segment, ray casts against
// segments and polygons, areas and centres, random points in triangles, the
// nearest vertex, the convex hull and circle outlines.
//
// The conventions of ZeRere2D.h hold. A polygon is a closed Path (its last point
// joins its first). Searching a list for a point (IndexOf, Contains, Remove) is
// exact (both coordinates equal); "point equality" elsewhere is the engine's
// approximate Vector2 ==. Polygon lists are values: where a slice hands back the
// caller's polygon unchanged, the result holds a copy of it.
#include <cstdint>
#include <optional>

#include "engine/core/Ray.h"
#include "engine/core/RaycastHit2D.h"
#include "engine/core/Vector2.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Kelmo::ZeRere2D {

// --- point and shape tests ---

// Even-odd crossing test; an empty polygon gives false. Points on the left and
// bottom edges of an axis-aligned square are inside, on its right and top edges outside.
bool IsPointInPolygon(Engine::Vector2 point, const Path& polygon);
// |point - center|^2 <= radius^2: the rim counts as inside.
bool IsPointInCircle(Engine::Vector2 point, Engine::Vector2 center, float radius);
// True unless the point lies strictly outside; edges and corners count; either winding.
bool IsPointInTriangle(Engine::Vector2 point, Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c);
// True when a, b, c turn clockwise; collinear points give false.
bool ArePointsClockwise(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c);
// closest = GetPointOnLine(a, b, center); true when the circle reaches it (touching counts).
bool CircleLineOverlap(Engine::Vector2 center, float radius, Engine::Vector2 a, Engine::Vector2 b,
                       Engine::Vector2& closest);
// True when the circle touches or crosses an edge of the closed polygon or its
// centre lies inside it. hit: the nearest edge point (point), its distance, the
// place where the circle would rest touching it from outside (centroid), and the
// unit normal at that point pointing away from the polygon (normal). An empty
// polygon gives false with distance sqrt(float max).
bool CirclePolyOverlap(Engine::Vector2 center, float radius, const Path& polygon, Engine::RaycastHit2D& hit);
// True when an end of a1-a2 equals an end of b1-b2 (point equality).
bool AreLinesConnected(Engine::Vector2 a1, Engine::Vector2 a2, Engine::Vector2 b1, Engine::Vector2 b2);
// The angle in degrees (0..180) at the shared end of the two segments. Segments
// sharing no end log an error and give NaN, as does a segment of length 0.
float GetAngleBetweenLines(Engine::Vector2 a1, Engine::Vector2 a2, Engine::Vector2 b1, Engine::Vector2 b2);
// Whether point lies in the box spanned by c1 and c2. A flat box (equal x or
// equal y) tests only the other axis.
bool InRect(Engine::Vector2 point, Engine::Vector2 c1, Engine::Vector2 c2);

// --- intersections and slicing ---

// The crossing of segments a1-a2 and b1-b2 (touching ends count); none for
// parallel or collinear segments.
std::optional<Engine::Vector2> GetLineIntersection(Engine::Vector2 a1, Engine::Vector2 a2, Engine::Vector2 b1,
                                                   Engine::Vector2 b2);
// The crossings of start-end with each edge of the closed polygon, in edge order
// (a crossing at a corner may be listed by both of its edges).
Path GetLinePolyIntersections(Engine::Vector2 start, Engine::Vector2 end, const Path& polygon);
// The pieces of the polygon cut along start-end. The cut points are inserted
// into the caller's polygon. When start or end lies inside, or the segment cuts
// fewer than two points, the result is the (possibly grown) polygon alone. When
// cut points are left over (an odd count, or pairs that cannot be matched),
// only the pieces cut so far are returned.
Engine::List<Path> SlicePolygon(Path& polygon, Engine::Vector2 start, Engine::Vector2 end);
// Each polygon crossed at least twice is replaced by its pieces (and gets its
// cut points inserted); the others are kept as they are.
Engine::List<Path> SlicePolygons(Engine::List<Path>& polygons, Engine::Vector2 start, Engine::Vector2 end);

// --- ray casts (x and y of the ray's origin and direction) ---

// Whether the ray crosses the segment a-b (both ends count). hit.point (the
// crossing of the ray's line) and hit.normal (the segment's unnormalised
// perpendicular facing the origin) are filled even when the result is false,
// unless the ray is parallel (then: the origin and the direction).
bool RaycastLine(const Engine::Ray& ray, Engine::Vector2 a, Engine::Vector2 b, Engine::RaycastHit2D& hit);
// The first edge in vertex order that the ray crosses (not necessarily the
// nearest). On false, hit holds the ray's origin and direction.
bool RaycastPolygon(const Engine::Ray& ray, const Path& polygon, Engine::RaycastHit2D& hit);

// --- areas, centres and sampling ---

// Signed: positive for counter-clockwise a, b, c.
float GetTriangleArea(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c);
// The sum of the triangles of the outline's triangulation (ShapeToMesh): positive
// for either winding; 0 for fewer than 3 points.
float GetArea(const Path& polygon);
// The area centroid, for either winding. An empty polygon throws
// ArgumentOutOfRangeException; one of zero area gives non-finite coordinates.
Engine::Vector2 GetCenter(const Path& polygon);
// Uniform over the triangle (two Random::value draws).
Engine::Vector2 GetRandomPointInTriangle(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 c);
// The index of the nearest vertex (the first of equals); -1 for an empty polygon
// (hit.distance then +infinity). hit.point and hit.centroid hold the vertex,
// hit.distance its distance.
int32_t GetClosestVertex(const Path& polygon, Engine::Vector2 point, Engine::RaycastHit2D& hit);
// Monotone chain, counter-clockwise from the lowest-leftmost point; collinear
// hull points stay. Sorts the caller's list by x, then y.
Path GetConvexHull(Path& points);
// count points on the circle, the first at +x, then counter-clockwise; empty for count <= 0.
Path GetCirclePath(Engine::Vector2 center, float radius, int32_t count);

} // namespace Kelmo::ZeRere2D
