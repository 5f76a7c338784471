#pragma once
// TileShape_Circle: a circle, an ellipse (stretch) or a pie slice (degrees)
// of 60 steps of 6 degrees, first point on +x.
#include <cstdint>

#include "game/battle/beast/TileShape.h"

namespace DM {

class TileShape_Circle : public TileShape {
    ENGINE_TYPE(TileShape_Circle, TileShape)
public:
    static constexpr int32_t kSteps = 60;
    static constexpr int32_t kStepDegrees = 6;

    // Serialized.
    float radius = 500.0f;
    int32_t degrees = 360;  // 0 to 360
    // Positive widens the circle along x, negative heightens it along y.
    float stretch = 0.0f;

    TileShape_Circle() = default;

    bool isValid() const override { return !hasMortar || radius > 8.0f; }
    // Points at 0, 6, 12 ... degrees up to `degrees` (always 0 and 6); a slice
    // that stops short of the full circle closes through the centre.
    Path GetLocalPath() const override;
    // A plain full circle without an exterior stretch gets a circle collider of
    // radius + 3; anything else the polygon collider.
    Engine::Ref<Engine::Collider2D> CreateCollider() override;
    void OnDrawGizmos() override;
};

} // namespace DM
