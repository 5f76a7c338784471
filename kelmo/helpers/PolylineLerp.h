#pragma once
// The point a fraction t of the way along a polyline, by length: shared by the
// 2D and 3D path helpers.
#include <cstddef>
#include <vector>

#include "engine/core/List.h"
#include "engine/text/OverflowException.h"

namespace Kelmo::Detail {

template <class V>
V LerpPolyline(const Engine::List<V>& path, float t) {
    if (t == 0.0f) return path[0];
    int32_t count = path.Count();
    if (count == 0) throw Engine::OverflowException("A path without points has no segments to walk.");
    std::vector<float> lengths(static_cast<std::size_t>(count - 1));
    float total = 0.0f;
    for (int32_t i = 0; i < count - 1; ++i) {
        lengths[static_cast<std::size_t>(i)] = (path[i + 1] - path[i]).magnitude();
        total += lengths[static_cast<std::size_t>(i)];
    }
    float d = total * t;
    for (int32_t i = 0; i < count - 1; ++i) {
        float l = lengths[static_cast<std::size_t>(i)];
        if (d < l) return V::Lerp(path[i], path[i + 1], d / l);
        d -= l;
    }
    return path[count - 1];
}

} // namespace Kelmo::Detail
