/*
 * Validates and stores a chain of points and turns each neighbouring pair into one edge shape,
 * shifted by the offset first and scaled second.
 */
#include "engine/physics2d/EdgeCollider2D.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/physics2d/ColliderShape.h"

namespace Engine {

ENGINE_DEFINE_TYPE(EdgeCollider2D, "Engine") {
    type.Field("points", &EdgeCollider2D::points_, FieldAccess::Private);
}

void EdgeCollider2D::points(const std::vector<Vector2>& value) {
    if (value.size() < 2) throw ArgumentException("EdgeCollider2D.points needs at least two points.");
    // All points are checked before the assignment, so a rejected list leaves the old chain in
    // place.
    for (const Vector2& p : value) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw ArgumentException("EdgeCollider2D.points must be finite.");
    }
    points_ = value;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const {
    // Three points give two edges. Comparing i + 1 with the size, instead of subtracting from it,
    // keeps an empty list from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        builder.AddEdge(Vector2::Scale(points_[i] + offset(), scale), Vector2::Scale(points_[i + 1] + offset(), scale));
    }
}

} // namespace Engine
