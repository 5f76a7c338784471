#pragma once
// EdgeCollider2D: an open chain of segments through `points` (object space,
// shifted by `offset`). It has no inside: a point or a circle overlaps it only
// by touching a segment.
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace Engine {

class EdgeCollider2D : public Collider2D {
    ENGINE_TYPE(EdgeCollider2D, Collider2D)
public:
    EdgeCollider2D() = default;

    const std::vector<Vector2>& points() const noexcept { return points_; }
    // ArgumentException for fewer than two points or a non-finite one.
    void points(const std::vector<Vector2>& value);
    int32_t pointCount() const noexcept { return static_cast<int32_t>(points_.size()); }
    int32_t edgeCount() const noexcept { return points_.empty() ? 0 : static_cast<int32_t>(points_.size()) - 1; }

protected:
    void BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

} // namespace Engine
