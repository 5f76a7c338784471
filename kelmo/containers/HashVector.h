#pragma once
// A 2D point that hashes and compares by its coordinates rounded to thousandths
// of its scale, so that points differing only by rounding noise fall into one
// entry of a hash set. Equality follows the hash: points whose hashes collide
// compare equal, and a scale of 0 makes every point equal.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/String.h"
#include "engine/core/Vector2.h"

namespace Kelmo {

struct HashVector {
    Engine::Vector2 vector;
    float scale = 0.0f;

    HashVector() = default;
    explicit HashVector(float scale_) : vector(0.0f, 0.0f), scale(scale_) {}
    HashVector(Engine::Vector2 vector_, float scale_) : vector(vector_), scale(scale_) {}

    int32_t GetHashCode() const { return GetHashCode(vector, scale); }
    // The hash of any vector at any scale: the coordinates in thousandths of the
    // scale, rounded half to even, combined as a pair of ints (wrapping arithmetic).
    static int32_t GetHashCode(Engine::Vector2 vector, float scale);

    bool Equals(const HashVector& other) const { return GetHashCode() == other.GetHashCode(); }
    // A plain vector is compared at this value's scale.
    bool Equals(Engine::Vector2 other) const { return GetHashCode(other, scale) == GetHashCode(); }

    friend bool operator==(const HashVector& a, const HashVector& b) { return a.GetHashCode() == b.GetHashCode(); }

    // The rounded (unscaled) coordinates and the hash.
    Engine::String ToString() const;
};

} // namespace Kelmo

template <>
struct std::hash<Kelmo::HashVector> {
    std::size_t operator()(const Kelmo::HashVector& v) const noexcept {
        return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};
