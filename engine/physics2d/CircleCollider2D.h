#pragma once
// CircleCollider2D: a circle of `radius` around `offset`. Under a non-uniform
// scale it stays a circle, of the radius times the larger absolute scale.
#include "engine/physics2d/Collider2D.h"

namespace Engine {

class CircleCollider2D : public Collider2D {
    ENGINE_TYPE(CircleCollider2D, Collider2D)
public:
    CircleCollider2D() = default;

    float radius() const noexcept { return radius_; }
    // ArgumentException for a negative or non-finite radius.
    void radius(float value);

protected:
    void BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace Engine
