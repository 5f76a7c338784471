#pragma once
// TileShape_Line: an upright capsule of 60 points: a half circle around
// (0, length) from 0 to 180 degrees, then one around the origin from 186 to 354.
#include "game/battle/beast/TileShape.h"

namespace DM {

class TileShape_Line : public TileShape {
    ENGINE_TYPE(TileShape_Line, TileShape)
public:
    // Serialized.
    float radius = 100.0f;
    float length = 500.0f;

    TileShape_Line() = default;

    bool isValid() const override { return !hasMortar || radius > 8.0f; }
    Path GetLocalPath() const override;
    void OnDrawGizmos() override;
};

} // namespace DM
