#pragma once
// Engine internals of engine/physics2d: the colliders in queries, their
// broad phase (a b2DynamicTree of shape bounds in world coordinates) and the
// narrow-phase tests. Narrow-phase work is done relative to a query origin,
// so that arena coordinates in the thousands keep float precision.
#include <cstdint>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>

#include "engine/core/Vector2.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ColliderShape.h"

namespace Engine {

class Collider2D;

class ColliderWorld {
public:
    // Distances below this count as touching (world units).
    static constexpr float kTouch = 1e-4f;

    static ColliderWorld& Get();

    // Enters `c` at its transform's current pose / takes it out.
    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    // Rebuilds the shapes of `c` (in queries) at its current pose.
    void Rebuild(Collider2D& c);
    void SyncTransforms();

    const std::vector<Collider2D*>& colliders() const noexcept { return colliders_; }
    const b2DynamicTree& tree() const noexcept { return tree_; }
    // The proxies whose bounds overlap `box`.
    void Query(const b2AABB& box, std::vector<int32_t>& proxies) const;
    const ColliderShape& ShapeOf(int32_t proxy) const {
        return *static_cast<const ColliderShape*>(tree_.GetUserData(proxy));
    }
    // Bounds of everything that ever entered queries (never shrinks).
    bool hasReach() const noexcept { return hasReach_; }
    const b2AABB& reach() const noexcept { return reach_; }
    // A new stamp for the per-collider "seen in this query" marks.
    int64_t NextQueryStamp() noexcept { return ++stamp_; }
    // The result slot `c` holds in the query of `stamp`, -1 when none yet.
    static int32_t SlotIn(const Collider2D& c, int64_t stamp) noexcept {
        return c.queryStamp_ == stamp ? c.queryResult_ : -1;
    }
    static void SetSlot(const Collider2D& c, int64_t stamp, int32_t slot) noexcept {
        c.queryStamp_ = stamp;
        c.queryResult_ = slot;
    }
    static int64_t CreationOrder(const Collider2D& c) noexcept { return c.creationOrder_; }
    static bool InQueries(const Collider2D& c) noexcept { return c.worldIndex_ >= 0; }
    // Exact bounds of a shape at its collider's pose.
    static b2AABB Bounds(const ColliderShape& s);

    // --- narrow phase, relative to `origin`
    // The shape's transform with its collider's position taken relative to `origin`.
    static b2Transform Place(const ColliderShape& s, Vector2 origin);
    // Distance between the shape's core and the point `p` (relative), and the
    // nearest core point.
    static float CoreDistanceToPoint(const ColliderShape& s, const b2Transform& xf, b2Vec2 p, b2Vec2* nearest);
    // Distance between two shapes' cores.
    static float CoreDistance(const ColliderShape& a, const b2Transform& xa, const ColliderShape& b,
                              const b2Transform& xb);

    struct CastHit {
        bool inside = false;
        float lambda = 0.0f;  // fraction of `translation`
        b2Vec2 normal;        // unit, from the surface toward the circle
        b2Vec2 point;         // relative to the origin
    };
    // A circle of `radius` whose centre moves from the origin by `translation`.
    static bool CastCircle(const ColliderShape& s, const b2Transform& xf, b2Vec2 translation, float radius,
                           CastHit& hit);

private:
    ColliderWorld() = default;
    void CreateProxies(Collider2D& c);
    void DestroyProxies(Collider2D& c);
    void Grow(const b2AABB& box);
    // Reads the pose; true when the lossy scale differs from the shapes'.
    static bool ReadPose(Collider2D& c);
    static void BuildShapes(Collider2D& c);

    b2DynamicTree tree_;
    std::vector<Collider2D*> colliders_;
    b2AABB reach_{};
    bool hasReach_ = false;
    int64_t stamp_ = 0;
};

} // namespace Engine
