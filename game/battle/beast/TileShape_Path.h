#pragma once
// TileShape_Path: free corners, each with a bend (z, degrees) for the edge
// that leaves it. A straight edge (bend exactly 0) contributes its corner; a
// bent one a cubic curve of 20 points that starts at its corner and leaves
// the next corner to the next edge.
#include <cstdint>
#include <vector>

#include "engine/core/Vector3.h"
#include "game/battle/beast/TileShape.h"

namespace DM {

class TileShape_Path : public TileShape {
    ENGINE_TYPE(TileShape_Path, TileShape)
public:
    static constexpr int32_t kCurvePoints = 20;

    // Serialized: corner (x, y) and bend z.
    std::vector<Engine::Vector3> points;

    TileShape_Path() = default;

    bool isValid() const override { return !points.empty(); }
    Path GetLocalPath() const override;
    // The area-weighted centroid of the world outline.
    Engine::Vector2 GetCenter() const override;
    void OnDrawGizmos() override;

    // Editor reset: a 200 x 200 square around the pivot.
    void Reset();
    // The 20 local points of corner i's curved edge: the corner, then the
    // curve at t = 0.05 ... 0.95. ArgumentOutOfRangeException for a corner
    // that does not exist.
    Path GetBezierCurve(int32_t index) const;
    // Moves the pivot to the world point without moving the outline.
    void Recenter(Engine::Vector2 worldPoint);
    // The corner whose edge produced outline point `index`; past the end the
    // last corner (-1 with no corners).
    int32_t PathIndexToPointIndex(int32_t index) const;
    // The world length of the edge from corner `index` to the next.
    float GetEdgeLength(int32_t index) const;
    // Half the larger side of the local outline's bounds.
    float GetRadius() const;

private:
    void CheckCorner(int32_t index) const;
};

} // namespace DM
