/*
 * Registers the circle's radius, validates changes to it, and turns radius, offset and scale into
 * a single circle shape.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/physics2d/ColliderShape.h"

namespace Engine {

ENGINE_DEFINE_TYPE(CircleCollider2D, "Engine") {
    type.Field("radius", &CircleCollider2D::radius_, FieldAccess::Private);
}

void CircleCollider2D::radius(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentException("CircleCollider2D.radius must be finite and not negative.");
    radius_ = value;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const {
    float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
    // Scale (2, -3) turns a radius of 0.5 into 1.5: the sign drops out and the larger axis wins.
    builder.AddCircle(Vector2::Scale(offset(), scale), radius_ * (sx > sy ? sx : sy));
}

} // namespace Engine
