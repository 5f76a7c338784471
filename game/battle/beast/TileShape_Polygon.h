#pragma once
// TileShape_Polygon: a regular polygon of `sides` corners on a circle of
// `radius`, the first corner on +x.
#include <cstdint>

#include "game/battle/beast/TileShape.h"

namespace DM {

class TileShape_Polygon : public TileShape {
    ENGINE_TYPE(TileShape_Polygon, TileShape)
public:
    // Serialized.
    int32_t sides = 6;  // 3 to 12
    float radius = 50.0f;

    TileShape_Polygon() = default;

    bool isValid() const override { return !hasMortar || radius > 8.0f; }
    // Empty for 0 sides or fewer.
    Path GetLocalPath() const override;
    void OnDrawGizmos() override;
};

} // namespace DM
