#pragma once
// The grid neighbours of one toggle of a Grid ToggleButtonGroup: for each of
// the four directions the best neighbour found, by alignment first (offset
// across the direction) and nearness second (distance along it).
#include <cstdint>
#include <limits>

namespace Kelmo {

class DirData {
public:
    DirData() { Clear(); }

    // Position of the neighbour in the group's sortedToggles; -1 for none.
    int32_t index = -1;
    float distance = std::numeric_limits<float>::max();
    float offset = std::numeric_limits<float>::max();

    void Clear() {
        index = -1;
        distance = std::numeric_limits<float>::max();
        offset = std::numeric_limits<float>::max();
    }
    // Better aligned, or as well aligned (approximately) and nearer.
    bool IsCloser(float candidateDistance, float candidateOffset) const;
};

class NavigationMap {
public:
    NavigationMap() = default;
    explicit NavigationMap(int32_t toggleIndex) : index(toggleIndex) {}

    int32_t index = 0;
    DirData left;
    DirData right;
    DirData up;
    DirData down;
};

} // namespace Kelmo
