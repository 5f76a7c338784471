#pragma once
// DirData: the neighbour a grid map found in one direction from a button:
// its index (-1 for none), its distance along the direction and its offset
// across it. A fresh or cleared entry has no neighbour and the largest
// distances, so any candidate is closer.
#include <cstdint>
#include <limits>

namespace DM {

class DirData {
public:
    int32_t index = -1;
    float along = std::numeric_limits<float>::max();
    float across = std::numeric_limits<float>::max();

    void Clear();
    // A smaller offset across wins; at an approximately equal offset, the
    // shorter distance along. A full tie keeps the stored neighbour.
    bool IsCloser(float along, float across) const;
};

} // namespace DM
