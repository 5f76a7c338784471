#pragma once
// One hit of a 2D cast or ray, as the physics module reports it.
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace Engine {

class Collider2D;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    Vector2 centroid;
    float distance = 0.0f;
    float fraction = 0.0f;

    // A hit has a collider.
    explicit operator bool() const noexcept { return collider != nullptr; }
};

} // namespace Engine
