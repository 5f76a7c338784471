#pragma once
// BoxCollider2D: an axis-aligned rectangle (in the object's space) of `size`,
// centred on `offset`. A box with no area has no shape and answers nothing.
#include "engine/physics2d/Collider2D.h"

namespace Engine {

class BoxCollider2D : public Collider2D {
    ENGINE_TYPE(BoxCollider2D, Collider2D)
public:
    BoxCollider2D() = default;

    Vector2 size() const noexcept { return size_; }
    // ArgumentException for a negative or non-finite component.
    void size(Vector2 value);

protected:
    void BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const override;

private:
    Vector2 size_{1.0f, 1.0f};
};

} // namespace Engine
