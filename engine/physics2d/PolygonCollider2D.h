#pragma once
// PolygonCollider2D: one or more closed paths (object space, shifted by
// `offset`), each a solid outline of any shape, either winding. Each path is
// split into convex pieces of at most 8 corners (ConvexDecomposition); the
// collider answers as one. Paths do not cut holes into each other.
#include <cstdint>
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace Engine {

class PolygonCollider2D : public Collider2D {
    ENGINE_TYPE(PolygonCollider2D, Collider2D)
public:
    PolygonCollider2D() = default;

    // A new collider has no path.
    int32_t pathCount() const noexcept { return static_cast<int32_t>(paths_.size()); }
    // Adds empty paths or drops the last ones. ArgumentOutOfRangeException when negative.
    void pathCount(int32_t value);
    // A copy of path `index`. ArgumentOutOfRangeException outside [0, pathCount).
    std::vector<Vector2> GetPath(int32_t index) const;
    // Replaces path `index`; an index at or past pathCount adds paths up to it.
    // ArgumentOutOfRangeException for a negative index, ArgumentException for a
    // non-finite point.
    void SetPath(int32_t index, const std::vector<Vector2>& points);
    // Path 0 (empty when there is none); setting makes it the only path.
    std::vector<Vector2> points() const;
    void points(const std::vector<Vector2>& value);
    int32_t GetTotalPointCount() const noexcept;

protected:
    void BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const override;

private:
    std::vector<std::vector<Vector2>> paths_;
};

} // namespace Engine
