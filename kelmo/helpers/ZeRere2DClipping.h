#pragma once
// ZeRere2D, clipping half: conversions to and from the clipping library's integer
// paths, offsetting, boolean operations, simplification, cutting open paths by a
// polygon, and cutting a path by fractions of its length.
//
// World coordinates are scaled by 100000 into 64-bit integers: the product is
// taken in single precision, widened to double and truncated toward zero (so
// 0.000015 becomes 1 and -0.000015 becomes -1); integers come back as
// float(X) / 100000. A coordinate that is not finite or whose scaled value lies
// outside the library's range (|X| > 2^62 - 1) throws ArgumentException.
//
// The library's enumerations are passed as their numbers: clip type 0
// intersection, 1 union, 2 difference, 3 exclusive or; join type 0 square,
// 1 round, 2 miter; end type 0 closed polygon, 1 closed line, 2 open butt,
// 3 open square, 4 open round. Numbers outside these throw
// ArgumentOutOfRangeException. Every boolean operation fills even-odd.
//
// The single-path operations return null when the library gives no path.
#include <cstdint>
#include <memory>

#include <polyclipping/clipper.hpp>

#include "engine/core/List.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace Kelmo::ZeRere2D {

inline constexpr float kClipperScale = 100000.0f;

// --- conversions ---

ClipperLib::Path UnityToClipperPath(const Path& path);
ClipperLib::Paths UnityToClipperPaths(const Engine::List<Path>& paths);
Path ClipperToUnityPath(const ClipperLib::Path& path);
Engine::List<Path> ClipperToUnityPath(const ClipperLib::Paths& paths);

// --- offsetting ---

// The offset of the path by delta world units (positive grows a closed outline,
// negative shrinks it). arcTolerance is in integer units (3000 is 0.03 world
// units); the miter limit is 10. Paths in the library's order; empty when
// nothing is left. A delta that is not finite throws ArgumentException.
Engine::List<Path> ExpandShapeMulti(const Path& path, float delta, float arcTolerance, int32_t joinType,
                                    int32_t endType);
// The first path of ExpandShapeMulti, or null.
std::shared_ptr<Path> ExpandShape(const Path& path, float delta, float arcTolerance, int32_t joinType,
                                  int32_t endType);

// --- boolean operations (closed polygons) ---

// All subjects against the clip polygon. A failure of the library is logged as a
// warning and whatever it produced is returned.
Engine::List<Path> ClipOperationMulti(const Engine::List<Path>& subjects, const Path& clip, int32_t clipType);
Engine::List<Path> ClipOperationMulti(const Path& subject, const Path& clip, int32_t clipType);
// The first path of ClipOperationMulti(subject, clip, clipType), or null.
std::shared_ptr<Path> ClipOperation(const Path& subject, const Path& clip, int32_t clipType);

std::shared_ptr<Path> ClipShapeIntersect(const Path& a, const Path& b);
std::shared_ptr<Path> ClipShapeDifference(const Path& a, const Path& b);
std::shared_ptr<Path> CombineShapes(const Path& a, const Path& b);
Engine::List<Path> ClipShapeIntersectMulti(const Path& a, const Path& b);
Engine::List<Path> ClipShapeDifferenceMulti(const Path& a, const Path& b);
Engine::List<Path> CombineShapesMulti(const Path& a, const Path& b);

// The polygon split into simple polygons (even-odd).
Engine::List<Path> SimplifyShape(const Path& polygon);

// The parts of the open paths inside the polygon. The first entry is always an
// empty path (the root of the library's result tree); the parts follow.
Engine::List<Path> ConstrainPathsInsidePolygon(const Engine::List<Path>& paths, const Path& polygon);

// --- cutting a path by length ---

// The part of the open path between the fractions a and b of its length (in
// either order), with the path's own corners between. A path of fewer than 2
// points comes back as it is. A start before 0 never starts the walk: the
// result is only the last point; an end beyond 1 ends with the last point twice.
Path ClipPath(const Path& path, float a, float b);

} // namespace Kelmo::ZeRere2D
