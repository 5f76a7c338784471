#pragma once
// A plane: unit normal and signed distance from the origin (points p with
// Dot(normal, p) + distance = 0).
#include "engine/core/Mathf.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace Engine {

class Plane {
public:
    constexpr Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal_(Vector3::Normalize(inNormal)), distance_(-Vector3::Dot(normal_, inPoint)) {}
    Plane(Vector3 inNormal, float d) : normal_(Vector3::Normalize(inNormal)), distance_(d) {}
    Plane(Vector3 a, Vector3 b, Vector3 c) { Set3Points(a, b, c); }

    Vector3 normal() const { return normal_; }
    void normal(Vector3 v) { normal_ = v; }
    float distance() const { return distance_; }
    void distance(float v) { distance_ = v; }
    Plane flipped() const { return Plane(-normal_, -distance_, Raw{}); }

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
        normal_ = Vector3::Normalize(inNormal);
        distance_ = -Vector3::Dot(normal_, inPoint);
    }
    void Set3Points(Vector3 a, Vector3 b, Vector3 c) {
        normal_ = Vector3::Normalize(Vector3::Cross(b - a, c - a));
        distance_ = -Vector3::Dot(normal_, a);
    }
    void Flip() {
        normal_ = -normal_;
        distance_ = -distance_;
    }

    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal_, point) + distance_; }
    // True on the side the normal points to.
    bool GetSide(Vector3 point) const { return Vector3::Dot(normal_, point) + distance_ > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const {
        float da = GetDistanceToPoint(a);
        float db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    Vector3 ClosestPointOnPlane(Vector3 point) const {
        float d = Vector3::Dot(normal_, point) + distance_;
        return point - normal_ * d;
    }

    // Distance along the ray to the plane in `enter`. A ray parallel to the
    // plane gives false and 0; a plane behind the ray gives false and the
    // (negative) distance.
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction(), normal_);
        float ndot = -Vector3::Dot(ray.origin(), normal_) - distance_;
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }

private:
    struct Raw {};
    Plane(Vector3 n, float d, Raw) : normal_(n), distance_(d) {}

    Vector3 normal_;
    float distance_ = 0.0f;
};

} // namespace Engine
