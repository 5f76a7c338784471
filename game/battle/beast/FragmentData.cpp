/*
 * Grows an axis-aligned box with each triangle and takes the centre from that box, not from an
 * average of the corners.
 */
#include "game/battle/beast/FragmentData.h"

#include <algorithm>

namespace DM {

// Needs at least one triangle: the starting bounds are opposite infinities, whose sum is not a
// number.
Engine::Vector3 FragmentData::center() const {
    return Engine::Vector3((minX + maxX) / 2.0f, (minY + maxY) / 2.0f, (minZ + maxZ) / 2.0f);
}

void FragmentData::AddTriangle(const Triangle& triangle) {
    triangles.push_back(triangle);
    for (const Engine::Vector3& p : {triangle.a, triangle.b, triangle.c}) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
}

} // namespace DM
