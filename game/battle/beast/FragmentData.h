#pragma once
// FragmentData: the triangles of one piece of a shattering tile and their
// bounds, widened as triangles are added.
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/Triangle.h"

namespace DM {

class FragmentData {
public:
    FragmentData() = default;

    std::vector<Triangle> triangles;
    float minX = Engine::Mathf::Infinity;
    float maxX = Engine::Mathf::NegativeInfinity;
    float minY = Engine::Mathf::Infinity;
    float maxY = Engine::Mathf::NegativeInfinity;
    float minZ = Engine::Mathf::Infinity;
    float maxZ = Engine::Mathf::NegativeInfinity;

    // The middle of the bounds.
    Engine::Vector3 center() const;
    // Appends and widens the bounds by the three corners.
    void AddTriangle(const Triangle& triangle);
};

} // namespace DM
