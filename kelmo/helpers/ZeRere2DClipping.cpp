/*
 * Offsets, combines and cuts float paths through an integer clipping library, and cuts a path by
 * length in plain float arithmetic. Library work follows one route: points are scaled to 64-bit
 * integers, a clipper or offsetter made for that call runs, and its paths are scaled back. The
 * Multi forms do the work, and the single-path forms keep just the first path of that result.
 * Nothing is kept between calls. Unusable numbers and coordinates throw, while a failed boolean
 * operation only logs a warning.
 */
#include "kelmo/helpers/ZeRere2DClipping.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace Kelmo::ZeRere2D {

using Engine::List;
using Engine::Mathf;
using Engine::Vector2;

namespace {

// Coordinates must stay below this magnitude (the library accepts up to 2^62 - 1).
constexpr double kClipperRange = 4611686018427387904.0;  // 2^62
constexpr double kMiterLimit = 10.0;

constexpr const char* kClipFailedWarning = "ZeRere2D: the clipping operation failed; its result may be incomplete.";

ClipperLib::cInt ToClipper(float value) {
    // Multiplied in single precision, then widened: the scale is part of the result.
    float scaled = value * kClipperScale;
    // Single precision holds every integer only up to 2^24 = 16777216, about 167.8 world units.
    // Beyond that the product is already rounded to a multiple of 2 or more, and widening does not
    // bring the lost digits back.
    double wide = static_cast<double>(scaled);
    // This must come before the cast, since converting a double outside the 64-bit range to an
    // integer is undefined.
    if (!std::isfinite(wide) || std::fabs(wide) >= kClipperRange)
        throw Engine::ArgumentException(Engine::String("ZeRere2D: the coordinate " + std::to_string(value) +
                                                       " cannot be scaled into a clipping path."));
    return static_cast<ClipperLib::cInt>(std::trunc(wide));
}

// A round trip is not exact: 0.000015 goes in as 1 and comes back as 0.00001.
float FromClipper(ClipperLib::cInt value) { return static_cast<float>(value) / kClipperScale; }

ClipperLib::ClipType ToClipType(int32_t clipType) {
    if (clipType < ClipperLib::ctIntersection || clipType > ClipperLib::ctXor)
        throw Engine::ArgumentOutOfRangeException(
            Engine::String("ZeRere2D: clip type " + std::to_string(clipType) + " is not 0 to 3."));
    return static_cast<ClipperLib::ClipType>(clipType);
}

ClipperLib::JoinType ToJoinType(int32_t joinType) {
    if (joinType < ClipperLib::jtSquare || joinType > ClipperLib::jtMiter)
        throw Engine::ArgumentOutOfRangeException(
            Engine::String("ZeRere2D: join type " + std::to_string(joinType) + " is not 0 to 2."));
    return static_cast<ClipperLib::JoinType>(joinType);
}

ClipperLib::EndType ToEndType(int32_t endType) {
    if (endType < ClipperLib::etClosedPolygon || endType > ClipperLib::etOpenRound)
        throw Engine::ArgumentOutOfRangeException(
            Engine::String("ZeRere2D: end type " + std::to_string(endType) + " is not 0 to 4."));
    return static_cast<ClipperLib::EndType>(endType);
}

// Moves the first path out instead of copying it, so the list must be one the caller is about to
// discard.
std::shared_ptr<Path> FirstOrNull(List<Path>& paths) {
    if (paths.Count() == 0) return nullptr;
    return std::make_shared<Path>(std::move(paths[0]));
}

// Writes a node's contour before those of its children, depth first. Nesting is flattened, so the
// result no longer tells which contour lay inside which.
void AddNodeRecursive(const ClipperLib::PolyNode& node, List<Path>& result) {
    result.Add(ClipperToUnityPath(node.Contour));
    for (const ClipperLib::PolyNode* child : node.Childs) AddNodeRecursive(*child, result);
}

} // namespace

// --- conversions ---

ClipperLib::Path UnityToClipperPath(const Path& path) {
    ClipperLib::Path out;
    out.reserve(path.items().size());
    for (Vector2 p : path.items()) out.emplace_back(ToClipper(p.x), ToClipper(p.y));
    return out;
}

ClipperLib::Paths UnityToClipperPaths(const List<Path>& paths) {
    ClipperLib::Paths out;
    out.reserve(paths.items().size());
    for (const Path& path : paths.items()) out.push_back(UnityToClipperPath(path));
    return out;
}

Path ClipperToUnityPath(const ClipperLib::Path& path) {
    std::vector<Vector2> points;
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) points.emplace_back(FromClipper(p.X), FromClipper(p.Y));
    return Path(std::move(points));
}

List<Path> ClipperToUnityPath(const ClipperLib::Paths& paths) {
    List<Path> out;
    for (const ClipperLib::Path& path : paths) out.Add(ClipperToUnityPath(path));
    return out;
}

// --- offsetting ---

List<Path> ExpandShapeMulti(const Path& path, float delta, float arcTolerance, int32_t joinType, int32_t endType) {
    ClipperLib::JoinType join = ToJoinType(joinType);
    ClipperLib::EndType end = ToEndType(endType);
    float scaledDelta = delta * kClipperScale;
    // The offset points must stay inside the library's range (a miter reaches out
    // to ten times the offset).
    if (!std::isfinite(scaledDelta) || std::fabs(static_cast<double>(scaledDelta)) > kClipperRange / 16.0)
        throw Engine::ArgumentException(
            Engine::String("ZeRere2D: the offset " + std::to_string(delta) + " is not a usable distance."));
    // NaN compares false with everything, so no range test would stop it later. Zero and negative
    // tolerances pass, and the library puts its own default in their place.
    if (std::isnan(arcTolerance))
        throw Engine::ArgumentException("ZeRere2D: the arc tolerance is not a number.");
    // Made with the library's default miter limit, then raised: 10 is the one in force.
    ClipperLib::ClipperOffset offset(2.0, static_cast<double>(arcTolerance));
    offset.MiterLimit = kMiterLimit;
    // For a closed polygon the library puts the winding right before offsetting, so the sign of
    // delta means the same for clockwise and counter-clockwise outlines.
    offset.AddPath(UnityToClipperPath(path), join, end);
    ClipperLib::Paths solution;
    try {
        offset.Execute(solution, static_cast<double>(scaledDelta));
    } catch (const ClipperLib::clipperException& e) {
        throw Engine::ArgumentException(Engine::String(std::string("ZeRere2D: the offset failed: ") + e.what()));
    }
    if (solution.empty()) return {};
    return ClipperToUnityPath(solution);
}

std::shared_ptr<Path> ExpandShape(const Path& path, float delta, float arcTolerance, int32_t joinType,
                                  int32_t endType) {
    List<Path> paths = ExpandShapeMulti(path, delta, arcTolerance, joinType, endType);
    return FirstOrNull(paths);
}

// --- boolean operations ---

List<Path> ClipOperationMulti(const List<Path>& subjects, const Path& clip, int32_t clipType) {
    ClipperLib::ClipType type = ToClipType(clipType);
    ClipperLib::Clipper clipper;
    // All subjects share one even-odd fill, so where two of them overlap they cancel out. Subjects
    // spanning x 0 to 2 and 1 to 3 leave the strip from 1 to 2 outside the subject area.
    for (const Path& subject : subjects.items()) clipper.AddPath(UnityToClipperPath(subject), ClipperLib::ptSubject, true);
    clipper.AddPath(UnityToClipperPath(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    if (!clipper.Execute(type, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd))
        Engine::Debug::LogWarning(kClipFailedWarning);
    return ClipperToUnityPath(solution);
}

List<Path> ClipOperationMulti(const Path& subject, const Path& clip, int32_t clipType) {
    return ClipOperationMulti(List<Path>{subject}, clip, clipType);
}

// Pieces after the first are dropped, so an operation that may split the subject needs the Multi
// form.
std::shared_ptr<Path> ClipOperation(const Path& subject, const Path& clip, int32_t clipType) {
    List<Path> paths = ClipOperationMulti(subject, clip, clipType);
    return FirstOrNull(paths);
}

std::shared_ptr<Path> ClipShapeIntersect(const Path& a, const Path& b) {
    return ClipOperation(a, b, ClipperLib::ctIntersection);
}
// The order of arguments matters here, unlike in the intersection and the union: b is taken away
// from a.
std::shared_ptr<Path> ClipShapeDifference(const Path& a, const Path& b) {
    return ClipOperation(a, b, ClipperLib::ctDifference);
}
std::shared_ptr<Path> CombineShapes(const Path& a, const Path& b) { return ClipOperation(a, b, ClipperLib::ctUnion); }
List<Path> ClipShapeIntersectMulti(const Path& a, const Path& b) {
    return ClipOperationMulti(a, b, ClipperLib::ctIntersection);
}
List<Path> ClipShapeDifferenceMulti(const Path& a, const Path& b) {
    return ClipOperationMulti(a, b, ClipperLib::ctDifference);
}
List<Path> CombineShapesMulti(const Path& a, const Path& b) { return ClipOperationMulti(a, b, ClipperLib::ctUnion); }

List<Path> SimplifyShape(const Path& polygon) {
    ClipperLib::Paths solution;
    ClipperLib::SimplifyPolygon(UnityToClipperPath(polygon), solution, ClipperLib::pftEvenOdd);
    return ClipperToUnityPath(solution);
}

List<Path> ConstrainPathsInsidePolygon(const List<Path>& paths, const Path& polygon) {
    ClipperLib::Clipper clipper;
    // The final false marks the path as open, so its ends are not joined. The library accepts open
    // paths as subjects only, which is why the polygon is the clip.
    for (const Path& path : paths.items()) clipper.AddPath(UnityToClipperPath(path), ClipperLib::ptSubject, false);
    clipper.AddPath(UnityToClipperPath(polygon), ClipperLib::ptClip, true);
    // With open subjects the library requires a tree as output; its flat path overload throws for
    // them.
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd))
        Engine::Debug::LogWarning(kClipFailedWarning);
    List<Path> result;
    AddNodeRecursive(tree, result);
    return result;
}

// --- cutting a path by length ---

Path ClipPath(const Path& path, float a, float b) {
    int32_t count = path.Count();
    if (count < 2) return path;
    float lo = Mathf::Min(a, b);
    float hi = Mathf::Max(a, b);
    float total = GetPathLength(path);
    float walked = 0.0f;
    bool started = false;
    Path result;
    for (int32_t i = 0; i + 1 < count; ++i) {
        Vector2 p0 = path[i];
        Vector2 p1 = path[i + 1];
        float f0 = Mathf::Clamp01(walked / total);
        walked += (p1 - p0).magnitude();
        float f1 = Mathf::Clamp01(walked / total);
        // s and e place the two cuts along this segment, 0 at p0 and 1 at p1. For (0,0), (4,0),
        // (4,4) cut at 0.25 and 0.75, the first segment covers 0 to 0.5: s = 0.5 gives (2,0) and e
        // = 1.5 lies beyond it, so the corner (4,0) is added. On the second, e = 0.5 ends the
        // result at (4,2).
        float s = ZeRere::Delerp(f0, f1, lo);
        float e = ZeRere::Delerp(f0, f1, hi);
        if (!started && s >= 0.0f && s <= 1.0f) {
            result.Add(Vector2::Lerp(p0, p1, s));
            started = true;
        }
        // Tested after the start on the same pass, so both cuts may fall in one segment. No lower
        // bound is needed: hi is not below lo, so once the walk has started the end cannot lie
        // behind it.
        if (started && e <= 1.0f) {
            result.Add(Vector2::Lerp(p0, p1, e));
            return result;
        }
        if (started) result.Add(p1);
    }
    result.Add(path[count - 1]);
    return result;
}

} // namespace Kelmo::ZeRere2D
