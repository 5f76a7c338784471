#pragma once
// Ear-clipping triangulation of one outline ring (a closed path of points, the
// closing edge implied; y up).
//
// Either winding is accepted; every emitted triangle is counter-clockwise
// (positive area). Repeated points (consecutive ones, and a last point equal to
// the first) are skipped; collinear points are kept as triangle corners. A
// simple polygon of n distinct vertices gives n - 2 triangles. A ring that is
// not simple (self-crossing) still ends: it gives the triangles it can, never
// a negative one.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {

class EarClipping {
public:
    // Index triples into `ring`, each counter-clockwise. Empty when the ring has
    // fewer than three distinct points or no area.
    static std::vector<int32_t> Triangulate(std::span<const Vector2> ring);

    // The signed area (counter-clockwise positive), in double.
    static double SignedArea(std::span<const Vector2> ring);

    // (b - a) x (c - a) in double: positive when a, b, c turn counter-clockwise.
    static double Cross(Vector2 a, Vector2 b, Vector2 c) {
        double abx = static_cast<double>(b.x) - a.x;
        double aby = static_cast<double>(b.y) - a.y;
        double acx = static_cast<double>(c.x) - a.x;
        double acy = static_cast<double>(c.y) - a.y;
        return abx * acy - aby * acx;
    }
};

} // namespace Engine
