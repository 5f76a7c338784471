/*
 * Stores a box as centre and half size and works out its corners on demand. Setters that speak of
 * corners go through SetMinMax, which converts back to the stored form, and so does growing the
 * box to take in a point or another box. The queries compare corners axis by axis.
 */
#pragma once
// An axis-aligned box given by its centre and extents (half the size).
// Contains and Intersects include the faces.
#include "engine/core/Vector3.h"

namespace Engine {

class Bounds {
public:
    constexpr Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5f) {}

    Vector3 center() const { return center_; }
    void center(Vector3 v) { center_ = v; }
    Vector3 size() const { return extents_ * 2.0f; }
    void size(Vector3 v) { extents_ = v * 0.5f; }
    Vector3 extents() const { return extents_; }
    void extents(Vector3 v) { extents_ = v; }
    Vector3 min() const { return center_ - extents_; }
    // Moves the lower corner and keeps the upper one, so centre and size both change: on an axis
    // from 0 to 4, a new minimum of 2 gives centre 3 and extent 1.
    void min(Vector3 v) { SetMinMax(v, max()); }
    Vector3 max() const { return center_ + extents_; }
    void max(Vector3 v) { SetMinMax(min(), v); }

    void SetMinMax(Vector3 min, Vector3 max) {
        extents_ = (max - min) * 0.5f;
        // Needs the extents computed just before: corners 2 and 6 give extent 2, then centre 4.
        center_ = min + extents_;
    }
    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& bounds) {
        // Two opposite corners are enough, because each call takes the minimum and maximum per
        // axis.
        Encapsulate(bounds.center_ - bounds.extents_);
        Encapsulate(bounds.center_ + bounds.extents_);
    }
    void Expand(float amount) {
        // The amount is added to the full size, half of it on either side: Expand(2) turns an
        // extent of 1 into 2, so the size goes from 2 to 4.
        amount *= 0.5f;
        extents_ += Vector3(amount, amount, amount);
    }
    void Expand(Vector3 amount) { extents_ += amount * 0.5f; }

    bool Contains(Vector3 point) const {
        Vector3 lo = min();
        Vector3 hi = max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
               point.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        // A gap on a single axis is enough to keep two boxes apart.
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
    }
    // The point of the box nearest `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, min()), max()); }
    float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

    bool Equals(const Bounds& o) const { return center_.Equals(o.center_) && extents_.Equals(o.extents_); }
    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center_ == b.center_ && a.extents_ == b.extents_;
    }

private:
    Vector3 center_;
    Vector3 extents_;
};

} // namespace Engine
