/*
 * Answers circle casts and overlap queries against the colliders registered in ColliderWorld. A
 * query collects candidate proxies from the broad phase, filters them, runs the exact test
 * relative to a query origin, and sorts what it found. A fresh stamp per query marks colliders
 * that already hold a result, so one with several shapes is reported once. Those marks live on the
 * colliders themselves, so two queries must not run at the same time. Poses are the ones last
 * read: moved transforms count only after SyncTransforms or a rebuild.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ColliderWorld.h"

namespace Engine {

namespace {

SimulationMode2D mode = SimulationMode2D::FixedUpdate;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void CheckPoint(Vector2 v, const char* what) {
    if (!Finite(v)) throw ArgumentException(std::string("Physics2D: the ") + what + " must be finite.");
}

void CheckRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f)
        throw ArgumentException("Physics2D: the radius must be finite and not negative.");
}

bool InMask(int32_t layerMask, const Collider2D& c) {
    uint32_t layer = static_cast<uint32_t>(c.gameObject()->layer());
    // Shifting an unsigned copy keeps negative masks well defined: -1 has all 32 bits set, so
    // layers 0 to 31 all pass.
    return ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

b2AABB Around(Vector2 centre, float extent) {
    b2AABB box;
    box.lowerBound.Set(centre.x - extent, centre.y - extent);
    box.upperBound.Set(centre.x + extent, centre.y + extent);
    return box;
}

struct CastFound {
    Collider2D* collider;
    ColliderWorld::CastHit hit;
};

bool CastBefore(const CastFound& a, const CastFound& b) {
    // Equal fractions fall back to creation order, so the result does not depend on the order in
    // which the tree returned the proxies. Starts inside a shape carry fraction 0 and come first.
    if (a.hit.lambda != b.hit.lambda) return a.hit.lambda < b.hit.lambda;
    return ColliderWorld::CreationOrder(*a.collider) < ColliderWorld::CreationOrder(*b.collider);
}

bool CreatedBefore(const Collider2D* a, const Collider2D* b) {
    return ColliderWorld::CreationOrder(*a) < ColliderWorld::CreationOrder(*b);
}

// Where the segment from `origin` along `translation` enters `box` grown by
// `margin`, as a fraction of the translation; negative when it misses.
float EntryFraction(const b2AABB& box, Vector2 origin, b2Vec2 translation, float margin) {
    // Each axis narrows the interval from enter to leave during which the segment is within the
    // box; an empty interval is a miss. With no margin, a box from x 4 to 6 and a translation of
    // 10 along x from 0 give 0.4 and 0.6, so 0.4 is returned. A start inside the box returns 0.
    float enter = 0.0f, leave = 1.0f;
    const float start[2] = {0.0f, 0.0f};
    const float lo[2] = {box.lowerBound.x - origin.x - margin, box.lowerBound.y - origin.y - margin};
    const float hi[2] = {box.upperBound.x - origin.x + margin, box.upperBound.y - origin.y + margin};
    const float d[2] = {translation.x, translation.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Without motion on this axis there is nothing to divide by: the start must already lie
        // between the two sides.
        if (d[axis] == 0.0f) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return -1.0f;
            continue;
        }
        float t1 = (lo[axis] - start[axis]) / d[axis];
        float t2 = (hi[axis] - start[axis]) / d[axis];
        // Negative motion reaches the upper side first, so the two crossings are swapped into
        // order.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return -1.0f;
    }
    return enter;
}

// Every collider under `layerMask` that the cast hits, sorted; with
// `firstOnly`, at least the first one (candidates entered past it are skipped).
std::vector<RaycastHit2D> Cast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                               bool firstOnly) {
    CheckPoint(origin, "origin");
    CheckPoint(direction, "direction");
    CheckRadius(radius);
    if (std::isnan(distance)) throw ArgumentException("Physics2D: the distance must not be NaN.");

    Vector2 dir = direction.normalized();
    ColliderWorld& world = ColliderWorld::Get();
    // These cases yield an empty result, not an exception: a distance of zero or less, a direction
    // that normalizes to zero, or a world that no shape has entered yet.
    if (!(distance > 0.0f) || (dir.x == 0.0f && dir.y == 0.0f) || !world.hasReach()) return {};

    // An endless cast ends past everything that ever entered queries.
    float travel = distance;
    const b2AABB& reach = world.reach();
    // The point of a box farthest from any origin is one of its corners, so checking the four is
    // enough.
    float farthest = 0.0f;
    for (b2Vec2 corner : {reach.lowerBound, reach.upperBound, b2Vec2(reach.lowerBound.x, reach.upperBound.y),
                          b2Vec2(reach.upperBound.x, reach.lowerBound.y)}) {
        farthest = std::max(farthest, Vector2::Distance(origin, Vector2(corner.x, corner.y)));
    }
    // With the farthest corner 50 away and a radius of 2, the cast travels at most 53. That passes
    // every shape and keeps the translation finite when the caller asks for an infinite distance.
    farthest += radius + 1.0f;
    if (!std::isfinite(travel) || travel > farthest) travel = farthest;

    const b2Vec2 translation(dir.x * travel, dir.y * travel);
    // CastCircle accepts a start within kTouch of the surface, so the search bounds are widened by
    // the same amount; otherwise such a touch could be lost before the exact test.
    const float margin = radius + ColliderWorld::kTouch;
    b2AABB box;
    box.lowerBound.Set(origin.x + std::min(0.0f, translation.x) - margin, origin.y + std::min(0.0f, translation.y) - margin);
    box.upperBound.Set(origin.x + std::max(0.0f, translation.x) + margin, origin.y + std::max(0.0f, translation.y) + margin);

    std::vector<int32_t> proxies;
    world.Query(box, proxies);
    // Only shapes whose bounds the swept circle enters, nearest entry first.
    std::vector<std::pair<float, int32_t>> candidates;
    candidates.reserve(proxies.size());
    for (int32_t proxy : proxies) {
        const ColliderShape& s = world.ShapeOf(proxy);
        if (!InMask(layerMask, *s.owner)) continue;
        // The tree's fat bounds contain the shape, so the entry fraction is a lower bound on the
        // fraction of its actual hit. The early exit below rests on this.
        float entry = EntryFraction(world.tree().GetFatAABB(proxy), origin, translation, margin);
        if (entry >= 0.0f) candidates.emplace_back(entry, proxy);
    }
    // Only the early exit needs this order. A full cast tests every candidate and is sorted at the
    // end.
    if (firstOnly) std::sort(candidates.begin(), candidates.end());

    const int64_t stamp = world.NextQueryStamp();
    std::vector<CastFound> found;
    // Hit fractions do not exceed 1, so 2 stands for no hit yet and lets no candidate end the
    // loop.
    float nearest = 2.0f;
    for (const auto& [entry, proxy] : candidates) {
        // Ties in distance go by creation order, so a shape entered at the best
        // distance still counts.
        if (firstOnly && entry > nearest) break;
        const ColliderShape& s = world.ShapeOf(proxy);
        Collider2D& c = *s.owner;
        ColliderWorld::CastHit hit;
        if (!ColliderWorld::CastCircle(s, ColliderWorld::Place(s, origin), translation, radius, hit)) continue;
        int32_t slot = ColliderWorld::SlotIn(c, stamp);
        // With the nearest hit at 0.3, a later candidate entered at 0.31 ends a firstOnly cast,
        // because the candidates after it enter no earlier.
        nearest = std::min(nearest, hit.lambda);
        if (slot < 0) {
            ColliderWorld::SetSlot(c, stamp, static_cast<int32_t>(found.size()));
            found.push_back({&c, hit});
            continue;
        }
        // One result per collider: its nearest shape (a start inside wins).
        ColliderWorld::CastHit& best = found[static_cast<std::size_t>(slot)].hit;
        // Shapes of one collider may be tested in any order in a full cast, so a start inside is
        // kept once found and otherwise replaces a hit recorded earlier.
        if (best.inside) continue;
        if (hit.inside || hit.lambda < best.lambda) best = hit;
    }
    std::sort(found.begin(), found.end(), CastBefore);

    std::vector<RaycastHit2D> hits;
    hits.reserve(found.size());
    for (const CastFound& f : found) {
        RaycastHit2D h;
        h.collider = Ref<Collider2D>(f.collider);
        h.normal = Vector2(f.hit.normal.x, f.hit.normal.y);
        if (f.hit.inside) {
            h.distance = 0.0f;
            h.centroid = origin;
            // The point from CastCircle is relative to the cast's origin and is moved back to
            // world coordinates here.
            h.point = Vector2(origin.x + f.hit.point.x, origin.y + f.hit.point.y);
        } else {
            // The fraction belongs to the possibly shortened travel, so it is multiplied by
            // travel, not by the caller's distance.
            h.distance = f.hit.lambda * travel;
            h.centroid = origin + dir * h.distance;
            h.point = h.centroid - h.normal * radius;
        }
        // Here the caller's distance is the base: a hit 5 units away gives 0.05 for a distance of
        // 100, and 0 for an infinite one.
        h.fraction = h.distance / distance;
        hits.push_back(std::move(h));
    }
    return hits;
}

// Every collider under `layerMask` that the circle overlaps, in creation order.
std::vector<Collider2D*> CircleOverlaps(Vector2 centre, float radius, int32_t layerMask) {
    CheckPoint(centre, "point");
    CheckRadius(radius);
    ColliderWorld& world = ColliderWorld::Get();
    std::vector<int32_t> proxies;
    world.Query(Around(centre, radius + ColliderWorld::kTouch), proxies);
    const int64_t stamp = world.NextQueryStamp();
    std::vector<Collider2D*> found;
    for (int32_t proxy : proxies) {
        const ColliderShape& s = world.ShapeOf(proxy);
        Collider2D& c = *s.owner;
        // A slot is set only after a shape passes the distance test, so a miss by one shape leaves
        // the collider's other shapes free to match.
        if (ColliderWorld::SlotIn(c, stamp) >= 0 || !InMask(layerMask, c)) continue;
        float d = ColliderWorld::CoreDistanceToPoint(s, ColliderWorld::Place(s, centre), b2Vec2(0.0f, 0.0f), nullptr);
        // Distances run between cores, so both radii are added back: a circle shape of radius 1
        // and a query of radius 2 overlap up to a centre distance of 3, plus kTouch.
        if (d > s.radius + radius + ColliderWorld::kTouch) continue;
        ColliderWorld::SetSlot(c, stamp, static_cast<int32_t>(found.size()));
        found.push_back(&c);
    }
    std::sort(found.begin(), found.end(), CreatedBefore);
    return found;
}

std::vector<Ref<Collider2D>> ToRefs(const std::vector<Collider2D*>& colliders) {
    std::vector<Ref<Collider2D>> out;
    out.reserve(colliders.size());
    for (Collider2D* c : colliders) out.emplace_back(c);
    return out;
}

// Writes no more than the span holds and leaves the remaining entries untouched. The return value
// counts entries written, not matches: five colliders and room for three return 3.
int32_t Fill(const std::vector<Collider2D*>& colliders, std::span<Ref<Collider2D>> results) {
    std::size_t n = std::min(colliders.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = Ref<Collider2D>(colliders[i]);
    return static_cast<int32_t>(n);
}

} // namespace

SimulationMode2D Physics2D::simulationMode() noexcept { return mode; }
void Physics2D::simulationMode(SimulationMode2D value) noexcept { mode = value; }
bool Physics2D::autoSimulation() noexcept { return mode != SimulationMode2D::Script; }
// Switching on selects FixedUpdate whichever mode was set before, while the getter reports true
// for any mode but Script.
void Physics2D::autoSimulation(bool value) noexcept {
    mode = value ? SimulationMode2D::FixedUpdate : SimulationMode2D::Script;
}

void Physics2D::SyncTransforms() { ColliderWorld::Get().SyncTransforms(); }

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask) {
    // The early exit may leave farther hits out of the list, but its front is still the nearest
    // hit, with ties settled by creation order.
    std::vector<RaycastHit2D> hits = Cast(origin, radius, direction, distance, layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                                   int32_t layerMask) {
    return Cast(origin, radius, direction, distance, layerMask, false);
}

int32_t Physics2D::CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                      float distance, int32_t layerMask) {
    std::vector<RaycastHit2D> hits = Cast(origin, radius, direction, distance, layerMask, false);
    // The list is complete and sorted before it is cut, so a short span receives the nearest hits.
    std::size_t n = std::min(hits.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = std::move(hits[i]);
    return static_cast<int32_t>(n);
}

int32_t Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& contactFilter,
                                   std::span<Ref<Collider2D>> results) {
    if (!collider) throw ArgumentException("Physics2D.OverlapCollider: the collider is null.");
    // Out of queries the collider has no shapes to test, which counts as no overlap and not as an
    // error.
    if (!ColliderWorld::InQueries(*collider)) return 0;
    ColliderWorld& world = ColliderWorld::Get();
    // Taking the collider's own position as origin keeps the coordinates of both shapes small in
    // the distance test.
    const Vector2 origin = collider->position_;
    // One stamp covers all shapes of the collider, so a neighbour touching two of them is still
    // found once.
    const int64_t stamp = world.NextQueryStamp();
    std::vector<Collider2D*> found;
    std::vector<int32_t> proxies;
    for (const ColliderShape& a : collider->shapes_) {
        b2AABB box = ColliderWorld::Bounds(a);
        // Shapes up to kTouch apart count as overlapping although their bounds may not meet, so
        // the box grows by that much.
        box.lowerBound -= b2Vec2(ColliderWorld::kTouch, ColliderWorld::kTouch);
        box.upperBound += b2Vec2(ColliderWorld::kTouch, ColliderWorld::kTouch);
        proxies.clear();
        world.Query(box, proxies);
        const b2Transform xa = ColliderWorld::Place(a, origin);
        for (int32_t proxy : proxies) {
            const ColliderShape& b = world.ShapeOf(proxy);
            Collider2D& c = *b.owner;
            // The tree also holds the collider's own shapes, which would otherwise be reported as
            // overlapping themselves.
            if (&c == collider || ColliderWorld::SlotIn(c, stamp) >= 0) continue;
            if (contactFilter.IsFilteringTrigger(&c) || contactFilter.IsFilteringLayerMask(c.gameObject())) continue;
            float d = ColliderWorld::CoreDistance(a, xa, b, ColliderWorld::Place(b, origin));
            if (d > a.radius + b.radius + ColliderWorld::kTouch) continue;
            ColliderWorld::SetSlot(c, stamp, static_cast<int32_t>(found.size()));
            found.push_back(&c);
        }
    }
    std::sort(found.begin(), found.end(), CreatedBefore);
    return Fill(found, results);
}

int32_t Physics2D::OverlapCollider(const Ref<Collider2D>& collider, const ContactFilter2D& contactFilter,
                                   std::span<Ref<Collider2D>> results) {
    return OverlapCollider(collider.get(), contactFilter, results);
}

Ref<Collider2D> Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
    std::vector<Collider2D*> found = CircleOverlaps(point, radius, layerMask);
    // The list is in creation order, so this is the oldest matching collider, not the one nearest
    // to the point.
    return found.empty() ? Ref<Collider2D>() : Ref<Collider2D>(found.front());
}

std::vector<Ref<Collider2D>> Physics2D::OverlapCircleAll(Vector2 point, float radius, int32_t layerMask) {
    return ToRefs(CircleOverlaps(point, radius, layerMask));
}

int32_t Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                                         int32_t layerMask) {
    return Fill(CircleOverlaps(point, radius, layerMask), results);
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
    // A radius of 0 reduces the circle to a point; one within kTouch outside a border still
    // counts.
    return ToRefs(CircleOverlaps(point, 0.0f, layerMask));
}

} // namespace Engine
