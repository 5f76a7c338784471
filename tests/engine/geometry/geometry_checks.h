#pragma once
// Helpers of the geometry tests: test rings and an independent inside test.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Vector2.h"

namespace GeometryChecks {

using Engine::Vector2;

inline constexpr double kPi = 3.14159265358979323846;

// Even-odd point in polygon (points exactly on the border may go either way).
inline bool EvenOddInside(const std::vector<Vector2>& ring, Vector2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        double xi = ring[i].x, yi = ring[i].y, xj = ring[j].x, yj = ring[j].y;
        if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

inline std::vector<Vector2> Reversed(std::vector<Vector2> ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

inline std::vector<Vector2> Shifted(std::vector<Vector2> ring, Vector2 by) {
    for (Vector2& p : ring) p += by;
    return ring;
}

// A star of `points` tips: 2 x points corners alternating between the two radii.
inline std::vector<Vector2> Star(int points, float outer, float inner) {
    std::vector<Vector2> ring;
    for (int i = 0; i < 2 * points; ++i) {
        double a = i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        ring.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    return ring;
}

// Its area: 2 x points triangles of the two radii with the angle pi / points between them.
inline double StarArea(int points, double outer, double inner) {
    return 2 * points * 0.5 * outer * inner * std::sin(kPi / points);
}

} // namespace GeometryChecks
