/*
 * A box collider that turns its size, offset and scale into one convex four-corner shape, and
 * reports a shape change whenever a new size is set.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/physics2d/ColliderShape.h"

namespace Engine {

ENGINE_DEFINE_TYPE(BoxCollider2D, "Engine") {
    type.Field("size", &BoxCollider2D::size_, FieldAccess::Private);
}

void BoxCollider2D::size(Vector2 value) {
    // NaN needs the isfinite test because it would pass both comparisons with zero. Zero itself is
    // accepted.
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || value.x < 0.0f || value.y < 0.0f)
        throw ArgumentException("BoxCollider2D.size must be finite and not negative.");
    size_ = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const {
    Vector2 c = Vector2::Scale(offset(), scale);
    // The absolute value keeps the half extents from going negative under a mirrored scale, so the
    // corners stay counter-clockwise: size 2 at scale -3 gives 3.
    float hx = 0.5f * size_.x * std::fabs(scale.x);
    float hy = 0.5f * size_.y * std::fabs(scale.y);
    const Vector2 corners[4] = {{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}};
    builder.AddConvex(corners);
}

} // namespace Engine
