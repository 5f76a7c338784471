/*
 * Answers geometric questions about points, lines and polygons in the plane, and slices polygons
 * along a line. Polygons are rings whose last point joins the first, so edge loops wrap their
 * index. Small tests support the larger ones: segment intersection feeds slicing, the line ray
 * cast feeds the polygon one, and areas come from the triangulated mesh. Slicing inserts points
 * into the caller's polygon and the hull sorts the caller's points, so those arguments change.
 */
#include "kelmo/helpers/ZeRere2DPolygon.h"

#include <limits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "kelmo/helpers/KeExtensions.h"
#include "kelmo/helpers/ZeRere2DMesh.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace Kelmo::ZeRere2D {

using Engine::List;
using Engine::Mathf;
using Engine::RaycastHit2D;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();
// float.Epsilon of the runtime is the smallest denormal; the closeness tests use
// the machine epsilon of single precision.
constexpr float kMachineEpsilon = 1.1920929e-7f;

constexpr const char* kNoSharedEndError = "GetAngleBetweenLines: the two lines share no end point.";

} // namespace

// --- point and shape tests ---

bool IsPointInPolygon(Vector2 point, const Path& polygon) {
    const auto& p = polygon.items();
    bool inside = false;
    std::size_t count = p.size();
    if (count == 0) return false;
    std::size_t j = count - 1;
    for (std::size_t i = 0; i < count; ++i) {
        // Counts the edges crossed by a ray running from the point towards +x; an odd count means
        // inside. The first comparison is false for horizontal edges, so the division never meets
        // a zero height. It also gives a corner's height to one side only. On the unit square (0,
        // 0.5) is therefore inside and (1, 0.5) outside.
        if ((point.y < p[j].y) != (point.y < p[i].y) &&
            point.x < (point.y - p[i].y) * (p[j].x - p[i].x) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
        j = i;
    }
    return inside;
}

bool IsPointInCircle(Vector2 point, Vector2 center, float radius) {
    return (point - center).sqrMagnitude() <= radius * radius;
}

bool IsPointInTriangle(Vector2 point, Vector2 a, Vector2 b, Vector2 c) {
    auto sign = [](Vector2 p1, Vector2 p2, Vector2 p3) {
        return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y);
    };
    float d1 = sign(point, a, b);
    float d2 = sign(point, b, c);
    float d3 = sign(point, c, a);
    // The three signs agree for an inside point whatever the triangle's winding. Zero counts as
    // neither sign, so points on an edge are inside.
    bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(negative && positive);
}

bool ArePointsClockwise(Vector2 a, Vector2 b, Vector2 c) {
    // With y pointing up, (0,0), (0,1), (1,0) gives 1 > 0 and is clockwise. Points in one line
    // compare equal and return false.
    return (c - a).x * (b - a).y > (c - a).y * (b - a).x;
}

bool CircleLineOverlap(Vector2 center, float radius, Vector2 a, Vector2 b, Vector2& closest) {
    // Written whether or not the circle reaches the line; CirclePolyOverlap relies on it to find
    // the nearest edge even on a miss.
    closest = GetPointOnLine(a, b, center);
    return radius * radius >= (closest - center).sqrMagnitude();
}

bool CirclePolyOverlap(Vector2 center, float radius, const Path& polygon, RaycastHit2D& hit) {
    const auto& p = polygon.items();
    int32_t count = polygon.Count();
    Vector2 closest;
    Vector2 normal;
    bool clockwise = count > 2 && ArePointsClockwise(p[0], p[1], p[2]);
    bool overlap = false;
    float best = kFloatMax;
    for (int32_t i = 0; i < count; ++i) {
        Vector2 a = p[static_cast<std::size_t>(i)];
        Vector2 b = p[static_cast<std::size_t>(ZeRere::WrapCount(i + 1, count))];
        Vector2 c;
        bool o = CircleLineOverlap(center, radius, a, b, c);
        float s = (center - c).sqrMagnitude();
        if (best >= s) {
            if (best != s) {
                Vector2 v = (a - b).normalized();
                // The edge direction turned a quarter towards the outside. For a clockwise edge
                // from (0,0) to (0,1), v is (0,-1) and the normal (-1,0), away from the interior
                // on the right.
                normal = clockwise ? Vector2(v.y, -v.x) : Vector2(-v.y, v.x);
            } else {
                // A tie: the corner shared with the previous edge.
                normal = (center - c).normalized();
            }
            best = s;
            closest = c;
        }
        if (o) overlap = true;
    }
    // A circle lying wholly inside touches no edge, so its centre decides.
    if (!overlap) overlap = IsPointInPolygon(center, polygon);
    hit = RaycastHit2D{};
    hit.distance = Mathf::Sqrt(best);
    hit.point = closest;
    hit.centroid = closest + normal * radius;
    // The normal points away from the polygon: a resting place inside means the
    // corner direction pointed inwards.
    hit.normal = IsPointInPolygon(hit.centroid, polygon) ? -normal : normal;
    return overlap;
}

bool AreLinesConnected(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return a1 == b1 || a1 == b2 || a2 == b1 || a2 == b2;
}

float GetAngleBetweenLines(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    Vector2 pivot;
    Vector2 first;
    Vector2 second;
    // The first pair of equal ends becomes the pivot, and the angle lies between the directions
    // leaving it: 0 when the lines fold back on each other, 180 when they run straight on.
    if (a1 == b1) {
        pivot = a1;
        first = a2;
        second = b2;
    } else if (a1 == b2) {
        pivot = a1;
        first = a2;
        second = b1;
    } else if (a2 == b1) {
        pivot = a2;
        first = a1;
        second = b2;
    } else if (a2 == b2) {
        pivot = a2;
        first = a1;
        second = b1;
    } else {
        Engine::Debug::LogError(kNoSharedEndError);
    }
    Vector2 u = first - pivot;
    Vector2 v = second - pivot;
    return Mathf::Acos(Vector2::Dot(u, v) / (v.magnitude() * u.magnitude())) * kRadToDeg;
}

bool InRect(Vector2 point, Vector2 c1, Vector2 c2) {
    float minX = Mathf::Min(c1.x, c2.x);
    float maxX = Mathf::Max(c1.x, c2.x);
    float minY = Mathf::Min(c1.y, c2.y);
    float maxY = Mathf::Max(c1.y, c2.y);
    // For a vertical line only y is tested, because rounding could move a computed x off the exact
    // value. The point must therefore be known to lie on that line, as it is in
    // GetLineIntersection; the next test does the same for horizontal lines.
    if (minX == maxX) return minY <= point.y && point.y <= maxY;
    if (minY == maxY) return minX <= point.x && point.x <= maxX;
    const float e = Mathf::Epsilon;
    return minX <= point.x + e && maxX >= point.x - e && minY <= point.y + e && maxY >= point.y - e;
}

// --- intersections and slicing ---

std::optional<Vector2> GetLineIntersection(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    float x1 = a1.x, y1 = a1.y, x2 = a2.x, y2 = a2.y;
    float x3 = b1.x, y3 = b1.y, x4 = b2.x, y4 = b2.y;
    float denom = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    // Zero for parallel lines, so overlapping segments on one line report no intersection.
    if (denom == 0.0f) return std::nullopt;
    float ca = x1 * y2 - y1 * x2;
    float cb = x3 * y4 - y3 * x4;
    Vector2 q((ca * (x3 - x4) - (x1 - x2) * cb) / denom, (ca * (y3 - y4) - (y1 - y2) * cb) / denom);
    // q belongs to the endless lines; the two tests limit it to the segments. For (0,0)-(2,2) and
    // (0,2)-(2,0), denom is -8 and q is (1,1), which passes both.
    if (InRect(q, a1, a2) && InRect(q, b1, b2)) return q;
    return std::nullopt;
}

Path GetLinePolyIntersections(Vector2 start, Vector2 end, const Path& polygon) {
    Path result;
    int32_t count = polygon.Count();
    for (int32_t i = 0; i < count; ++i) {
        auto q = GetLineIntersection(start, end, polygon[i], polygon[ZeRere::WrapCount(i + 1, count)]);
        // Points come in edge order, not in order along the line, and a crossing exactly at a
        // corner can be reported by both edges that meet there.
        if (q) result.Add(*q);
    }
    return result;
}

namespace {

// The state of one SlicePolygon call. The working polygon is the caller's list
// until the first cut replaces it with a piece of its own.
class Slicer {
public:
    Slicer(Path& polygon, Vector2 start) : start_(start), working_(&polygon) {}

    List<Path> Run(Vector2 end) {
        List<Vector2> cuts;
        // The count is read afresh on each pass because Splice lengthens the polygon during the
        // walk.
        for (int32_t i = 0; i < working_->Count();) {
            Path& w = *working_;
            auto q = GetLineIntersection(start_, end, w[i], w[ZeRere::WrapCount(i + 1, w.Count())]);
            // A crossing at a corner is found again on the next edge, or on the last edge if it
            // was the first corner. Comparing with the newest and the first cut drops both
            // repeats.
            if (q && (cuts.Count() == 0 || (!ZeRere::IsClose(*q, cuts[0], kMachineEpsilon) &&
                                            !ZeRere::IsClose(*q, cuts[cuts.Count() - 1], kMachineEpsilon)))) {
                cuts.Add(*q);
                flagged_.Add(*q);
                KeExtensions::Splice(w, i + 1, 0, *q);
                i += 2;  // the inserted point's own edge is not tested
            } else {
                i += 1;
            }
        }
        if (cuts.Count() < 2) return List<Path>{*working_};

        Vector2 from = start_;
        // Nearest to the start first, so cuts[0] and cuts[1] are neighbours along the slicing
        // line.
        cuts.Sort([from](const Vector2& a, const Vector2& b) {
            float da = (a - from).sqrMagnitude();
            float db = (b - from).sqrMagnitude();
            return da < db ? -1 : (da > db ? 1 : 0);
        });

        List<Path> result;
        int32_t tries = 0;
        // Each cut uses up two points and lowers tries, while a failed attempt raises it and
        // retries from the far end. Two failures in a row from the start end the loop, so it
        // cannot run forever.
        while (tries <= 1 && cuts.Count() >= 2) {
            Vector2 a = cuts[0];
            Vector2 b = cuts[1];
            int32_t ia = working_->IndexOf(a);
            int32_t ib = working_->IndexOf(b);
            // The pair can be cut only if b is the next unused cut point met when walking the
            // outline from a. Otherwise the same walk is tried from b to a.
            if (GetFirstWithFlag(ia) == ib) {
                Cut(ia, ib, a, b, cuts, result);
                --tries;
                continue;
            }
            ia = working_->IndexOf(b);
            ib = working_->IndexOf(a);
            if (GetFirstWithFlag(ia) == ib) {
                Cut(ia, ib, b, a, cuts, result);
                --tries;
                continue;
            }
            cuts.Reverse();
            ++tries;
        }
        return result;
    }

private:
    // The next index after `index`, walking round the working polygon, whose
    // point is a cut point not yet used; -1 when there is none.
    int32_t GetFirstWithFlag(int32_t index) const {
        const Path& w = *working_;
        int32_t count = w.Count();
        for (int32_t step = 0; step < count; ++step) {
            index = ZeRere::WrapCount(index + 1, count);
            if (flagged_.Contains(w[index])) return index;
        }
        return -1;
    }

    // The points from `from` to `to` inclusive, walking forwards round the working polygon.
    Path GetPoints(int32_t from, int32_t to) const {
        const Path& w = *working_;
        int32_t count = w.Count();
        // A target before the start means the walk passes the end of the list: from 4 to 1 in a
        // ring of 6 visits 4, 5, 0, 1.
        if (to < from) to += count;
        Path points;
        for (int32_t k = from; k <= to; ++k) points.Add(w[ZeRere::WrapCount(k, count)]);
        return points;
    }

    void Cut(int32_t from, int32_t to, Vector2 first, Vector2 second, List<Vector2>& cuts, List<Path>& result) {
        result.Add(GetPoints(from, to));
        // Built as a separate path because working_ may already point at own_, which must stay
        // intact while it is read. Both pieces keep both cut points. A square of side 2 sliced at
        // x = 1 becomes (1,0), (2,0), (2,2), (1,2) and (1,2), (0,2), (0,0), (1,0).
        Path rest = GetPoints(to, from);
        own_ = std::move(rest);
        working_ = &own_;
        flagged_.Remove(first);
        flagged_.Remove(second);
        cuts.RemoveRange(0, 2);
        // With no cuts left, the remainder is itself a finished piece.
        if (cuts.Count() == 0) result.Add(*working_);
    }

    Vector2 start_;
    // Points at the caller's polygon and later at own_, so the polygon must outlive the slicer,
    // and a copied slicer could point into the original.
    Path* working_;
    Path own_;
    List<Vector2> flagged_;
};

} // namespace

List<Path> SlicePolygon(Path& polygon, Vector2 start, Vector2 end) {
    if (IsPointInPolygon(start, polygon) || IsPointInPolygon(end, polygon)) return List<Path>{polygon};
    Slicer slicer(polygon, start);
    return slicer.Run(end);
}

List<Path> SlicePolygons(List<Path>& polygons, Vector2 start, Vector2 end) {
    List<Path> result;
    for (int32_t i = 0; i < polygons.Count(); ++i) {
        Path& polygon = polygons[i];
        // Polygons that are not crossed twice are passed on here, before SlicePolygon can insert
        // points into them.
        if (GetLinePolyIntersections(start, end, polygon).Count() < 2) {
            result.Add(polygon);
            continue;
        }
        List<Path> pieces = SlicePolygon(polygon, start, end);
        for (int32_t k = 0; k < pieces.Count(); ++k) result.Add(pieces[k]);
    }
    return result;
}

// --- ray casts ---

bool RaycastLine(const Engine::Ray& ray, Vector2 a, Vector2 b, RaycastHit2D& hit) {
    Vector2 o(ray.origin().x, ray.origin().y);
    Vector2 d(ray.direction().x, ray.direction().y);
    hit = RaycastHit2D{};
    hit.point = o;
    hit.normal = d;
    Vector2 s = b - a;
    Vector2 n(s.y, -s.x);
    float denom = Vector2::Dot(d, n);
    if (ZeRere::IsClose(denom, 0.0f, kMachineEpsilon)) return false;
    Vector2 ao = a - o;
    // t is the distance parameter along the ray and u the fraction from a to b. A ray from the
    // origin along +x against (2,-1)-(2,1) has denom 2, t = 2 and u = 0.5, so it hits (2,0).
    float t = Vector2::Dot(n, ao) / denom;
    float u = Vector2::Dot(Vector2(d.y, -d.x), ao) / denom;
    Vector3 at = ray.GetPoint(t);
    hit.point = Vector2(at.x, at.y);
    // Turned to face the ray's origin. It is not normalised: its length is that of the segment.
    hit.normal = denom > 0.0f ? -n : n;
    return t >= 0.0f && u >= 0.0f && u <= 1.0f;
}

bool RaycastPolygon(const Engine::Ray& ray, const Path& polygon, RaycastHit2D& hit) {
    hit = RaycastHit2D{};
    hit.point = Vector2(ray.origin().x, ray.origin().y);
    hit.normal = Vector2(ray.direction().x, ray.direction().y);
    int32_t count = polygon.Count();
    for (int32_t i = 0; i < count; ++i) {
        // RaycastLine writes its result even when it misses, so a separate hit keeps the origin
        // and direction set above when no edge is struck.
        RaycastHit2D h;
        if (RaycastLine(ray, polygon[i], polygon[ZeRere::WrapCount(i + 1, count)], h)) {
            hit = h;
            return true;
        }
    }
    return false;
}

// --- areas, centres and sampling ---

float GetTriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return ((b - a).x * (c - a).y - (b - a).y * (c - a).x) * 0.5f;
}

float GetArea(const Path& polygon) {
    if (polygon.Count() < 3) return 0.0f;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    ShapeToMesh(polygon, vertices, triangles);
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vector3 a = vertices[static_cast<std::size_t>(triangles[i])];
        Vector3 b = vertices[static_cast<std::size_t>(triangles[i + 1])];
        Vector3 c = vertices[static_cast<std::size_t>(triangles[i + 2])];
        // The mesh triangles are counter-clockwise, so the signed areas add up to a positive total
        // for either winding of the polygon.
        area += GetTriangleArea(a, b, c);
    }
    return area;
}

Vector2 GetCenter(const Path& polygon) {
    int32_t count = polygon.Count();
    std::vector<Vector2> p(static_cast<std::size_t>(count) + 1);
    for (int32_t i = 0; i < count; ++i) p[static_cast<std::size_t>(i)] = polygon[i];
    p[static_cast<std::size_t>(count)] = polygon[0];
    float w = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        float x0 = p[i].x, y0 = p[i].y, x1 = p[i + 1].x, y1 = p[i + 1].y;
        w += (x1 - x0) * (y1 + y0);
        float k = x0 * y1 - x1 * y0;
        cx += (x0 + x1) * k;
        cy += k * (y1 + y0);
    }
    float a = GetArea(polygon) * 6.0f;
    Vector2 center(cx / a, cy / a);
    // w is positive for a clockwise ring, whose sums come out negative while the area stays
    // positive. For the clockwise unit square cx is -3 and a is 6, and negating -0.5 gives 0.5.
    if (w > 0.0f) center = -center;
    return center;
}

Vector2 GetRandomPointInTriangle(Vector2 a, Vector2 b, Vector2 c) {
    float r1 = Engine::Random::value();
    float r2 = Engine::Random::value();
    // p is spread over the parallelogram on ab and ac. If it falls in the far half, it is mirrored
    // through the middle of bc. With (0,0), (1,0), (0,1) and draws 0.75 and 0.5, (0.75, 0.5)
    // becomes (0.25, 0.5).
    Vector2 p = a + (b - a) * r1 + (c - a) * r2;
    if (IsPointInTriangle(p, a, b, c)) return p;
    Vector2 m = (c + b) * 0.5f;
    return m + (m - p);
}

int32_t GetClosestVertex(const Path& polygon, Vector2 point, RaycastHit2D& hit) {
    hit = RaycastHit2D{};
    hit.distance = Mathf::Infinity;
    int32_t result = -1;
    for (int32_t i = 0; i < polygon.Count(); ++i) {
        Vector2 v = polygon[i];
        float s = (v - point).sqrMagnitude();
        if (s < hit.distance) {
            // Holds the squared distance until the loop is done; the root is taken once at the
            // end. On a tie the earlier vertex stays.
            hit.distance = s;
            hit.point = v;
            hit.centroid = v;
            result = i;
        }
    }
    if (result == -1) return -1;
    hit.distance = Mathf::Sqrt(hit.distance);
    return result;
}

Path GetConvexHull(Path& points) {
    if (points.Count() == 0) return Path{};
    if (points.Count() == 1) return Path{points[0]};
    // One comparison for every call: by x, then by y.
    static const auto byXThenY = [](const Vector2& a, const Vector2& b) {
        if (a.x != b.x) return a.x < b.x ? -1 : 1;
        if (a.y != b.y) return a.y < b.y ? -1 : 1;
        return 0;
    };
    points.Sort(byXThenY);

    const auto& sorted = points.items();
    std::vector<Vector2> hull;
    auto turnsClockwise = [&hull](Vector2 p) {
        Vector2 c = hull[hull.size() - 2];
        Vector2 d = hull[hull.size() - 1];
        return (p - c).x * (d - c).y > (p - c).y * (d - c).x;
    };
    // Builds the lower chain from left to right, dropping points that would make a clockwise turn.
    // Points in line with their neighbours are not dropped.
    for (Vector2 p : sorted) {
        while (hull.size() >= 2 && turnsClockwise(p)) hull.pop_back();
        hull.push_back(p);
    }
    // The lower chain's k points, ending with the rightmost, are protected from the upper pass,
    // which walks back from the last but one point.
    std::size_t k = hull.size();
    for (std::size_t i = sorted.size() - 1; i-- > 0;) {
        Vector2 p = sorted[i];
        while (hull.size() >= k + 1 && turnsClockwise(p)) hull.pop_back();
        hull.push_back(p);
    }
    // The upper pass ends on the leftmost point, which already opens the hull.
    hull.pop_back();
    return Path(std::move(hull));
}

Path GetCirclePath(Vector2 center, float radius, int32_t count) {
    Path path;
    if (count <= 0) return path;
    // A count of 4 gives 0, 90, 180 and 270 degrees; the first point is not repeated at the end.
    float step = 360.0f / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i) path.Add(center + GetVector(static_cast<float>(i) * step, radius));
    return path;
}

} // namespace Kelmo::ZeRere2D
