/*
 * Pairs an origin with a direction and finds points along the line. Constructors and direction
 * setters both normalise, so GetPoint measures in the units of the origin: from (0, 0, 0) along
 * (0, 0, 5), distance 2 gives (0, 0, 2).
 */
#pragma once
// Rays in 3D and 2D: an origin and a unit direction (normalised on set).
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Ray {
public:
    // Normalises nothing: the direction keeps Vector3's default value until it is set.
    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const { return origin_; }
    void origin(Vector3 v) { origin_ = v; }
    Vector3 direction() const { return direction_; }
    void direction(Vector3 v) { direction_ = v.normalized(); }

    // A negative distance gives a point behind the origin.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_;
};

class Ray2D {
public:
    constexpr Ray2D() = default;
    Ray2D(Vector2 origin, Vector2 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector2 origin() const { return origin_; }
    void origin(Vector2 v) { origin_ = v; }
    Vector2 direction() const { return direction_; }
    void direction(Vector2 v) { direction_ = v.normalized(); }

    Vector2 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector2 origin_;
    Vector2 direction_;
};

} // namespace Engine
